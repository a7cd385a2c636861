#include "common/numtext.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {

struct IntCase {
    const char* text;
    int error;
    int value;
};

TEST(IntegerText, ConvertsOrReportsWhereItStopped) {
    const IntCase cases[] = {
        {"12", 0, 12},
        {"  -7", 0, -7},
        {"+3", 0, 3},
        {"$1F", 0, 31},
        {"-$ff", 0, -255},
        {"12x", 3, 0},
        {"", 1, 0},
        {"-", 2, 0},
        {"$", 2, 0},
        {"1 2", 2, 0},
        {"2147483647", 0, 2147483647},
        {"2147483648", 10, 0},
        {"1.5", 2, 0},
        // The magnitude stays below 2^31, for either sign and in hexadecimal.
        {"-2147483647", 0, -2147483647},
        {"-2147483648", 11, 0},
        {"$7fffFFFF", 0, 2147483647},
        {"$80000000", 9, 0},
    };
    for (const auto& c : cases) {
        std::int32_t value = -1;
        EXPECT_EQ(parse_integer(c.text, value), c.error) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(IntegerText, SixteenBitValuesEndAtTheirLimits) {
    const IntCase cases[] = {
        {"32767", 0, 32767}, {"-32768", 0, -32768}, {"$7FFF", 0, 32767}, {"32768", 5, 0},
        {"-32769", 6, 0},    {"$8000", 5, 0},       {"40000", 5, 0},     {"12x", 3, 0},
    };
    for (const auto& c : cases) {
        std::int32_t value = -1;
        EXPECT_EQ(parse_integer16(c.text, value), c.error) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

struct RealCase {
    const char* text;
    int error;
    double value;
};

TEST(RealText, ConvertsOrReportsWhereItStopped) {
    const RealCase cases[] = {
        {"5", 0, 5},
        {"5.", 0, 5},
        {".5", 0, 0.5},
        {"5.25", 0, 5.25},
        {" -2.5E3", 0, -2500},
        {"+1e-2", 0, 0.01},
        {"1E4998", 6, 0},
        {"1e", 3, 0},
        {"", 1, 0},
        {".", 2, 0},
        {"1.2.3", 4, 0},
        {"12-3", 3, 0},
        {"abc", 1, 0},
        {"1e+", 4, 0},
        {"1E-400", 0, 0},
        // The exponent's magnitude stays below 4999 (an underflow is 0).
        {"1E-4998", 0, 0},
        {"1e-4999", 7, 0},
        {"0e4999", 6, 0},
        {"18446744073709551616", 0, 0x1p64},
        // Digits are taken eight at a time: a character just above '9' or just
        // below '0' among the eight stops the number, in the integer part, in
        // the fraction and among the leading zeros.
        {"1:2345678", 2, 0},
        {"1234567/", 8, 0},
        {"12345*678", 6, 0},
        {"0.1234567?", 10, 0},
        {"0.0000000;1", 10, 0},
        {"12345678.1234567/", 17, 0},
        {"1E+12:", 6, 0},
        // An exponent of any number of digits, a mantissa just above 2^53
        // (to the even neighbour) and of 20 digits.
        {"1E0000002", 0, 100},
        {"9007199254740993", 0, 0x1p53},
        {"12345678901234567890", 0, 12345678901234567890.0},
    };
    for (const auto& c : cases) {
        double value = -1;
        EXPECT_EQ(parse_real(c.text, value), c.error) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(RealText, AgreesWithTheCorrectlyRoundedConversion) {
    // Random mantissas of 1 to 30 digits, leading zeros and points anywhere,
    // or fractions with up to 11 zeros after the point (runs of eight digits
    // that begin before the first significant one), exponents from -330 to
    // 330.
    std::mt19937_64 random(13);
    for (int n = 0; n < 200000; ++n) {
        std::string text = random() % 2 ? "-" : "";
        const bool fraction = random() % 4 == 0;
        if (fraction)
            text += "0." + std::string(random() % 12, '0');
        else
            text.append(random() % 4, '0');
        int length = 1 + static_cast<int>(random() % 30);
        int point = static_cast<int>(random() % (length + 1));
        for (int k = 0; k < length; ++k) {
            if (k == point && !fraction) text += '.';
            text += static_cast<char>('0' + random() % 10);
        }
        if (random() % 2) {
            text += 'E';
            text += std::to_string(static_cast<int>(random() % 661) - 330);
        }
        double value = -1, expected = std::strtod(text.c_str(), nullptr);
        if (std::isinf(expected)) continue;
        ASSERT_EQ(parse_real(text, value), 0) << text;
        ASSERT_EQ(value, expected) << text;
    }
}

TEST(NextNumber, TakesNumbersOutOfAFreeFormLine) {
    std::string line = "  x=1.5e3, -.25";
    int error;
    EXPECT_EQ(next_number(line, error), 1500);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(line, ", -.25");
    EXPECT_EQ(next_number(line, error), -0.25);
    EXPECT_EQ(line, "");
    EXPECT_EQ(next_number(line, error), 0);  // the empty line reads as "0"
    EXPECT_EQ(error, 0);
    EXPECT_EQ(line, "");

    line = "..5";
    EXPECT_EQ(next_number(line, error), 0.5);
    line = "2E";
    EXPECT_EQ(next_number(line, error), 2);
    line = "1EE3 1EEE3";
    EXPECT_EQ(next_number(line, error), 1000);
    EXPECT_EQ(next_number(line, error), 1000);
}

TEST(NextNumber, InvalidTokensFailWithNaN) {
    for (const char* text : {"12-3", "abc", "-"}) {
        for (bool strict : {false, true}) {
            std::string line = text;
            int error = 0;
            double v = strict ? next_number_strict(line, error) : next_number(line, error);
            EXPECT_NE(error, 0) << text;
            EXPECT_TRUE(std::isnan(v)) << text;
        }
    }
    std::string empty;
    int error = 0;
    next_number_strict(empty, error);
    EXPECT_NE(error, 0);  // the strict form does not invent a 0
}

TEST(NextNumber, CountsTheNumbersOfALineAsTheStrictReaderTakesThem) {
    struct Case {
        const char* line;
        int most, count;
    };
    const Case cases[] = {
        {"", 10, 0},
        {" 1 2.5 -3E+0002 .5 2E 1EE3", 10, 6},
        // Beyond the common form: 20 digits, a large exponent, then one
        // beyond the double range, which fails.
        {"12345678901234567890 1e300 1e400 5", 10, 2},
        {"1 2 3 4", 3, 3},
        {"x1 2 3-4 5", 10, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(count_numbers_strict(c.line, c.most), c.count) << c.line;
        // The same count as the strict reader's, number after number.
        std::string_view rest = c.line;
        int taken = 0, error = 0;
        while (taken < c.most && (take_number_strict(rest, error), error == 0)) ++taken;
        EXPECT_EQ(taken, c.count) << c.line;
    }
}

}  // namespace
