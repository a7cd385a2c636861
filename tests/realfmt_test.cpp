#include "realfmt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

struct FormCase {
    double value;
    const char* wide;
    const char* short_form;
};

TEST(RealForms, WideAndShort) {
    const FormCase cases[] = {
        {1, " 1.00000000000000E+0000", " 1.0000000000E+00"},
        {-0.025, "-2.50000000000000E-0002", "-2.5000000000E-02"},
        {0, " 0.00000000000000E+0000", " 0.0000000000E+00"},
        {-0.0, "-0.00000000000000E+0000", "-0.0000000000E+00"},
        {123456.789, " 1.23456789000000E+0005", " 1.2345678900E+05"},
        {9.9999999999999999e22, " 1.00000000000000E+0023", " 1.0000000000E+23"},
        {0.99999999999999999, " 1.00000000000000E+0000", " 1.0000000000E+00"},
        {1e-300, " 1.00000000000000E-0300", " 1.0000000000E-300"},
        {1.7e308, " 1.70000000000000E+0308", " 1.7000000000E+308"},
        // A carry out of the leading digit raises the exponent.
        {0.9999999999951, " 9.99999999995100E-0001", " 1.0000000000E+00"},
        // The binary value of 0.999999999995 lies below the half: it rounds down.
        {0.999999999995, " 9.99999999995000E-0001", " 9.9999999999E-01"},
        // Whole numbers on either side of 2^64, where the digits need more
        // than 64 bits.
        {0x1p64 - 2048, " 1.84467440737095E+0019", " 1.8446744074E+19"},
        {0x1p64, " 1.84467440737096E+0019", " 1.8446744074E+19"},
        {-0x1p64, "-1.84467440737096E+0019", "-1.8446744074E+19"},
        {0x1p64 + 4096, " 1.84467440737096E+0019", " 1.8446744074E+19"},
        {0x1p100, " 1.26765060022823E+0030", " 1.2676506002E+30"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(format_wide(c.value), c.wide);
        EXPECT_EQ(format_short(c.value), c.short_form);
    }
}

TEST(RealForms, ExactHalvesRoundUp) {
    // Exactly halfway on the binary value: a 5 in the first dropped place rounds up.
    EXPECT_EQ(format_scientific(0.125, 2, 4), " 1.3E-0001");
    EXPECT_EQ(format_scientific(-2.5, 1, 2), "-3.E+00");
    EXPECT_EQ(format_scientific(1.25e21, 2, 4), " 1.3E+0021");
    EXPECT_EQ(format_scientific(0x1p-27, 18, 4), " 7.45058059692382813E-0009");
    // 0.15 is a little below 0.15 in binary: it rounds down.
    EXPECT_EQ(format_scientific(0.15, 1, 2), " 1.E-01");
    EXPECT_EQ(format_fixed(0.15, 1), "0.1");
    EXPECT_EQ(format_fixed(2.5, 0), "3");
    EXPECT_EQ(format_fixed(0.125, 2), "0.13");
}

TEST(RealForms, Fixed) {
    EXPECT_EQ(format_fixed(3.14159, 2), "3.14");
    EXPECT_EQ(format_fixed(3.14159, 4), "3.1416");
    EXPECT_EQ(format_fixed(-0.001, 2), "-0.00");
    EXPECT_EQ(format_fixed(9.996, 2), "10.00");
    EXPECT_EQ(format_fixed(0.4, 0), "0");
    EXPECT_EQ(format_fixed(1234.5, 3), "1234.500");
    EXPECT_EQ(format_fixed(1e35, 1), "99999999999999996863366107917975552.0");
    EXPECT_EQ(format_fixed(0.1234567, 6), "0.123457");
    EXPECT_EQ(format_fixed(0.0000001, 6), "0.000000");
    // A negative zero has no sign; a negative value that rounds to zero keeps it.
    EXPECT_EQ(format_fixed(-0.0, 3), "0.000");
    EXPECT_EQ(format_fixed(-0.0, 0), "0");
    EXPECT_EQ(format_fixed(-0.0004, 3), "-0.000");
    // Around 2^64 (18 significant digits where the scientific forms go that far).
    EXPECT_EQ(format_fixed(0x1p64 - 2048, 1), "18446744073709549568.0");
    EXPECT_EQ(format_fixed(0x1p64, 1), "18446744073709551616.0");
    EXPECT_EQ(format_fixed(-0x1p64, 0), "-18446744073709551616");
    EXPECT_EQ(format_fixed(0x1p64 + 4096, 2), "18446744073709555712.00");
    EXPECT_EQ(format_scientific(0x1p64, 18, 4), " 1.84467440737095516E+0019");
    EXPECT_EQ(format_scientific(0x1p64, 2, 4), " 1.8E+0019");
    EXPECT_EQ(right_align("3.14", 5), " 3.14");
    EXPECT_EQ(right_align("12345", 3), "12345");
}

}  // namespace

namespace {

// The scientific form worked out from the complete decimal expansion of the
// binary value (the C library prints every digit when asked for enough).
std::string expected_scientific(double value, int digits, int exponent_digits) {
    static char text[1200];
    std::snprintf(text, sizeof text, "%.800e", std::fabs(value));
    std::string mantissa;
    const char* p = text;
    for (; *p != 'e'; ++p)
        if (*p != '.') mantissa.push_back(*p);
    int exponent = std::atoi(p + 1);
    bool up = mantissa[static_cast<std::size_t>(digits)] >= '5';
    mantissa.resize(static_cast<std::size_t>(digits));
    if (up) {
        int i = digits - 1;
        while (i >= 0 && mantissa[static_cast<std::size_t>(i)] == '9') mantissa[i--] = '0';
        if (i >= 0) {
            ++mantissa[static_cast<std::size_t>(i)];
        } else {
            mantissa.insert(mantissa.begin(), '1');
            mantissa.pop_back();
            ++exponent;
        }
    }
    if (value == 0) exponent = 0;
    std::string exp = std::to_string(std::abs(exponent));
    if (static_cast<int>(exp.size()) < exponent_digits)
        exp.insert(0, static_cast<std::size_t>(exponent_digits) - exp.size(), '0');
    return std::string(1, std::signbit(value) ? '-' : ' ') + mantissa[0] + "." +
           mantissa.substr(1) + "E" + (exponent < 0 ? "-" : "+") + exp;
}

TEST(RealForms, AgreeWithTheCompleteExpansion) {
    std::mt19937_64 rng(2026);
    std::uniform_int_distribution<int> digit_count(2, 18);
    std::uniform_real_distribution<double> unit(1, 10);
    std::uniform_int_distribution<int> power(-320, 308);
    for (int i = 0; i < 100000; ++i) {
        // Random magnitudes, and values next to a decimal half (the hard cases).
        double value;
        int digits = digit_count(rng);
        if (i % 2 == 0) {
            value = unit(rng) * std::pow(10.0, power(rng));
        } else {
            double half = (std::floor(unit(rng) * std::pow(10.0, digits - 1)) + 0.5) *
                          std::pow(10.0, power(rng) / 4);
            value = std::nextafter(half, (i % 4 == 1) ? 0.0 : 1e308);
        }
        if (i % 5 == 0 && value < 1e25) value = std::floor(value);  // whole numbers too
        if (i % 3 == 0) value = -value;
        if (!std::isfinite(value)) continue;
        ASSERT_EQ(format_scientific(value, digits, 4), expected_scientific(value, digits, 4))
            << std::hexfloat << value << " with " << digits << " digits";
    }
}

}  // namespace
