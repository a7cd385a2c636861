// The written forms of numbers that every reading in the suite accepts, and
// the number reader for free-form text lines.
//
// Integer text: optional blanks, an optional sign, then decimal digits (the
// magnitude below 2^31) or '$' and hexadecimal digits. Nothing may follow.
// Real number text: optional blanks, an optional sign, a mantissa of digits
// with at most one point and at least one digit, and optionally an exponent
// ('E' or 'e', an optional sign, digits, magnitude below 4999). Nothing may
// follow.
//
// A conversion returns 0 on success, otherwise the position (from 1) of the
// character at which it stopped; the value is then 0.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class TextFile;

int parse_integer(std::string_view text, std::int32_t& value);
// The same, limited to the 16-bit range; a value outside it fails.
int parse_integer16(std::string_view text, std::int32_t& value);
int parse_real(std::string_view text, double& value);

// Takes the next number out of a free-form line (a table row, a list of
// widths); the number and what precedes it are removed from the line. error
// is 0 on success, otherwise the conversion's position and the result is NaN.
// next_number turns an empty line into "0"; next_number_strict leaves it empty,
// so that it fails.
double next_number(std::string& line, int& error);
double next_number_strict(std::string& line, int& error);
// The same on a view of the line: the number and what precedes it are passed
// over by moving the start of the view, and the line is not copied.
double take_number(std::string_view& line, int& error);
double take_number_strict(std::string_view& line, int& error);
// How many numbers take_number_strict takes from the line before the first
// that fails, at most most; the values are not worked out where that can be
// told without them.
int count_numbers_strict(std::string_view line, int most);

// Numbers read from a text file: the next run of characters (blanks, tabs and
// line ends skipped before it) converted; at the end of the input 0. Text that
// is not a number is the failure "invalid number" (106).
double read_real(TextFile& file);
std::int32_t read_integer(TextFile& file);
// The conversion of those readers, for a reader that looks at the text first
// (TextFile::read_token): empty text is 0, text that is not a number is the
// failure "invalid number" (106) at reading file.
double convert_real(std::string_view text, const TextFile& file);
std::int32_t convert_integer(std::string_view text, const TextFile& file);
// The same, then the rest of the number's line is discarded.
double read_real_line(TextFile& file);
std::int32_t read_integer_line(TextFile& file);
// The same, telling whether the number was there: false (and the value 0)
// when the input ended before it.
bool read_real_line(TextFile& file, double& value);
// The number line of read_real_line taken without reporting a failure, for a
// reader that has another way to go on: kInvalid leaves the value 0.
enum class NumberLine { kRead, kMissing, kInvalid };
NumberLine take_real_line(TextFile& file, double& value);
// The failure "invalid number" (106) at reading file, as the readers report it.
void report_invalid_number(const TextFile& file);
bool read_integer_line(TextFile& file, std::int32_t& value);
