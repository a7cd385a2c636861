#include "common/real6.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <random>

#include "tests/common/real6_reference.h"

namespace {

TEST(Real6, RoundsToFortyBitsHalfUp) {
    EXPECT_EQ(Real6(1.0).value(), 1.0);
    // 1 + 2^-40 lies halfway between 1 and 1 + 2^-39: it rounds up.
    EXPECT_EQ(Real6(1.0 + 0x1p-40).value(), 1.0 + 0x1p-39);
    EXPECT_EQ(Real6(-(1.0 + 0x1p-40)).value(), -(1.0 + 0x1p-39));
    EXPECT_EQ(Real6(1.0 + 0x1p-41).value(), 1.0);
    EXPECT_EQ(Real6(0.1).value(), 0x1.999999999ap-4);
    EXPECT_EQ(Real6(std::nextafter(2.0, 0.0)).value(), 2.0);  // the carry raises the exponent
    // Below the range: zero.
    EXPECT_EQ(Real6(0x1p-129).value(), 0.0);
    EXPECT_EQ(Real6(0x1p-128).value(), 0x1p-128);
    // Beyond the top of the grid, within the double range: the largest value of 40 bits.
    EXPECT_EQ(Real6(DBL_MAX).value(), Real6::kLargestOnGrid);
    EXPECT_EQ(Real6(-DBL_MAX).value(), -Real6::kLargestOnGrid);
    EXPECT_EQ(Real6(Real6::kLargestOnGrid).value(), Real6::kLargestOnGrid);
    EXPECT_TRUE(Real6::fits(1.7e38));
    EXPECT_FALSE(Real6::fits(1.8e38));
}

TEST(Real6, EveryOperationRounds) {
    Real6 third = Real6(1.0) / Real6(3.0);
    EXPECT_EQ(third.value(), Real6::round(1.0L / 3.0L));
    EXPECT_NE(third.value(), 1.0 / 3.0);
    EXPECT_EQ((third * Real6(3.0)).value(), 1.0);
    EXPECT_NEAR(decimal_log(Real6(100.0)).value(), 2.0, 1e-11);
    EXPECT_NEAR(decimal_log(Real6(5.0)).value(), 0.69897000433602, 1e-11);
}

}  // namespace

