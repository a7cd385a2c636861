#include "real6.h"

#include <cstdint>
#include <cstring>
#include <limits>

namespace {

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
    // double range stays as it is rather than becoming infinite.
    if (std::isinf(result) && std::fabs(v) <= std::numeric_limits<double>::max())
        result = static_cast<double>(std::fabs(v));
    return v < 0 ? -result : result;
}

Real6 sqrt(Real6 x) { return Real6::from_exact(std::sqrt(static_cast<long double>(x.value()))); }
Real6 ln(Real6 x) { return Real6::from_exact(std::log(static_cast<long double>(x.value()))); }
