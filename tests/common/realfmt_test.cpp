/*
 * Holds the real-number writers to three kinds of expected text: literal strings, the C library's
 * complete decimal expansion rounded here digit by digit, and the slower reference_forms writer.
 * The expansion helpers accept finite values only, so random and scaled inputs are filtered before
 * they get there. Rounding in the scientific and fixed forms is half up on the magnitude of the
 * exact binary value. The random engines have fixed seeds, so a failing value comes back on the
 * next run of the same build. The long comparisons with those two sources stop at the first
 * mismatch and print the double in hexfloat, which loses no bits.
 */
#include "common/realfmt.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "tests/common/realfmt_reference.h"

namespace {

// The wide text has 15 significant digits and a four-digit exponent; the short one has 11 and an
// exponent of two digits that grows to three when needed. Both begin with a sign column, blank for
// a positive value.
struct FormCase {
    double value;
    const char* wide;
    const char* short_form;
};

TEST(RealForms, WideAndShort) {
    // The pair at 2^64 sits on a rounding edge: 2^64 - 2048 is 18446744073709549568 and 2^64 is
    // 18446744073709551616. Their sixteenth digits are 4 and 5, so the wide form ends in 095 for
    // one and 096 for the other, while the short form is the same for both.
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
    // The half is rounded on the magnitude, so -2.5 moves away from zero. The point stays even
    // when no digit follows it.
    EXPECT_EQ(format_scientific(-2.5, 1, 2), "-3.E+00");
    // 1.25e21 is 5^22 × 2^19, which a double holds exactly, so this is a true tie above 2^64.
    EXPECT_EQ(format_scientific(1.25e21, 2, 4), " 1.3E+0021");
    // 2^-27 has the 19 digits 7450580596923828125; dropping the last 5 at 18 digits turns the
    // final 2 into 3.
    EXPECT_EQ(format_scientific(0x1p-27, 18, 4), " 7.45058059692382813E-0009");
    // 0.15 is a little below 0.15 in binary: it rounds down.
    EXPECT_EQ(format_scientific(0.15, 1, 2), " 1.E-01");
    EXPECT_EQ(format_fixed(0.15, 1), "0.1");
    // Rounding half to even would give 2 here and 0.12 for the next value.
    EXPECT_EQ(format_fixed(2.5, 0), "3");
    EXPECT_EQ(format_fixed(0.125, 2), "0.13");
}

TEST(RealForms, Fixed) {
    EXPECT_EQ(format_fixed(3.14159, 2), "3.14");
    EXPECT_EQ(format_fixed(3.14159, 4), "3.1416");
    EXPECT_EQ(format_fixed(-0.001, 2), "-0.00");
    // The carry runs through all the kept nines and adds a whole digit, so the point moves too.
    EXPECT_EQ(format_fixed(9.996, 2), "10.00");
    EXPECT_EQ(format_fixed(0.4, 0), "0");
    EXPECT_EQ(format_fixed(1234.5, 3), "1234.500");
    // The digits are those of the double nearest 1e35, written to the last one, not padded with
    // zeros after the seventeenth.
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
    // Text wider than the field is kept whole, not cut.
    EXPECT_EQ(right_align("12345", 3), "12345");
}

}  // namespace

