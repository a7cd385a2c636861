#include "common/real6.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

#if defined(PLOT_HAVE_QUADMATH)
#include <quadmath.h>
#endif

namespace {

using U64 = std::uint64_t;
using U128 = unsigned __int128;

// A finite nonzero double as sign, a 64-bit integer mantissa with its top
// bit set, and exponent.
struct Parts {
    bool negative;
    U64 m;
    int e;  // |x| = m × 2^e
};

// Whether x is finite and not zero (its parts are then defined).
inline bool ordinary(double x) {
    U64 doubled = std::bit_cast<U64>(x) << 1;  // without the sign
    return doubled - 1 < (U64{0x7ff} << 53) - 1;
}

inline Parts parts_of(double x) {
    U64 bits = std::bit_cast<U64>(x);
    int field = static_cast<int>((bits >> 52) & 0x7ff);
    if (field == 0) [[unlikely]] {  // subnormal
        U64 fraction = bits & ((U64{1} << 52) - 1);
        int shift = std::countl_zero(fraction);
        return {(bits >> 63) != 0, fraction << shift, -1074 - shift};
    }
    return {(bits >> 63) != 0, (bits << 11) | (U64{1} << 63), field - 1086};
}

// The magnitude w × 2^e rounded to 40 significant bits, the 41st rounding
// half up, as a double (0 below the range). w is the exact magnitude on that
// scale or, when the magnitude has more bits, its integer part with at least
// 42 bits: the first dropped bit is then that of the exact value, which is
// all that half-up rounding looks at. False when the rounded value leaves the
// double range.
inline bool round_once(bool negative, U64 w, int e, double& result) {
    int width = static_cast<int>(std::bit_width(w));
    if (width > 40) {
        int drop = width - 40;
        w = (w >> drop) + ((w >> (drop - 1)) & 1);
        e += drop;
        width = static_cast<int>(std::bit_width(w));  // 41 when the rounding carried to 2^40
    }
    int lead = e + width - 1;  // the exponent of the leading bit
    if (lead < -128) {         // below the range
        result = 0.0;
        return true;
    }
    if (lead > 1023) return false;
    U64 bits = (U64(lead + 1023) << 52) | ((w << (53 - width)) & ((U64{1} << 52) - 1));
    if (negative) bits |= U64{1} << 63;
    result = std::bit_cast<double>(bits);
    return true;
}

// (high × 2^64 + low) / divisor, rounded down; high < divisor.
inline U64 divide_wide(U64 high, U64 low, U64 divisor) {
#if defined(__x86_64__)
    U64 quotient, rest;
    asm("divq %[divisor]"
        : "=a"(quotient), "=d"(rest)
        : "a"(low), "d"(high), [divisor] "rm"(divisor));
    return quotient;
#else
    return static_cast<U64>(((static_cast<U128>(high) << 64) | low) / divisor);
#endif
}

// The rounding done directly on the bits of the 80-bit extended format (an
// explicit leading bit, 64 mantissa bits, a 15-bit exponent biased by 16383),
// every operation being rounded through here. Returns false for values it
// leaves to the general path (unnormal forms, far outside the range).
bool round_extended_bits(long double v, double& result) {
    if constexpr (std::numeric_limits<long double>::digits != 64) {
        return false;
    } else {
        std::uint64_t mantissa;
        std::uint16_t sign_exponent;
        std::memcpy(&mantissa, &v, sizeof mantissa);
        std::memcpy(&sign_exponent, reinterpret_cast<const char*>(&v) + 8, sizeof sign_exponent);
        if ((mantissa >> 63) == 0) return false;
        int exponent = (sign_exponent & 0x7fff) - 16383;  // of the leading bit
        if (exponent < -1000 || exponent > 1000) return false;
        // Keep 40 bits: the 41st (bit 23) rounds half up, away from zero.
        constexpr std::uint64_t kDropped = (std::uint64_t{1} << 24) - 1;
        std::uint64_t rounded = (mantissa + (std::uint64_t{1} << 23)) & ~kDropped;
        if (rounded == 0) {  // the carry ran out of the top bit
            rounded = std::uint64_t{1} << 63;
            ++exponent;
        }
        if (exponent < -128) {  // below the range
            result = 0.0;
            return true;
        }
        std::uint64_t bits = (std::uint64_t(exponent + 1023) << 52) | ((rounded << 1) >> 12);
        if (sign_exponent & 0x8000) bits |= std::uint64_t{1} << 63;
        std::memcpy(&result, &bits, sizeof result);
        return true;
    }
}

}  // namespace

double Real6::round(long double v) {
    if (v == 0 || !std::isfinite(v)) return static_cast<double>(v);
    if (double fast; round_extended_bits(v, fast)) return fast;
    int exponent;
    long double mantissa = std::frexp(std::fabs(v), &exponent);  // in [0.5, 1)
    // 40 significant bits; the 41st decides, half rounding up (away from zero).
    long double scaled = std::floor(std::ldexp(mantissa, 40) + 0.5L);
    long double magnitude = std::ldexp(scaled, exponent - 40);
    if (magnitude < kMinMagnitude) return 0.0;
    double result = static_cast<double>(magnitude);
    // Far beyond the range anyway: a double whose rounding would leave the
    // double range becomes the largest value of the grid rather than infinite.
    // Kept off the grid it would be written in a wide form that rounds up past
    // the double range, which no reader takes back.
    if (std::isinf(result) && std::fabs(v) <= std::numeric_limits<double>::max())
        result = kLargestOnGrid;
    return v < 0 ? -result : result;
}

