// The number grammar on any text: the integer and real conversions against a
// model written from the grammar (with the C library's correctly rounded
// conversion for the value), and the free-form number reader taking numbers
// out of a line until it fails.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/numtext.h"
#include "fuzz/support.h"

namespace {

bool digit(char c) { return c >= '0' && c <= '9'; }
bool hex_digit(char c) { return digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Blanks, an optional sign; the index after them.
std::size_t after_sign(std::string_view t, bool& negative) {
    std::size_t i = 0;
    while (i < t.size() && t[i] == ' ') ++i;
    negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    return i;
}

// The integer the text stands for, or false when it is no integer text.
bool model_integer(std::string_view t, std::int64_t& value) {
    bool negative;
    std::size_t i = after_sign(t, negative);
    bool hex = i < t.size() && t[i] == '$';
    if (hex) ++i;
    if (i == t.size()) return false;
    std::int64_t magnitude = 0;
    for (; i < t.size(); ++i) {
        if (!(hex ? hex_digit(t[i]) : digit(t[i]))) return false;
        int d = digit(t[i]) ? t[i] - '0' : (t[i] | 0x20) - 'a' + 10;
        magnitude = magnitude * (hex ? 16 : 10) + d;
        if (magnitude >= (std::int64_t{1} << 31)) return false;
    }
    value = negative ? -magnitude : magnitude;
    return true;
}

// Whether the text is real number text; the index where its number begins.
bool model_real_text(std::string_view t, std::size_t& start) {
    bool negative;
    std::size_t i = after_sign(t, negative);
    start = i - (i > 0 && (t[i - 1] == '+' || t[i - 1] == '-') ? 1 : 0);
    std::size_t digits = 0;
    while (i < t.size() && digit(t[i])) ++i, ++digits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && digit(t[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        std::size_t first = i;
        int exponent = 0;
        for (; i < t.size() && digit(t[i]); ++i) {
            exponent = exponent * 10 + (t[i] - '0');
            if (exponent >= 4999) return false;
        }
        if (i == first) return false;
    }
    return i == t.size();
}

bool same(double a, double b) { return a == b && std::signbit(a) == std::signbit(b); }

void check_integers(std::string_view text) {
    std::int32_t value = 7;
    int error = parse_integer(text, value);
    std::int64_t expected = 0;
    bool valid = model_integer(text, expected);
    fuzz::expect((error == 0) == valid, "parse_integer accepts otherwise than the grammar");
    fuzz::expect(error == 0 ? value == expected : value == 0, "parse_integer's value is wrong");
    fuzz::expect(error >= 0 && error <= static_cast<int>(text.size()) + 1,
                 "parse_integer's position lies outside the text");

    error = parse_integer16(text, value);
    valid = valid && expected >= -32768 && expected <= 32767;
    fuzz::expect((error == 0) == valid, "parse_integer16 accepts otherwise than the grammar");
    fuzz::expect(error == 0 ? value == expected : value == 0, "parse_integer16's value is wrong");
}

void check_reals(std::string_view text) {
    double value = 7;
    int error = parse_real(text, value);
    std::size_t start = 0;
    bool valid = model_real_text(text, start);
    double expected = 0;
    if (valid) {
        std::string number(text.substr(start));
        expected = std::strtod(number.c_str(), nullptr);
        valid = std::isfinite(expected);  // beyond the double range it fails
    }
    fuzz::expect((error == 0) == valid, "parse_real accepts otherwise than the grammar");
    fuzz::expect(error == 0 ? same(value, expected) : value == 0,
                 "parse_real's value is not the correctly rounded one");
    fuzz::expect(error >= 0 && error <= static_cast<int>(text.size()) + 1,
                 "parse_real's position lies outside the text");

    // Real number text without blanks is one number to the free-form reader.
    if (error == 0 && !text.empty() && text[0] != ' ') {
        std::string line(text);
        int line_error;
        double taken = next_number(line, line_error);
        fuzz::expect(line_error == 0 && same(taken, value) && line.empty(),
                     "next_number reads real number text otherwise than parse_real");
    }
}

// Numbers taken out of the line until one fails: every call moves on, the
// string and the view forms agree, and a failure gives NaN.
void check_free_form(std::string_view text, bool strict) {
    std::string line(text);
    std::string_view view(text);
    for (std::size_t calls = 0;; ++calls) {
        fuzz::expect(calls <= text.size() + 1, "the free-form reader does not move on");
        const std::size_t before = line.size();
        int error, view_error;
        double value = strict ? next_number_strict(line, error) : next_number(line, error);
        double view_value =
            strict ? take_number_strict(view, view_error) : take_number(view, view_error);
        fuzz::expect(error == view_error && view.size() == line.size() &&
                         (same(value, view_value) || (std::isnan(value) && std::isnan(view_value))),
                     "next_number and take_number disagree");
        fuzz::expect(text.ends_with(line) || (!strict && before == 0),
                     "the line left is not the rest of the line");
        if (error != 0) {
            fuzz::expect(std::isnan(value), "a failed number is not NaN");
            return;
        }
        fuzz::expect(std::isfinite(value), "a number taken is not finite");
        fuzz::expect(line.size() < before || (!strict && before == 0),
                     "a number was taken without moving on");
        if (line.empty() && !strict) return;  // the empty rest would read as 0 for ever
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    check_integers(text);
    check_reals(text);
    check_free_form(text, false);
    check_free_form(text, true);
    return 0;
}