namespace {

// The scientific form worked out from the complete decimal expansion of the
// binary value (the C library prints every digit when asked for enough).
std::string expected_scientific(double value, int digits, int exponent_digits) {
    static char text[1200];
    // A double has at most 767 significant digits, so 800 places leave nothing for the C library
    // to round. The sign is left out here and put back at the end from signbit, which also sees
    // -0.
    std::snprintf(text, sizeof text, "%.800e", std::fabs(value));
    std::string mantissa;
    const char* p = text;
    for (; *p != 'e'; ++p)
        if (*p != '.') mantissa.push_back(*p);
    int exponent = std::atoi(p + 1);
    // One digit decides: with half up, a 5 rounds up whatever follows it. The digit exists as long
    // as digits is at most 800.
    bool up = mantissa[static_cast<std::size_t>(digits)] >= '5';
    mantissa.resize(static_cast<std::size_t>(digits));
    if (up) {
        int i = digits - 1;
        while (i >= 0 && mantissa[static_cast<std::size_t>(i)] == '9') mantissa[i--] = '0';
        if (i >= 0) {
            ++mantissa[static_cast<std::size_t>(i)];
        } else {
            // Only nines were kept, and they are all zeros now. For 9.96 at 2 digits, "99" becomes
            // "00", then "100", then "10" with the exponent one higher, so the length stays at
            // digits.
            mantissa.insert(mantissa.begin(), '1');
            mantissa.pop_back();
            ++exponent;
        }
    }
    if (value == 0) exponent = 0;
    std::string exp = std::to_string(std::abs(exponent));
    // The width is a minimum: exponent 308 with two digits asked for stays 308.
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
            // A whole number of the wanted length plus a half, then scaled: with 2 digits, 3.7
            // gives 37.5. The scaling itself rounds, so this is only close to a decimal half.
            double half = (std::floor(unit(rng) * std::pow(10.0, digits - 1)) + 0.5) *
                          std::pow(10.0, power(rng) / 4);
            // One step down for i % 4 == 1, one step up for i % 4 == 3, to try both sides of the
            // rounding edge.
            value = std::nextafter(half, (i % 4 == 1) ? 0.0 : 1e308);
        }
        // Magnitudes below 1 become zero here, and the sign change below can turn that into -0.
        if (i % 5 == 0 && value < 1e25) value = std::floor(value);  // whole numbers too
        if (i % 3 == 0) value = -value;
        // A factor near 10 times 10^308 overflows to infinity, whose printed text has no 'e' for
        // expected_scientific to stop at.
        if (!std::isfinite(value)) continue;
        ASSERT_EQ(format_scientific(value, digits, 4), expected_scientific(value, digits, 4))
            << std::hexfloat << value << " with " << digits << " digits";
    }
}

}  // namespace

