#include "common/numtext.h"

#include <array>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "common/platform/files.h"

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

int hex_value(char c) {
    if (is_digit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::size_t skip_blanks(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    return i;
}

int position(std::size_t index) { return static_cast<int>(index) + 1; }

// The number of eight digit values, one a byte, the first in the lowest.
std::uint64_t eight_digit_values(std::uint64_t v) {
    v = v * 10 + (v >> 8);  // pairs of digits
    v = ((v & 0x000000FF000000FF) * (100 + (1000000ULL << 32)) +
         ((v >> 16) & 0x000000FF000000FF) * (1 + (10000ULL << 32))) >>
        32;
    return v & 0xFFFFFFFF;
}

// Whether the eight characters at p are all digits; if so, value is their
// number. All eight are looked at in one 64-bit word.
bool eight_digits(const char* p, std::uint64_t& value) {
    if constexpr (std::endian::native != std::endian::little) return false;
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    constexpr std::uint64_t kHigh = 0xF0F0F0F0F0F0F0F0;
    if (((v & kHigh) | (((v + 0x0606060606060606) & kHigh) >> 4)) != 0x3333333333333333)
        return false;
    value = eight_digit_values(v - 0x3030303030303030);
    return true;
}

}  // namespace

int parse_integer(std::string_view text, std::int32_t& value) {
    value = 0;
    std::size_t i = skip_blanks(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    constexpr std::int64_t kLimit = std::int64_t{1} << 31;
    std::int64_t magnitude = 0;
    std::size_t first = i;
    if (i < text.size() && text[i] == '$') {
        first = ++i;
        for (; i < text.size() && hex_value(text[i]) >= 0; ++i) {
            magnitude = magnitude * 16 + hex_value(text[i]);
            if (magnitude >= kLimit) return position(i);
        }
    } else {
        for (; i < text.size() && is_digit(text[i]); ++i) {
            magnitude = magnitude * 10 + (text[i] - '0');
            if (magnitude >= kLimit) return position(i);
        }
    }
    if (i == first || i < text.size()) return position(i);
    value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
    return 0;
}

int parse_integer16(std::string_view text, std::int32_t& value) {
    int error = parse_integer(text, value);
    if (error == 0 && (value < -32768 || value > 32767)) {
        value = 0;
        return position(text.size() - 1);
    }
    return error;
}

namespace {

// The powers of ten that a double holds exactly.
constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// A number of the common form at p: an optional sign, digits with at most
// one point, at most 19 of them, and optionally E or e, an optional sign and
// at most four digits; its mantissa below 2^53 and its power of ten up to
// 10^22, so that one multiplication or division gives the correctly rounded
// value. Returns the end of the number, or nullptr for any other text (the
// full conversion then decides). Without WithValue only the end of a valid
// number is found, and the mantissa is neither worked out nor limited: any
// 19 digits at such a power of ten are a double.
template <bool WithValue = true>
const char* scan_common_real(const char* p, const char* end, double& value) {
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    // A run of digits, looked at eight bytes at a time where eight are
    // there: a byte is a digit when both it and it plus 6 have the high half
    // 3 (a carry only passes from a byte of 0xFA or more, which is no digit,
    // into the bytes after it). The n digits that begin a word move to its
    // top, where the bytes below them count as leading zeros and the bytes
    // after them fall out. More than 19 digits (or five of the exponent) are
    // left to the full conversion, so a number that wraps around is never
    // used. Without with_value the digits are only counted.
    auto take_run = [&](std::uint64_t& number, bool with_value) {
        static constexpr std::uint64_t kScales[] = {1,      10,      100,      1000,     10000,
                                                    100000, 1000000, 10000000, 100000000};
        constexpr std::uint64_t kHigh = 0xF0F0F0F0F0F0F0F0, kThrees = 0x3030303030303030;
        const char* from = p;
        while (std::endian::native == std::endian::little && end - p >= 8) {
            std::uint64_t v;
            std::memcpy(&v, p, 8);
            const std::uint64_t other =
                ((v & kHigh) ^ kThrees) | (((v + 0x0606060606060606) & kHigh) ^ kThrees);
            const int n = other == 0 ? 8 : std::countr_zero(other) / 8;
            if (with_value && n > 0)
                number = number * kScales[n] + eight_digit_values((v - kThrees) << (8 * (8 - n)));
            p += n;
            if (n < 8) return p - from;
        }
        for (; p < end && is_digit(*p); ++p)
            if (with_value) number = number * 10 + static_cast<unsigned>(*p - '0');
        return p - from;
    };
    std::uint64_t mantissa = 0;
    std::ptrdiff_t digits = take_run(mantissa, WithValue), decimals = 0;
    if (p < end && *p == '.') {
        ++p;
        decimals = take_run(mantissa, WithValue);
        digits += decimals;
    }
    if (digits == 0 || digits > 19 || mantissa > (std::uint64_t{1} << 53)) return nullptr;
    std::ptrdiff_t exponent = 0;
    if (p < end && (*p == 'E' || *p == 'e')) {
        ++p;
        bool negative_exponent = false;
        if (p < end && (*p == '+' || *p == '-')) negative_exponent = *p++ == '-';
        std::uint64_t magnitude = 0;
        const std::ptrdiff_t n = take_run(magnitude, true);
        if (n == 0 || n > 4) return nullptr;
        exponent = static_cast<std::ptrdiff_t>(magnitude);
        if (negative_exponent) exponent = -exponent;
    }
    const std::ptrdiff_t scale = exponent - decimals;
    if (scale < -22 || scale > 22) return nullptr;
    if constexpr (!WithValue) return p;
    const double m = static_cast<double>(mantissa);
    value = scale < 0 ? m / kExactPowers[-scale] : m * kExactPowers[scale];
    if (negative) value = -value;
    return p;
}

// The whole conversion, for every text.
int parse_any_real(std::string_view text, double& value);

}  // namespace

int parse_real(std::string_view text, double& value) {
    const char* begin = text.data() + skip_blanks(text);
    const char* end = text.data() + text.size();
    if (scan_common_real(begin, end, value) == end) return 0;
    return parse_any_real(text, value);
}

namespace {

int parse_any_real(std::string_view text, double& value) {
    value = 0;
    std::size_t i = skip_blanks(text);
    std::size_t start = i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // The digits are also gathered as an integer mantissa while they fit.
    std::uint64_t mantissa = 0;
    int significant = 0, decimals = 0;
    auto take = [&](char c) {
        if (mantissa != 0 || c != '0') ++significant;
        if (significant <= 19) mantissa = mantissa * 10 + static_cast<unsigned>(c - '0');
    };
    // Runs of eight digits that all fit are taken at once; before the first
    // significant digit, the zeros that lead the eight do not count.
    auto take_eight = [&] {
        std::uint64_t eight;
        if (significant > 11 || i + 8 > text.size() || !eight_digits(text.data() + i, eight))
            return false;
        if (mantissa == 0) {
            // The digits' values byte by byte, the first in the lowest byte:
            // its trailing zero bytes are the leading zeros of the eight.
            std::uint64_t values;
            std::memcpy(&values, text.data() + i, 8);
            values -= 0x3030303030303030;
            if (values != 0) significant += 8 - std::countr_zero(values) / 8;
        } else {
            significant += 8;
        }
        mantissa = mantissa * 100000000 + eight;
        i += 8;
        return true;
    };
    // A run of digits: eights while they come, then the rest one by one
    // (once eight fail to come, none come later in the run). Returns the
    // number of digits taken.
    auto take_run = [&] {
        std::size_t from = i;
        while (take_eight()) {}
        while (i < text.size() && is_digit(text[i])) take(text[i++]);
        return i - from;
    };
    std::size_t digits = take_run();
    if (i < text.size() && text[i] == '.') {
        ++i;
        const std::size_t fraction = take_run();
        digits += fraction;
        decimals += static_cast<int>(fraction);
    }
    if (digits == 0) return position(i);
    int exponent = 0;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool negative_exponent = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            negative_exponent = text[i++] == '-';
        std::size_t first = i;
        for (; i < text.size() && is_digit(text[i]); ++i) {
            exponent = exponent * 10 + (text[i] - '0');
            if (exponent >= 4999) return position(i);
        }
        if (i == first) return position(i);
        if (negative_exponent) exponent = -exponent;
    }
    if (i < text.size()) return position(i);
    // A mantissa below 2^53 and a power of ten up to 10^22 are both exact, so
    // one multiplication or division gives the correctly rounded value.
    const int scale = exponent - decimals;
    if (significant <= 19 && mantissa <= (std::uint64_t{1} << 53) && scale >= -22 && scale <= 22) {
        double m = static_cast<double>(mantissa);
        value = scale < 0 ? m / kExactPowers[-scale] : m * kExactPowers[scale];
        if (negative) value = -value;
        return 0;
    }
    // The text is valid: from_chars gives the correctly rounded double (it
    // takes no '+' and no leading '.', which the grammar allows).
    char number[320];
    std::size_t n = 0;
    std::string_view rest = text.substr(start);
    if (!rest.empty() && rest[0] == '+') rest.remove_prefix(1);
    if (!rest.empty() && rest[0] == '-') number[n++] = '-', rest.remove_prefix(1);
    if (!rest.empty() && rest[0] == '.') number[n++] = '0';
    if (rest.size() > sizeof number - n) {  // a very long mantissa: leave it to strtod
        std::string copy(text.substr(start));
        value = std::strtod(copy.c_str(), nullptr);
    } else {
        rest.copy(number + n, rest.size());
        n += rest.size();
        auto [end, ec] = std::from_chars(number, number + n, value);
        if (ec == std::errc::result_out_of_range) {
            // Overflow fails; an underflow is 0.
            value = std::strtod(std::string(number, n).c_str(), nullptr);
        }
    }
    if (std::isinf(value)) {  // beyond the double range
        value = 0;
        return position(text.size() - 1);
    }
    return 0;
}

}  // namespace

namespace {

// The characters that can begin a number and those that can be part of one,
// looked up in one table: free-form lines are scanned a character at a time.
constexpr unsigned char kStartsNumber = 1, kInToken = 2, kIsE = 4;
constexpr auto kCharClasses = [] {
    std::array<unsigned char, 256> classes{};
    for (unsigned char c : {'+', '-', '.', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9'})
        classes[c] = kStartsNumber | kInToken;
    classes['E'] = classes['e'] = kInToken | kIsE;
    return classes;
}();
unsigned char char_class(char c) { return kCharClasses[static_cast<unsigned char>(c)]; }
bool starts_number(char c) { return char_class(c) & kStartsNumber; }

template <bool WithValue = true>
double next_number(std::string_view& line, int& error, bool strict) {
    if (!strict && line.empty()) line = "0";
    // Skip to the number; a '.' counts only when a digit follows it.
    std::size_t i = 0;
    while (i < line.size() &&
           (!starts_number(line[i]) ||
            (line[i] == '.' && (i + 1 >= line.size() || !is_digit(line[i + 1])))))
        ++i;
    // A line used up fails at once, as the conversion of an empty token does
    // at its first position.
    if (i == line.size()) {
        line.remove_prefix(i);
        error = 1;
        return std::bit_cast<double>(~std::uint64_t{0});
    }
    // Most numbers are of the common form and end their token: converted as
    // they are scanned.
    if (double value = 0; const char* stop = scan_common_real<WithValue>(
                              line.data() + i, line.data() + line.size(), value)) {
        if (stop == line.data() + line.size() || (char_class(*stop) & kInToken) == 0) {
            error = 0;
            line.remove_prefix(static_cast<std::size_t>(stop - line.data()));
            return value;
        }
    }
    // The token's end; on the way, whether it holds two letters E in a row.
    auto is_e = [](char c) { return c == 'E' || c == 'e'; };
    unsigned char doubled = 0, previous = 0;
    std::size_t end = i;
    for (; end < line.size(); ++end) {
        const unsigned char k = char_class(line[end]);
        if ((k & kInToken) == 0) break;
        doubled |= k & previous;
        previous = k;
    }
    const bool double_e = (doubled & kIsE) != 0;
    std::string_view raw(line.data() + i, end - i);

    // Most tokens need none of the repairs below: they are converted as they
    // stand (the letter case of E does not matter to the conversion).
    bool plain = !raw.empty() && raw[0] != '.' &&
                 !(raw.size() >= 2 && raw[0] == '-' && raw[1] == '.') && !is_e(raw.back()) &&
                 !double_e;
    if (plain) {
        double value;
        error = parse_real(raw, value);
        line.remove_prefix(end);
        if (error != 0) return std::bit_cast<double>(~std::uint64_t{0});
        return value;
    }

    // Repairs: .5 is 0.5, -.5 is -0.5, 2E is 2E0.
    std::string token;
    token.reserve(raw.size() + 2);
    if (!raw.empty() && raw[0] == '.') {
        token.push_back('0');
    } else if (raw.size() >= 2 && raw[0] == '-' && raw[1] == '.') {
        token.append("-0");
        raw.remove_prefix(1);
    }
    token.append(raw);
    if (!token.empty() && (token.back() == 'E' || token.back() == 'e')) token.push_back('0');
    line.remove_prefix(end);

    for (char& c : token)
        if (c == 'e') c = 'E';
    for (std::size_t p; (p = token.find("EE")) != std::string::npos;) token.erase(p, 1);

    double value;
    error = parse_real(token, value);
    if (error != 0) return std::bit_cast<double>(~std::uint64_t{0});
    return value;
}

}  // namespace

int count_numbers_strict(std::string_view line, int most) {
    int count = 0;
    for (int error = 0; count < most; ++count) {
        next_number<false>(line, error, true);
        if (error != 0) break;
    }
    return count;
}

double take_number(std::string_view& line, int& error) { return next_number(line, error, false); }
double take_number_strict(std::string_view& line, int& error) {
    return next_number(line, error, true);
}

namespace {

double next_number_of_string(std::string& line, int& error, bool strict) {
    if (!strict && line.empty()) line.assign(1, '0');
    std::string_view rest(line);
    double value = next_number(rest, error, strict);
    line.erase(0, line.size() - rest.size());
    return value;
}

}  // namespace

double next_number(std::string& line, int& error) {
    return next_number_of_string(line, error, false);
}
double next_number_strict(std::string& line, int& error) {
    return next_number_of_string(line, error, true);
}

void report_invalid_number(const TextFile& file) {
    io::fail(dos::kInvalidNumber);
    io::check("reading " + file.name());
}

double convert_real(std::string_view text, const TextFile& file) {
    double value = 0;
    if (!text.empty() && parse_real(text, value) != 0) report_invalid_number(file);
    return value;
}

std::int32_t convert_integer(std::string_view text, const TextFile& file) {
    std::int32_t value = 0;
    if (!text.empty() && parse_integer(text, value) != 0) report_invalid_number(file);
    return value;
}

double read_real(TextFile& file) { return convert_real(file.view_token(), file); }

std::int32_t read_integer(TextFile& file) { return convert_integer(file.view_token(), file); }

NumberLine take_real_line(TextFile& file, double& value) {
    const std::string_view token = file.view_number_line();
    value = 0;
    if (token.empty()) return NumberLine::kMissing;
    return parse_real(token, value) == 0 ? NumberLine::kRead : NumberLine::kInvalid;
}

bool read_real_line(TextFile& file, double& value) {
    const NumberLine line = take_real_line(file, value);
    if (line == NumberLine::kInvalid) report_invalid_number(file);
    return line != NumberLine::kMissing;
}

double read_real_line(TextFile& file) {
    double value;
    read_real_line(file, value);
    return value;
}

std::int32_t read_integer_line(TextFile& file) {
    std::int32_t value = read_integer(file);
    file.skip_line();
    return value;
}

bool read_integer_line(TextFile& file, std::int32_t& value) {
    std::string_view token = file.view_token();
    value = convert_integer(token, file);
    file.skip_line();
    return !token.empty();
}
