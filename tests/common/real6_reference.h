// The exact model of the 6-byte real that the tests and the fuzz target check
// its operations against: a result is right when it is the exact value (held
// in 113 bits) rounded once to 40 significant bits, the 41st rounding half up
// (away from zero), with 0 below the range.
#pragma once

#include <cmath>

namespace real6_reference {

using Exact = __float128;  // 113 bits: holds every sum, product and bound below exactly

// The magnitudes that a nonzero 6-byte value r stands for when rounding half
// up: [|r| - half a unit below r, |r| + half a unit above r). False when r
// has more than 40 significant bits.
inline bool bounds(double r, Exact& low, Exact& high) {
    int exponent;
    double fraction = std::frexp(std::fabs(r), &exponent);  // in [0.5, 1)
    if (std::ldexp(fraction, 40) != std::floor(std::ldexp(fraction, 40))) return false;
    Exact above = Exact(std::ldexp(1.0, exponent - 41));
    Exact below = fraction == 0.5 ? above / 2 : above;
    low = Exact(std::fabs(r)) - below;
    high = Exact(std::fabs(r)) + above;
    return true;
}

// Whether r is x rounded once to 40 bits, half up (away from zero), with 0
// below the range.
inline bool rounds_to(Exact x, double r) {
    Exact magnitude = x < 0 ? -x : x;
    if (r == 0) return magnitude < Exact(0x1p-128) - Exact(0x1p-169);
    Exact low, high;
    return (x < 0) == (r < 0) && bounds(r, low, high) && low <= magnitude && magnitude < high;
}

// The same for q = a / c (nonzero): |a| lies between the bounds of q times |c|.
inline bool quotient_rounds_to(double a, double c, double q) {
    Exact low, high, divisor = std::fabs(c), dividend = std::fabs(a);
    return (q < 0) == ((a < 0) != (c < 0)) && bounds(q, low, high) && low * divisor <= dividend &&
           dividend < high * divisor;
}

// The same for r = sqrt(a): a lies between the squares of the bounds of r.
inline bool root_rounds_to(double a, double r) {
    Exact low, high;
    return r > 0 && bounds(r, low, high) && low * low <= Exact(a) && Exact(a) < high * high;
}

}  // namespace real6_reference
