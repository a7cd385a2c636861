// The earlier way of writing the real forms, kept for the tests to compare
// the fast writer with: whole numbers and values with at most 27 binary places
// turned into digits with integers, every other value by the standard
// library's correctly rounded conversion. Slow, and exact for finite values.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace reference_forms {

using U128 = unsigned __int128;

// A nonnegative value as decimal digits: value = 0.DIGITS × 10^point, the
// first digit nonzero (no digits for zero).
struct Decimal {
    char digits[400];
    int count = 0;
    int point = 0;
};

inline void strip_leading_zeros(Decimal& d) {
    int lead = 0;
    while (lead < d.count && d.digits[lead] == '0') ++lead;
    std::memmove(d.digits, d.digits + lead, static_cast<std::size_t>(d.count - lead));
    d.count -= lead;
    d.point -= lead;
    if (d.count == 0) d.point = 0;
}

inline int append_u64(char* out, std::uint64_t v, int min_width) {
    char tmp[48];  // 20 digits at most, or min_width (up to 27) with zeros
    int n = 0;
    do {
        tmp[n++] = static_cast<char>('0' + static_cast<int>(v % 10));
        v /= 10;
    } while (v != 0);
    while (n < min_width) tmp[n++] = '0';
    for (int i = 0; i < n; ++i) out[i] = tmp[n - 1 - i];
    return n;
}

// The digits of v, at least min_width of them (leading zeros); 128-bit
// division is slow, so a wide value is split once into 64-bit halves.
inline int append_u128(char* out, U128 v, int min_width) {
    if (v <= ~std::uint64_t{0}) return append_u64(out, static_cast<std::uint64_t>(v), min_width);
    constexpr std::uint64_t kTen19 = 10000000000000000000u;
    int n = append_u128(out, v / kTen19, min_width > 19 ? min_width - 19 : 1);
    return n + append_u64(out + n, static_cast<std::uint64_t>(v % kTen19), 19);
}

// A value with at most 27 binary places below the point and below 2^100 is
// turned into digits exactly with integers. Only such values can lie exactly
// halfway between two roundings at the precisions the suite writes (at most
// 18 significant digits or 18 decimals); every other value is rounded
// correctly by the standard library, whose ties never occur for it.
constexpr int kFracBits = 27;

inline bool exact_digits(double a, Decimal& d) {
    if (a < 0x1p64 && a == std::floor(a)) {  // a whole number: its digits alone
        d.count = append_u64(d.digits, static_cast<std::uint64_t>(a), 1);
        d.point = d.count;
        strip_leading_zeros(d);
        return true;
    }
    if (a >= 0x1p100) return false;
    double scaled = a * static_cast<double>(std::uint64_t{1} << kFracBits);  // exact
    if (scaled < 0x1p63 && static_cast<double>(static_cast<std::uint64_t>(scaled)) != scaled)
        return false;  // a fraction below 2^-27 remains
    auto n = static_cast<U128>(scaled);
    U128 whole = n >> kFracBits;
    U128 frac = n & ((U128(1) << kFracBits) - 1);
    U128 pow5 = 1;
    for (int i = 0; i < kFracBits; ++i) pow5 *= 5;
    d.count = append_u128(d.digits, whole, 1);
    d.point = d.count;
    d.count += append_u128(d.digits + d.count, frac * pow5, kFracBits);
    strip_leading_zeros(d);
    return true;
}

inline void library_digits(double a, std::chars_format format, int precision, Decimal& d) {
    char text[400];
    auto [end, ec] = std::to_chars(text, text + sizeof text - 1, a, format, precision);
    *end = 0;
    d.count = 0;
    int point = -1;
    const char* p = text;
    for (; *p && *p != 'e'; ++p) {
        if (*p == '.')
            point = d.count;
        else
            d.digits[d.count++] = *p;
    }
    if (point < 0) point = d.count;
    if (*p == 'e') {  // one digit before the point
        int exponent = 0;
        const char* digits = p + 1 + (p[1] == '+');
        std::from_chars(digits, end, exponent);
        point = 1 + exponent;
    }
    d.point = point;
    strip_leading_zeros(d);
}