namespace {

// Values where a writer goes wrong if it goes wrong at all: every power of two
// and its neighbours (subnormals, the range edges, 2^53, 2^64, 2^128), powers
// of ten, decimal halves and runs of nines at every scale (ties and carries),
// dyadic ties, whole numbers with trailing zeros.
std::vector<double> hard_values() {
    std::vector<double> v = {0.0,
                             -0.0,
                             DBL_MAX,
                             DBL_MIN,
                             DBL_TRUE_MIN,
                             2 * DBL_TRUE_MIN,
                             std::nextafter(DBL_MIN, 0.0),
                             0x1p64,
                             std::nextafter(0x1p64, 0.0),
                             std::nextafter(0x1p64, 1e300),
                             0x1p53 + 2,
                             0x1p53 - 1,
                             0x1p128,
                             std::nextafter(0x1p128, 0.0),
                             1e36,
                             std::nextafter(1e36, 0.0)};
    // Zero has itself as its lower neighbour, and infinity gives DBL_MAX for both, so inputs past
    // either end of the range still add useful values.
    auto with_neighbours = [&](double x) {
        v.push_back(x);
        v.push_back(std::nextafter(x, 0.0));
        v.push_back(std::nextafter(x, 1e308));
    };
    // From the smallest subnormal to the largest power of two a double can hold; ldexp makes them
    // without rounding.
    for (int p = -1074; p <= 1023; ++p) with_neighbours(std::ldexp(1.0, p));
    char text[64];
    for (int j = -325; j <= 308; ++j) {
        std::snprintf(text, sizeof text, "1e%d", j);
        with_neighbours(std::strtod(text, nullptr));
    }
    for (int nines = 1; nines <= 18; ++nines) {
        // The scales run past both ends of the range on purpose: some texts read as zero, others
        // as infinity, which the caller has to remove.
        for (int j = -330; j <= 310; j += 3) {
            // 99...95 and 10...05 scaled: halfway in decimal, next to the carry
            std::snprintf(text, sizeof text, "%.*s5e%d", nines, "999999999999999999", j);
            // The precision in %.*s cuts the run to length: nines = 3 gives 9995 here and 1005
            // below. At 3 digits the first carries all the way to 1000 when it rounds up, the
            // second changes only its last kept digit.
            with_neighbours(std::strtod(text, nullptr));
            std::snprintf(text, sizeof text, "1%.*s5e%d", nines - 1, "000000000000000000", j);
            with_neighbours(std::strtod(text, nullptr));
        }
    }
    std::mt19937_64 rng(13);
    for (int i = 0; i < 20000; ++i) {
        // odd / 2^p: exactly halfway for some digit counts
        double odd = static_cast<double>((rng() >> (11 + i % 40)) | 1);
        // The shift leaves 53 down to 14 bits, so the odd number is exact in a double. Divided by
        // 2^p, with p above 0, it has exactly p decimals and ends in 5, as 5/8 = 0.625 does, which
        // is a tie one digit earlier.
        v.push_back(std::ldexp(odd, -static_cast<int>(rng() % 64)));
        // whole numbers below and above 2^64 ending in zeros
        v.push_back(static_cast<double>(rng() >> (i % 60)) *
                    std::pow(10.0, static_cast<int>(rng() % 24)));
        // subnormals
        v.push_back(std::ldexp(static_cast<double>(rng() >> (11 + i % 53)), -1074));
    }
    return v;
}

double random_double(std::mt19937_64& rng) {  // any finite bit pattern
    // Drawing bits rather than values makes all exponents equally likely, subnormals and both
    // signs included. Only the all-ones exponent, 1 pattern in 2048, is drawn again.
    while (true) {
        std::uint64_t bits = rng();
        double x;
        std::memcpy(&x, &bits, sizeof x);
        if (std::isfinite(x)) return x;
    }
}

TEST(RealForms, FastWriterAgreesWithTheEarlierPath) {
    std::vector<double> values = hard_values();
    std::mt19937_64 rng(2027);
    for (int i = 0; i < 200000; ++i) values.push_back(random_double(rng));
    std::uniform_real_distribution<double> unit(-10, 10);
    for (int i = 0; i < 200000; ++i) values.push_back(unit(rng) * std::pow(10.0, i % 80 - 40));
    // Only the hard values can hold infinities, so the last 400000 entries are still the random
    // ones. The index tests below depend on that: changing either count of 200000, or the order of
    // the groups, means changing 400000 too.
    std::erase_if(values, [](double x) { return !std::isfinite(x); });
    for (std::size_t i = 0; i < values.size(); ++i) {
        double x = i % 2 ? -values[i] : values[i];
        // All digit counts for the hard values, one random count for the others.
        int first = i < values.size() - 400000 ? 1 : static_cast<int>(rng() % 18) + 1;
        int last = i < values.size() - 400000 ? 18 : first;
        for (int digits = first; digits <= last; ++digits) {
            // Tying the exponent width to the digit count covers both widths without doubling the
            // run.
            int exponent_digits = digits % 2 ? 2 : 4;
            ASSERT_EQ(format_scientific(x, digits, exponent_digits),
                      reference_forms::format_scientific(x, digits, exponent_digits))
                << std::hexfloat << x << " with " << digits << " digits";
        }
        // Runs through 0 to 18 decimals. Even DBL_MAX, with 309 whole digits, then fits the
        // 400-character buffers of the reference.
        int decimals = static_cast<int>(i % 19);
        ASSERT_EQ(format_fixed(x, decimals), reference_forms::format_fixed(x, decimals))
            << std::hexfloat << x << " with " << decimals << " decimals";
    }
}

// The fixed form from the complete expansion, rounded half up.
std::string expected_fixed(double value, int decimals) {
    static char text[1500];
    // The smallest double, 2^-1074, has 1074 decimals, so 1100 show any finite value in full. With
    // up to 309 whole digits and the point, the text stays below 1500.
    std::snprintf(text, sizeof text, "%.1100f", std::fabs(value));
    std::string digits;
    int point = 0;
    for (const char* p = text; *p; ++p) {
        if (*p == '.')
            point = static_cast<int>(digits.size());
        else
            digits.push_back(*p);
    }
    std::size_t keep = static_cast<std::size_t>(point + decimals);
    bool up = digits[keep] >= '5';
    digits.resize(keep);
    // Here up doubles as the carry: the loop goes left while a 9 turns to 0 and ends at the first
    // other digit. If it is still set afterwards, all kept digits were nines, as with 9.996 at 2
    // decimals: 999, 000, then 1000 with the point after 10.
    for (std::size_t i = keep; up && i-- > 0;) {
        up = digits[i] == '9';
        digits[i] = up ? '0' : static_cast<char>(digits[i] + 1);
    }
    if (up) {
        digits.insert(digits.begin(), '1');
        ++point;
    }
    std::string whole = digits.substr(0, static_cast<std::size_t>(point));
    // The min keeps one digit, so a whole part of "0" is not erased to nothing.
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
    // -0.0 is not below zero and gets no sign, while -0.0004 keeps its minus even if all its
    // digits round away.
    std::string out(value < 0 ? 1 : 0, '-');
    out += whole;
    if (decimals > 0) out.append(".").append(digits, static_cast<std::size_t>(point));
    return out;
}

TEST(RealForms, ManyDigitsAgreeWithTheCompleteExpansion) {
    // Beyond 18 digits or decimals the writer takes the complete expansion.
    std::mt19937_64 rng(99);
    // 2^-30 ends after 30 decimals, so the first three counts cut it and 40 pads it with zeros;
    // 5e-324 shows only zeros at all four.
    const double fixed_cases[] = {0x1p-30, -0x1p-30, 0.1,   2.5,   1e20,
                                  0x1p-60, 123.456,  1e300, 5e-324};
    for (double x : fixed_cases)
        for (int decimals : {19, 20, 25, 40})
            EXPECT_EQ(format_fixed(x, decimals), expected_fixed(x, decimals))
                << x << " " << decimals;
    for (int i = 0; i < 3000; ++i) {
        double x = random_double(rng);
        int digits = static_cast<int>(rng() % 30) + 19;
        ASSERT_EQ(format_scientific(x, digits, 3), expected_scientific(x, digits, 3))
            << std::hexfloat << x << " with " << digits << " digits";
    }
    // 2^-30 = 9.31322574615478515625E-10: a tie at 20 digits rounds up.
    EXPECT_EQ(format_scientific(0x1p-30, 20, 2), " 9.3132257461547851563E-10");
}

TEST(RealForms, WriteIntoTheCallersBuffer) {
    char buffer[64];
    std::memset(buffer, '#', sizeof buffer);
    char* end = write_wide(buffer, -0.025);
    // Sign, digit, point, 14 decimals, E, exponent sign and 4 digits: 23 characters. The marker
    // still standing at end also shows that no terminating null is written.
    ASSERT_EQ(end - buffer, kWideLength);
    EXPECT_EQ(std::string(buffer, end), "-2.50000000000000E-0002");
    EXPECT_EQ(*end, '#');  // nothing written past the end
    end = write_short(buffer, 1.7e308);
    EXPECT_EQ(std::string(buffer, end), " 1.7000000000E+308");
    // Filled again because the longer texts above left their characters where the marker is looked
    // for next.
    std::memset(buffer, '#', sizeof buffer);
    end = write_fixed(buffer, 9.9996, 3);
    EXPECT_EQ(std::string(buffer, end), "10.000");
    EXPECT_EQ(*end, '#');
}

TEST(RealForms, InfinityAndNan) {
    EXPECT_EQ(format_wide(INFINITY), " INF");
    EXPECT_EQ(format_short(-INFINITY), "-INF");
    EXPECT_EQ(format_wide(NAN), " NAN");
    // The fixed form has no sign column, so NAN has no blank in front here, unlike in the wide
    // form.
    EXPECT_EQ(format_fixed(-INFINITY, 2), "-INF");
    EXPECT_EQ(format_fixed(NAN, 2), "NAN");
}

TEST(RealForms, ShortestReadsBackAsTheSameDouble) {
    // The float 0.1f widened to double is a different number from 0.1, and it takes 17 digits to
    // name it. The sign of a zero is kept, that of a NaN is dropped.
    const std::pair<double, const char*> cases[] = {
        {0.1, "0.1"},
        {1e30, "1e+30"},
        {-0.0, "-0"},
        {0, "0"},
        {123456, "123456"},
        {-2.5e-7, "-2.5e-07"},
        {static_cast<double>(0.1f), "0.10000000149011612"},
        {DBL_MAX, "1.7976931348623157e+308"},
        {DBL_TRUE_MIN, "5e-324"},
        {INFINITY, "inf"},
        {-INFINITY, "-inf"},
        {NAN, "nan"},
        {-NAN, "nan"},
    };
    char buffer[kShortestLength];
    for (auto [value, text] : cases)
        EXPECT_EQ(std::string(buffer, write_shortest(buffer, value)), text) << text;
    std::mt19937_64 random(5);
    for (int i = 0; i < 100000; ++i) {
        double value = std::bit_cast<double>(random());
        if (!std::isfinite(value)) continue;
        std::string text(buffer, write_shortest(buffer, value));
        // Bits are compared because == would take -0 and 0 for the same value.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(std::strtod(text.c_str(), nullptr)),
                  std::bit_cast<std::uint64_t>(value))
            << text;
    }
}

}  // namespace
