// Reals written as text, rounded exactly: the digits are those of the exact
// binary value rounded to the digits kept, a 5 or more in the first dropped
// place rounding up.
#pragma once

#include <string>

// Scientific form: a sign character (blank, or '-' for a negative value and a
// negative zero), one digit, '.', digits - 1 digits, 'E', the exponent's sign
// and at least exponent_digits digits. Zero has all digits 0 and exponent 0.
std::string format_scientific(double value, int digits, int exponent_digits);
// The same, appended to out (for writers that reuse one buffer).
void append_scientific(std::string& out, double value, int digits, int exponent_digits);

// The wide real form (23 characters, 15 significant digits, 4-digit exponent)
// and the short real form (17 characters, 11 digits, 2-digit exponent).
inline std::string format_wide(double value) { return format_scientific(value, 15, 4); }
inline std::string format_short(double value) { return format_scientific(value, 11, 2); }
inline void append_wide(std::string& out, double value) { append_scientific(out, value, 15, 4); }
inline void append_short(std::string& out, double value) { append_scientific(out, value, 11, 2); }

// Fixed-point form: '-' for a negative value, the integer digits (at least one)
// and, when decimals > 0, '.' and that many digits.
std::string format_fixed(double value, int decimals);

// Integers in their shortest form.
inline std::string format_integer(long long value) { return std::to_string(value); }

// text right-aligned in a field of width characters; a longer text stays whole.
std::string right_align(std::string text, int width);