double Real6::rounded(double v) {
    if (!ordinary(v)) return v;
    Parts p = parts_of(v);
    double result;
    if (round_once(p.negative, p.m, p.e, result)) return result;
    return round(v);
}

double Real6::rounded_sum(double a, double b) {
    if (!ordinary(a) || !ordinary(b))
        return round(static_cast<long double>(a) + b);  // exact, or not a number
    Parts x = parts_of(a), y = parts_of(b);
    if ((std::bit_cast<U64>(a) << 1) < (std::bit_cast<U64>(b) << 1)) std::swap(x, y);  // |x| >= |y|
    // Both with their top bits at bit 62, y then shifted down by the distance
    // between the two: its integer part, and whether bits were cut off (only
    // when y lies at least 11 bits below x, and the result has at least 61 bits).
    U64 big = x.m >> 1, small = y.m >> 1;
    int distance = x.e - y.e;
    bool cut = false;
    if (distance >= 64) {
        cut = true;
        small = 0;
    } else if (distance > 0) {
        cut = (small & ((U64{1} << distance) - 1)) != 0;
        small >>= distance;
    }
    U64 sum;
    if (x.negative == y.negative) {
        sum = big + small;  // what was cut adds only below the integer part
    } else {
        sum = big - small - (cut ? 1 : 0);  // the integer part of big - exact small
        if (sum == 0) return 0.0;
    }
    double result;
    if (round_once(x.negative, sum, x.e + 1, result)) return result;
    return round(static_cast<long double>(a) + b);
}

double Real6::rounded_product(double a, double b) {
    if (!ordinary(a) || !ordinary(b)) return round(static_cast<long double>(a) * b);
    Parts x = parts_of(a), y = parts_of(b);
    // The upper half of the 128-bit product has 63 or 64 bits; what lies
    // below it decides only bits past the first dropped one.
    U128 product = static_cast<U128>(x.m) * y.m;
    double result;
    if (round_once(x.negative != y.negative, static_cast<U64>(product >> 64), x.e + y.e + 64,
                   result))
        return result;
    return round(static_cast<long double>(a) * b);
}

double Real6::rounded_quotient(double a, double b) {
    if (!ordinary(a) || !ordinary(b)) return round(static_cast<long double>(a) / b);
    Parts x = parts_of(a), y = parts_of(b);
    // The integer part of x.m × 2^63 / y.m: 63 or 64 bits.
    U64 quotient = divide_wide(x.m >> 1, x.m << 63, y.m);
    double result;
    if (round_once(x.negative != y.negative, quotient, x.e - y.e - 63, result)) return result;
    return round(static_cast<long double>(a) / b);
}

Real6 sqrt(Real6 x) {
    double v = x.value();
    if (!(v > 0) || !std::isfinite(v))
        return Real6::from_exact(std::sqrt(static_cast<long double>(v)));
    Parts p = parts_of(v);
    U64 m = p.m >> 11;  // 53 bits
    int e = p.e + 11;
    if (e % 2 != 0) {
        m <<= 1;
        --e;
    }
    // The integer part of the root of m × 2^(2k), of 85 or 86 bits: 43 bits,
    // found from the double root (within 2^-10 of it) and corrected.
    int k = (86 - static_cast<int>(std::bit_width(m))) / 2;
    U128 square = static_cast<U128>(m) << (2 * k);
    auto root = static_cast<U64>(std::sqrt(static_cast<double>(m)) *
                                 std::bit_cast<double>(U64(1023 + k) << 52));
    root -= static_cast<U128>(root) * root > square ? 1 : 0;
    root += static_cast<U128>(root + 1) * (root + 1) <= square ? 1 : 0;
    double result;
    round_once(false, root, (e - 2 * k) / 2, result);  // a root stays in the double range
    return Real6::held(result);
}

#if defined(PLOT_HAVE_QUADMATH)
namespace {

// Whether the extended value v lies within 4 units of its last bit of a half
// of the 40-bit grid: a logarithm that close may round otherwise than the
// exact one it stands for (it is within about a unit of it).
bool near_half(long double v) {
    if constexpr (std::numeric_limits<long double>::digits != 64) {
        return false;
    } else {
        U64 mantissa;
        std::memcpy(&mantissa, &v, sizeof mantissa);
        U64 below = mantissa & ((U64{1} << 24) - 1);  // the bits past the 40 kept
        return below - ((U64{1} << 23) - 4) <= 8;
    }
}

// A nonzero quad-precision value rounded once to the 6-byte grid from its
// 113-bit mantissa.
bool round_quad(__float128 q, double& result) {
    U64 half[2];
    std::memcpy(half, &q, sizeof half);  // low half first
    int field = static_cast<int>((half[1] >> 48) & 0x7fff);
    U64 m = (U64{1} << 63) | ((half[1] & ((U64{1} << 48) - 1)) << 15) | (half[0] >> 49);
    return round_once((half[1] >> 63) != 0, m, field - 16383 - 63, result);
}

}  // namespace
#endif

Real6 ln(Real6 x) {
    long double y = std::log(static_cast<long double>(x.value()));
#if defined(PLOT_HAVE_QUADMATH)
    // Close to a half the 113-bit logarithm decides; far from one, rounding
    // the extended logarithm gives what rounding the exact one would.
    if (std::isfinite(y) && y != 0 && near_half(y)) {
        double result;
        if (round_quad(logq(static_cast<__float128>(x.value())), result))
            return Real6::held(result);
    }
#endif
    return Real6::from_exact(y);
}

Real6 decimal_log(Real6 x) { return ln(x) / Real6(2.30258509299); }
