#include "real6.h"

double Real6::round(long double v) {
    if (v == 0 || !std::isfinite(v)) return static_cast<double>(v);
    int exponent;
    long double mantissa = std::frexp(std::fabs(v), &exponent);  // in [0.5, 1)
    // 40 significant bits; the 41st decides, half rounding up (away from zero).
    long double scaled = std::floor(std::ldexp(mantissa, 40) + 0.5L);
    long double magnitude = std::ldexp(scaled, exponent - 40);
    if (magnitude < min_magnitude) return 0.0;
    double result = static_cast<double>(magnitude);
    return v < 0 ? -result : result;
}

Real6 sqrt(Real6 x) { return Real6::from_exact(std::sqrt(static_cast<long double>(x.value()))); }
Real6 ln(Real6 x) { return Real6::from_exact(std::log(static_cast<long double>(x.value()))); }
