// The 6-byte real on any pair of values: the rounding of a double, the sum,
// difference, product, quotient, square root and logarithm, each against the
// exact result held in 113 bits and rounded once (the model of the tests).
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <quadmath.h>

#include "common/real6.h"
#include "fuzz/support.h"
#include "tests/common/real6_reference.h"

namespace {

using real6_reference::Exact;

// A value of the input: a double as it stands, or (when the first byte is
// odd) a 6-byte value near the other one, so that close sums and roundings
// that hang on the last bits come up often.
double take_value(const std::uint8_t*& p, double near) {
    double raw;
    std::memcpy(&raw, p + 1, sizeof raw);
    bool nearby = (p[0] & 1) != 0 && std::isfinite(near) && near != 0;
    int gap = p[0] >> 1;  // 0 to 127 binary places below the other value
    p += 9;
    if (!nearby) return raw;
    std::uint64_t bits;
    std::memcpy(&bits, &raw, sizeof bits);
    double mantissa = static_cast<double>((bits >> 24) | (std::uint64_t{1} << 39));
    return std::ldexp(mantissa, std::ilogb(near) - gap - 39) * ((bits & 1) ? -1 : 1);
}

bool same(double a, double b) { return (a == b) || (std::isnan(a) && std::isnan(b)); }

// r is the rounding of the exact value x, the results of a finite input
// pair included: beyond the double range an infinity; a value whose rounding
// leaves the double range (but not its own) the largest value of the grid.
void expect_rounding(Exact x, double r, const char* what) {
    const Exact top = Exact(DBL_MAX);
    Exact magnitude = x < 0 ? -x : x;
    if (x != x) return fuzz::expect(std::isnan(r), what);
    const bool sign = (r < 0) == (x < 0);
    // Just past the double range the extended result of the operation may
    // still lie within it.
    if (magnitude > top + Exact(0x1p960)) return fuzz::expect(std::isinf(r) && sign, what);
    if (magnitude > top)
        return fuzz::expect((std::isinf(r) || std::fabs(r) == Real6::kLargestOnGrid) && sign, what);
    if (magnitude >= Exact(Real6::kLargestOnGrid) + Exact(0x1p983))  // half a unit above it
        return fuzz::expect(std::fabs(r) == Real6::kLargestOnGrid && sign, what);
    fuzz::expect(real6_reference::rounds_to(x, r), what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 18) return 0;
    const std::uint8_t* p = data;
    const double a = take_value(p, 0);
    const double b = take_value(p, a);

    for (double v : {a, b}) {
        double r = Real6(v).value();
        if (std::isfinite(v))
            expect_rounding(Exact(v), r, "a double is not rounded to the grid");
        else
            fuzz::expect(same(r, v), "a value that is not finite changes");
    }

    const Real6 x = a, y = b;
    const double u = x.value(), v = y.value();
    if (std::isinf(u) || std::isinf(v) || std::isnan(u) || std::isnan(v)) {
        // The IEEE results of infinities and NaN, unrounded.
        fuzz::expect(same((x + y).value(), u + v), "a sum with an infinity or NaN");
        fuzz::expect(same((x - y).value(), u - v), "a difference with an infinity or NaN");
        fuzz::expect(same((x * y).value(), Real6(u * v).value()), "a product with an infinity");
        fuzz::expect(same((x / y).value(), Real6(u / v).value()), "a quotient with an infinity");
        return 0;
    }
    expect_rounding(Exact(u) + Exact(v), (x + y).value(), "a sum is not rounded once");
    expect_rounding(Exact(u) - Exact(v), (x - y).value(), "a difference is not rounded once");
    expect_rounding(Exact(u) * Exact(v), (x * y).value(), "a product is not rounded once");

    const double q = (x / y).value();
    if (v == 0) {
        fuzz::expect(u == 0 ? std::isnan(q) : std::isinf(q), "a quotient by zero");
    } else if (u == 0) {
        fuzz::expect(q == 0, "a quotient of zero");
    } else if (std::isinf(q) || std::fabs(q) == Real6::kLargestOnGrid ||
               std::fabs(u) < std::ldexp(std::fabs(v), -127)) {
        expect_rounding(Exact(u) / Exact(v), q, "a quotient at the ends of the range");
    } else {
        fuzz::expect(real6_reference::quotient_rounds_to(u, v, q),
                     "a quotient is not rounded once");
    }

    const double root = sqrt(x).value();
    if (u > 0)
        fuzz::expect(real6_reference::root_rounds_to(u, root), "a root is not rounded once");
    else
        fuzz::expect(u == 0 ? root == 0 : std::isnan(root), "the root of zero or less");

    const double log = ln(x).value();
    if (u > 0)
        expect_rounding(logq(static_cast<__float128>(u)), log, "a logarithm is not rounded once");
    else
        fuzz::expect(u == 0 ? log == -INFINITY : std::isnan(log), "the logarithm of zero or less");
    return 0;
}
