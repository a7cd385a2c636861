// Reals written as text, rounded exactly: the digits are those of the exact
// binary value rounded to the digits kept, a 5 or more in the first dropped
// place rounding up.
//
// The write_ functions put the text at out, which must have room for it, and
// return the end of what they wrote; nothing is allocated. The string forms
// are built on them.
#pragma once

#include <string>

// Room the scientific form needs at most (the exponent may need 3 digits).
constexpr int scientific_length_max(int digits, int exponent_digits) {
    return digits + (exponent_digits > 3 ? exponent_digits : 3) + 4;
}
// Room the fixed-point form needs at most (a double has at most 309 integer digits).
constexpr int fixed_length_max(int decimals) { return decimals + 311; }

// Scientific form: a sign character (blank, or '-' for a negative value and a
// negative zero), one digit, '.', digits - 1 digits, 'E', the exponent's sign
// and at least exponent_digits digits. Zero has all digits 0 and exponent 0.
// digits >= 1, exponent_digits >= 1. An infinity or NaN is written as the sign
// character followed by INF or NAN.
char* write_scientific(char* out, double value, int digits, int exponent_digits);
std::string format_scientific(double value, int digits, int exponent_digits);

// The wide real form (23 characters, 15 significant digits, 4-digit exponent)
// and the short real form (17 characters, 11 digits, 2-digit exponent).
constexpr int kWideLength = 23;
constexpr int kShortLength = 17;
inline char* write_wide(char* out, double value) { return write_scientific(out, value, 15, 4); }
inline char* write_short(char* out, double value) { return write_scientific(out, value, 11, 2); }
inline std::string format_wide(double value) { return format_scientific(value, 15, 4); }
inline std::string format_short(double value) { return format_scientific(value, 11, 2); }

// Fixed-point form: '-' for a negative value, the integer digits (at least one)
// and, when decimals > 0, '.' and that many digits. decimals >= 0. An infinity
// or NaN is written as INF or NAN, after '-' for a negative one.
char* write_fixed(char* out, double value, int decimals);
std::string format_fixed(double value, int decimals);

// The shortest text that reads back as the same double ("0.1", "1e+30",
// "-0", "123456"); an infinity is "inf" or "-inf" and every NaN "nan".
constexpr int kShortestLength = 24;  // room it needs at most
char* write_shortest(char* out, double value);

// Integers in their shortest form.
inline std::string format_integer(long long value) { return std::to_string(value); }

// The text written from start to end moved to the right of a field of width
// characters that begins at start, blanks before it; returns the field's end.
// A text as long as the field or longer stays as it is (end is returned).
char* align_right(char* start, char* end, int width);
// text right-aligned in a field of width characters; a longer text stays whole.
std::string right_align(std::string text, int width);
