/*
 * Checks that Real6 narrows doubles to 40 significant bits within a limited exponent range, and
 * that arithmetic rounds its results to that precision again.
 */
#include "real6.h"

#include <gtest/gtest.h>

#include "dialogue.h"

namespace {

TEST(Real6, RoundsToFortyBitsHalfUp) {
    EXPECT_EQ(Real6(1.0).value(), 1.0);
    // 1 + 2^-40 lies halfway between 1 and 1 + 2^-39: it rounds up.
    EXPECT_EQ(Real6(1.0 + 0x1p-40).value(), 1.0 + 0x1p-39);
    EXPECT_EQ(Real6(-(1.0 + 0x1p-40)).value(), -(1.0 + 0x1p-39));
    EXPECT_EQ(Real6(1.0 + 0x1p-41).value(), 1.0);
    // The tenth hex digit, 9 (1001), loses its low 1 and rounds up to a (1010).
    EXPECT_EQ(Real6(0.1).value(), 0x1.999999999ap-4);
    EXPECT_EQ(Real6(std::nextafter(2.0, 0.0)).value(), 2.0);  // the carry raises the exponent
    // Below the range: zero.
    EXPECT_EQ(Real6(0x1p-129).value(), 0.0);
    EXPECT_EQ(Real6(0x1p-128).value(), 0x1p-128);
    EXPECT_TRUE(Real6::fits(1.7e38));
    EXPECT_FALSE(Real6::fits(1.8e38));
}

TEST(Real6, EveryOperationRounds) {
    Real6 third = Real6(1.0) / Real6(3.0);
    EXPECT_EQ(third.value(), Real6::round(1.0L / 3.0L));
    EXPECT_NE(third.value(), 1.0 / 3.0);
    // The stored third is slightly high, so the exact product is 1 + 2^-41, which rounds back to
    // 1.
    EXPECT_EQ((third * Real6(3.0)).value(), 1.0);
    EXPECT_NEAR(decimal_log(Real6(100.0)).value(), 2.0, 1e-11);
    EXPECT_NEAR(decimal_log(Real6(5.0)).value(), 0.69897000433602, 1e-11);
}

}  // namespace