namespace {

using real6_reference::Exact;

// The checks of the exact model, with the value that broke them.
::testing::AssertionResult rounds_to(Exact x, double r) {
    if (real6_reference::rounds_to(x, r)) return ::testing::AssertionSuccess();
    if (r == 0) return ::testing::AssertionFailure() << "0 for a value in the range";
    return ::testing::AssertionFailure() << std::hexfloat << r << " is not the rounded value";
}

::testing::AssertionResult quotient_rounds_to(double a, double c, double q) {
    if (real6_reference::quotient_rounds_to(a, c, q)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::hexfloat << a << " / " << c << " gave " << q;
}

::testing::AssertionResult root_rounds_to(double a, double r) {
    if (real6_reference::root_rounds_to(a, r)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::hexfloat << "sqrt " << a << " gave " << r;
}

// A random 6-byte value: 40 random bits, the exponent in [low, high].
double random_real6(std::mt19937_64& rng, int low, int high) {
    double m = static_cast<double>((rng() >> 24) | (std::uint64_t{1} << 39));
    int e = low + static_cast<int>(rng() % static_cast<std::uint64_t>(high - low + 1));
    return std::ldexp(m, e - 39) * (rng() % 2 ? -1 : 1);
}

TEST(Real6, OperationsRoundTheExactResultOnce) {
    struct Case {
        char op;
        double a, b, result;
    };
    // Each came out one unit too high when the result was first rounded to
    // 64 bits: a product, and sums of values 27 to 29 binary places apart.
    const Case cases[] = {
        {'*', 0x1.54d8595e4ep+0, 0x1.8c001d63eap+0, 0x1.079f68afb4p+1},
        {'*', 0x1.61a64605f6p+0, 0x1.ba73ba0a96p+0, 0x1.319c79cc96p+1},
        {'+', 0x1.5c2bc0fd2ap+0, 0x1.071ffffffap-29, 0x1.5c2bc10562p+0},
        {'+', 0x1.fe7409488p+0, -0x1.4ff000000ep-28, 0x1.fe7409338p+0},
        {'-', 0x1.61a073fbacp+0, 0x1.58d8000002p-27, 0x1.61a073d09p+0},
    };
    for (const auto& c : cases) {
        Real6 a = c.a, b = c.b;
        Real6 r = c.op == '*' ? a * b : c.op == '+' ? a + b : a - b;
        EXPECT_EQ(r.value(), c.result) << std::hexfloat << c.a << " " << c.op << " " << c.b;
        Exact exact = c.op == '*'   ? Exact(c.a) * c.b
                      : c.op == '+' ? Exact(c.a) + c.b
                                    : Exact(c.a) - c.b;
        EXPECT_TRUE(rounds_to(exact, c.result));
    }
    // The root of 1 - 2^-40 lies a little below the half between 1 - 2^-40
    // and 1 (rounded to 64 bits it was that half, which then went up to 1).
    EXPECT_EQ(sqrt(Real6(0x1.fffffffffep-1)).value(), 0x1.fffffffffep-1);
    EXPECT_TRUE(root_rounds_to(0x1.fffffffffep-1, 0x1.fffffffffep-1));
    // Logarithms a little below a half (by 7.3E-19 and 3.1E-19), whose
    // extended values lay on the half and went up.
    EXPECT_EQ(ln(Real6(0x1.2b478d715ap+26)).value(), 0x1.22d9330632p+4);
    EXPECT_EQ(ln(Real6(0x1.49494997dp+14)).value(), 0x1.3e96001f5ap+3);
    // The sum of any two doubles is rounded once too: 1 + 2^-40 lies halfway,
    // and a little less than that rounds down, however little.
    EXPECT_EQ(Real6::rounded_sum(1 + 0x1p-40, -0x1p-200), 1.0);
    EXPECT_EQ(Real6::rounded_sum(1 + 0x1p-40, 0x1p-200), 1 + 0x1p-39);
    EXPECT_EQ(Real6::rounded_sum(-0x1p-200, 1 + 0x1p-40), 1.0);
    EXPECT_EQ(Real6::rounded_sum(1 + 0x1p-40, -0x1p-60), 1.0);
}

TEST(Real6, RandomOperationsAgreeWithTheExactModel) {
    std::mt19937_64 rng(6);
    for (int i = 0; i < 300000; ++i) {
        double a = random_real6(rng, -60, 60);
        // b from just beside a to 180 binary places below it, mostly 25 to
        // 64 (a value below the range is 0)
        int gap = i % 4 == 0 ? static_cast<int>(rng() % 181) : 25 + static_cast<int>(rng() % 40);
        int e = std::ilogb(a) - gap;
        Real6 x = a, y = random_real6(rng, e, e);
        double b = y.value();
        ASSERT_TRUE(rounds_to(Exact(a) + b, (x + y).value())) << std::hexfloat << a << " + " << b;
        ASSERT_TRUE(rounds_to(Exact(a) - b, (x - y).value())) << std::hexfloat << a << " - " << b;
        ASSERT_TRUE(rounds_to(Exact(b) - a, (y - x).value())) << std::hexfloat << b << " - " << a;
        double c = random_real6(rng, -60, 60);
        Real6 z = c;
        ASSERT_TRUE(rounds_to(Exact(a) * c, (x * z).value())) << std::hexfloat << a << " * " << c;
        ASSERT_TRUE(quotient_rounds_to(a, c, (x / z).value()));
        ASSERT_TRUE(root_rounds_to(std::fabs(a), sqrt(Real6(std::fabs(a))).value()));
    }
}

TEST(Real6, RangeEdgesAsBefore) {
    // Zeros, infinities, NaN, the ends of the range, overflow past it (kept
    // as a double) and past the double range, underflow to 0: all as the
    // extended-precision operations gave them, whose results here are exact.
    const double edges[] = {0.0,
                            -0.0,
                            Real6::kMinMagnitude,
                            -Real6::kMinMagnitude,
                            Real6::kMaxMagnitude,
                            -Real6::kMaxMagnitude,
                            1.0,
                            -1.5,
                            0x1.fffffffffep-1,
                            0x1p-100,
                            0x1p100,
                            1e300,
                            DBL_MAX,
                            INFINITY,
                            -INFINITY,
                            NAN};
    auto same = [](double x, double y) {
        return std::memcmp(&x, &y, sizeof x) == 0 || (std::isnan(x) && std::isnan(y));
    };
    for (double a : edges) {
        for (double b : edges) {
            Real6 x = a, y = b;
            long double u = x.value(), v = y.value();
            EXPECT_PRED2(same, (x + y).value(), Real6::round(u + v)) << a << " + " << b;
            EXPECT_PRED2(same, (x - y).value(), Real6::round(u - v)) << a << " - " << b;
            EXPECT_PRED2(same, (x * y).value(), Real6::round(u * v)) << a << " * " << b;
            EXPECT_PRED2(same, (x / y).value(), Real6::round(u / v)) << a << " / " << b;
        }
    }
    for (double a : {0.0, -0.0, -1.0, 4.0, Real6::kMinMagnitude, Real6::kMaxMagnitude, 1e300,
                     double(INFINITY), -double(INFINITY), double(NAN)}) {
        long double u = Real6(a).value();
        EXPECT_PRED2(same, sqrt(Real6(a)).value(), Real6::round(std::sqrt(u))) << "sqrt " << a;
    }
    EXPECT_EQ((Real6(0x1p-100) * Real6(0x1p-100)).value(), 0.0);
    EXPECT_EQ((Real6(Real6::kMaxMagnitude) * Real6(4.0)).value(), 4 * Real6::kMaxMagnitude);
    EXPECT_EQ((Real6(1e300) * Real6(1e300)).value(), INFINITY);
    EXPECT_EQ((Real6(Real6::kMinMagnitude) * Real6(0x1.fffffffffep-1)).value(), 0.0);
    EXPECT_EQ((Real6(0x1.8p-128) - Real6(0x1p-128)).value(), 0.0);
}

}  // namespace