// Keeps the first keep digits, rounding half up; pads with zeros to keep.
inline void round_to(Decimal& d, int keep) {
    if (keep < 0) {
        d.count = 0;
        d.point = 0;
        return;
    }
    if (keep < d.count) {
        bool up = d.digits[keep] >= '5';
        d.count = keep;
        if (up) {
            int i = keep - 1;
            while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
            if (i >= 0) {
                ++d.digits[i];
            } else {  // carry out of the leading digit
                std::memmove(d.digits + 1, d.digits, static_cast<std::size_t>(d.count));
                d.digits[0] = '1';
                ++d.count;
                ++d.point;
                if (keep > 0) --d.count;  // the kept digits stay keep in number
            }
        }
    }
    while (d.count < keep) d.digits[d.count++] = '0';
}

// The written form from the standard library's scientific digits of a
// nonzero value: d.ddd...e[+-]xx, already rounded to the digits wanted.
inline void append_library_scientific(std::string& out, double value, int digits,
                                      int exponent_digits) {
    char text[64];
    auto [end, ec] = std::to_chars(text, text + sizeof text, std::fabs(value),
                                   std::chars_format::scientific, digits - 1);
    const char* e = text;
    while (e < end && *e != 'e') ++e;
    bool negative = e + 1 < end && e[1] == '-';
    int exponent = 0;
    for (const char* p = e + 2; p < end; ++p) exponent = exponent * 10 + (*p - '0');
    if (negative) exponent = -exponent;
    out.push_back(std::signbit(value) ? '-' : ' ');
    out.append(text, static_cast<std::size_t>(e - text));
    if (digits == 1) out.push_back('.');
    out.push_back('E');
    out.push_back(exponent < 0 ? '-' : '+');
    char exp_text[16];
    int n = append_u128(exp_text, static_cast<unsigned>(std::abs(exponent)), exponent_digits);
    out.append(exp_text, static_cast<std::size_t>(n));
}

inline void append_scientific(std::string& out, double value, int digits, int exponent_digits) {
    double a = std::fabs(value);
    Decimal d;
    if (!exact_digits(a, d)) {
        if (digits <= 17 && std::isfinite(a))
            return append_library_scientific(out, value, digits, exponent_digits);
        library_digits(a, std::chars_format::scientific, digits - 1, d);
    }
    bool zero = d.count == 0 || a == 0;
    if (!zero) {
        round_to(d, digits);
    } else {
        d.count = 0;
        d.point = 1;
        round_to(d, digits);
    }
    int exponent = zero ? 0 : d.point - 1;

    out.push_back(std::signbit(value) ? '-' : ' ');
    out.push_back(d.digits[0]);
    out.push_back('.');
    out.append(d.digits + 1, static_cast<std::size_t>(digits - 1));
    out.push_back('E');
    out.push_back(exponent < 0 ? '-' : '+');
    char exp_text[16];
    int n = append_u128(exp_text, static_cast<unsigned>(std::abs(exponent)), exponent_digits);
    out.append(exp_text, static_cast<std::size_t>(n));
}

inline std::string format_scientific(double value, int digits, int exponent_digits) {
    std::string out;
    out.reserve(static_cast<std::size_t>(digits + exponent_digits + 5));
    append_scientific(out, value, digits, exponent_digits);
    return out;
}

inline std::string format_fixed(double value, int decimals) {
    double a = std::fabs(value);
    Decimal d;
    if (!exact_digits(a, d)) library_digits(a, std::chars_format::fixed, decimals, d);
    if (d.count > 0) round_to(d, d.point + decimals);
    std::string out;
    if (value < 0) out.push_back('-');
    if (d.count == 0 || d.point <= 0) {
        out.push_back('0');
    } else {
        out.append(d.digits, static_cast<std::size_t>(d.point));
    }
    if (decimals > 0) {
        out.push_back('.');
        for (int i = 0; i < decimals; ++i) {
            int index = d.point + i;
            out.push_back(d.count > 0 && index >= 0 && index < d.count ? d.digits[index] : '0');
        }
    }
    return out;
}

}  // namespace reference_forms
