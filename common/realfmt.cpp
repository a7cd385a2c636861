#include "common/realfmt.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

// A finite double is m × 2^e with an integer m below 2^53. Its decimal digits
// come from v × 10^s for the s that leaves the digits wanted before the point:
// that product is formed with a 128-bit binary mantissa of 10^s and 192-bit
// integer arithmetic, and the first binary digit after the point decides the
// rounding (half up on the exact value). 10^s is held exactly for 0 <= s <= 55;
// for other s its mantissa is cut, and the product is then known to within
// less than 2^64 units of its last bit: when that uncertainty could reach the
// rounding bit, the digits come from the complete decimal expansion instead
// (whole numbers from 2^64 up whose dropped digits are zeros, or a 5 and
// zeros, and about one other value in 2^62).

namespace {

using U64 = std::uint64_t;
using U128 = unsigned __int128;

// ---- Powers of ten --------------------------------------------------------

// 10^s = (hi·2^64 + lo) × 2^exp2 + a rest below one unit of lo; hi has its top
// bit set; exact when there is no rest.
struct Power {
    U64 hi = 0;
    U64 lo = 0;
    int exp2 = 0;
    bool exact = false;
};

constexpr int kMinPower = -345;
constexpr int kMaxPower = 345;

// Unsigned integer of 32 limbs (least significant first), enough for 5^345
// and for 2^960, from which the table is made.
struct Wide {
    std::array<std::uint32_t, 32> limb{};

    constexpr int bit_length() const {
        for (int i = 31; i >= 0; --i)
            if (limb[i] != 0) return i * 32 + std::bit_width(limb[i]);
        return 0;
    }
    constexpr bool bit(int i) const { return (limb[i / 32] >> (i % 32)) & 1; }
    constexpr void multiply(std::uint32_t f) {
        U64 carry = 0;
        for (auto& l : limb) {
            U64 p = U64{l} * f + carry;
            l = static_cast<std::uint32_t>(p);
            carry = p >> 32;
        }
    }
    constexpr void divide(std::uint32_t f) {
        U64 rest = 0;
        for (int i = 31; i >= 0; --i) {
            U64 cur = (rest << 32) | limb[i];
            limb[i] = static_cast<std::uint32_t>(cur / f);
            rest = cur % f;
        }
    }
    // The 128 bits from bit `low` up; whether any bit below low is set.
    constexpr U128 bits_from(int low, bool& rest) const {
        U128 r = 0;
        for (int i = low + 127; i >= low; --i) r = (r << 1) | (i >= 0 && bit(i) ? 1 : 0);
        rest = false;
        for (int i = 0; i < low; ++i) rest = rest || bit(i);
        return r;
    }
};

constexpr Power make_power(const Wide& w, int extra_exp2) {
    int length = w.bit_length();
    bool rest = false;
    U128 top = w.bits_from(length - 128, rest);
    Power p;
    p.hi = static_cast<U64>(top >> 64);
    p.lo = static_cast<U64>(top);
    p.exp2 = length - 128 + extra_exp2;
    p.exact = !rest;
    return p;
}

constexpr std::array<Power, kMaxPower - kMinPower + 1> make_powers() {
    std::array<Power, kMaxPower - kMinPower + 1> table{};
    // 10^s = 5^s × 2^s.
    Wide five;
    five.limb[0] = 1;
    for (int s = 0; s <= kMaxPower; ++s) {
        table[static_cast<std::size_t>(s - kMinPower)] = make_power(five, s);
        five.multiply(5);
    }
    // 10^-u = (2^960 / 5^u) × 2^(-960 - u); dividing the floor by 5 again
    // gives the floor of the next quotient.
    Wide reciprocal;
    reciprocal.limb[30] = 1;  // 2^960
    for (int u = 1; u <= -kMinPower; ++u) {
        reciprocal.divide(5);
        Power p = make_power(reciprocal, -960 - u);
        p.exact = false;
        table[static_cast<std::size_t>(-u - kMinPower)] = p;
    }
    return table;
}

constexpr auto kPowers = make_powers();

constexpr std::array<U64, 20> make_small_powers() {
    std::array<U64, 20> t{};
    t[0] = 1;
    for (std::size_t i = 1; i < t.size(); ++i) t[i] = t[i - 1] * 10;
    return t;
}
constexpr auto kPow10 = make_small_powers();

// ---- Writing digits -------------------------------------------------------

constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Exactly count digits of v (leading zeros), ending at end.
inline void write_digits_backward(char* end, U64 v, int count) {
    while (count >= 8) {  // eight digits at a time in 32-bit steps
        U64 q = v / 100000000;
        auto r = static_cast<std::uint32_t>(v - q * 100000000);
        v = q;
        std::uint32_t a = r / 10000, b = r % 10000;
        std::memcpy(end - 2, kPairs + 2 * (b % 100), 2);
        std::memcpy(end - 4, kPairs + 2 * (b / 100), 2);
        std::memcpy(end - 6, kPairs + 2 * (a % 100), 2);
        std::memcpy(end - 8, kPairs + 2 * (a / 100), 2);
        end -= 8;
        count -= 8;
    }
    auto w = static_cast<std::uint32_t>(v);
    while (count >= 2) {
        std::memcpy(end - 2, kPairs + 2 * (w % 100), 2);
        w /= 100;
        end -= 2;
        count -= 2;
    }
    if (count == 1) end[-1] = static_cast<char>('0' + w);
}

inline int digit_count(U64 v) {
    int guess = (static_cast<int>(std::bit_width(v | 1)) * 1233) >> 12;  // the digits, or one more
    return guess + 1 - ((v | 1) < kPow10[static_cast<std::size_t>(guess)] ? 1 : 0);
}

inline char* write_u64(char* out, U64 v) {
    int n = digit_count(v);
    write_digits_backward(out + n, v, n);
    return out + n;
}

char* write_u128(char* out, U128 v) {
    if (v >> 64 == 0) return write_u64(out, static_cast<U64>(v));
    constexpr U64 kTen19 = 10000000000000000000u;
    out = write_u128(out, v / kTen19);
    write_digits_backward(out + 19, static_cast<U64>(v % kTen19), 19);
    return out + 19;
}

char* write_exponent(char* out, int exponent, int exponent_digits) {
    *out++ = 'E';
    *out++ = exponent < 0 ? '-' : '+';
    auto magnitude = static_cast<U64>(exponent < 0 ? -exponent : exponent);
    int n = digit_count(magnitude);
    if (n < exponent_digits) n = exponent_digits;
    write_digits_backward(out + n, magnitude, n);
    return out + n;
}

char* write_special(char* out, U64 bits) {
    bool nan = (bits & ((U64{1} << 52) - 1)) != 0;
    std::memcpy(out, nan ? "NAN" : "INF", 3);
    return out + 3;
}

// ---- The binary value -----------------------------------------------------

struct Binary {
    U64 m;  // below 2^53
    int e;
};

inline Binary unpack(U64 bits) {  // of a finite nonzero magnitude
    int field = static_cast<int>((bits >> 52) & 0x7ff);
    U64 fraction = bits & ((U64{1} << 52) - 1);
    if (field == 0) return {fraction, -1074};
    return {fraction | (U64{1} << 52), field - 1075};
}

// ---- The complete decimal expansion (the rare and the long cases) ---------

// A nonnegative value as decimal digits: value = 0.DIGITS × 10^point, the
// first digit nonzero (no digits for zero); digits past count are zeros.
struct Decimal {
    char digits[800];
    int count = 0;
    int point = 0;
};

// Every digit of m × 2^e: an integer, or m × 5^-e shifted -e places.
void complete_expansion(Binary b, Decimal& d) {
    std::uint32_t limb[90] = {};  // m × 5^1074 has below 2,560 bits
    int used = 2;
    limb[0] = static_cast<std::uint32_t>(b.m);
    limb[1] = static_cast<std::uint32_t>(b.m >> 32);
    auto multiply = [&](std::uint32_t f) {
        U64 carry = 0;
        for (int i = 0; i < used; ++i) {
            U64 p = U64{limb[i]} * f + carry;
            limb[i] = static_cast<std::uint32_t>(p);
            carry = p >> 32;
        }
        if (carry != 0) limb[used++] = static_cast<std::uint32_t>(carry);
    };
    int places = 0;
    if (b.e >= 0) {
        for (int i = 0; i < b.e; ++i) multiply(2);
    } else {
        places = -b.e;
        int left = places;
        for (; left >= 13; left -= 13) multiply(1220703125);  // 5^13
        std::uint32_t rest = 1;
        for (; left > 0; --left) rest *= 5;
        multiply(rest);
    }
    // Nine digits at a time, from the lowest.
    char reversed[820];
    int n = 0;
    while (used > 0) {
        U64 r = 0;
        for (int i = used - 1; i >= 0; --i) {
            U64 cur = (r << 32) | limb[i];
            limb[i] = static_cast<std::uint32_t>(cur / 1000000000);
            r = cur % 1000000000;
        }
        while (used > 0 && limb[used - 1] == 0) --used;
        for (int k = 0; k < 9; ++k, r /= 10) reversed[n++] = static_cast<char>('0' + r % 10);
    }
    while (n > 0 && reversed[n - 1] == '0') --n;
    for (int i = 0; i < n; ++i) d.digits[i] = reversed[n - 1 - i];
    d.count = n;
    d.point = n - places;
    if (n == 0) d.point = 0;
}

// Keeps the first keep digits, rounding half up.
void round_to(Decimal& d, int keep) {
    if (keep < 0) {
        d.count = 0;
        d.point = 0;
        return;
    }
    if (keep >= d.count) return;
    bool up = d.digits[keep] >= '5';
    d.count = keep;
    if (!up) return;
    int i = keep - 1;
    while (i >= 0 && d.digits[i] == '9') --i;
    if (i >= 0) {
        ++d.digits[i];
        d.count = i + 1;  // the nines became zeros
    } else {              // every kept digit was 9 (or none was kept): 1 in the place above
        d.digits[0] = '1';
        d.count = 1;
        ++d.point;
    }
}

inline char digit_at(const Decimal& d, int index) {
    return index >= 0 && index < d.count ? d.digits[index] : '0';
}

// ---- Scientific form ------------------------------------------------------

// The digits digits (at most 18) of the nonzero magnitude with bits `bits`
// rounded, and the decimal exponent of the first; false when the product
// with a cut power does not settle them.
inline bool scientific_digits(U64 bits, int digits, U64& n, int& exponent) {
    Binary b = unpack(bits);
    int lead = std::countl_zero(b.m);
    U64 mn = b.m << lead;  // top bit set: v = mn × 2^en, in [2^(en+63), 2^(en+64))
    int en = b.e - lead;
    int k = ((en + 63) * 78913) >> 18;  // floor(log10(2^(en+63))): v is in [10^k, 10^(k+2))
    int s = digits - 1 - k;
    if (s < 0 && en <= 0 && (b.e >= 0 || (b.e > -64 && (b.m & ((U64{1} << -b.e) - 1)) == 0))) {
        // A whole number below 2^64 with more digits than kept.
        U64 whole = b.e >= 0 ? b.m << b.e : b.m >> -b.e;
        int length = digit_count(whole);
        U64 p = kPow10[static_cast<std::size_t>(length - digits)];
        n = whole / p + (whole % p >= p / 2 ? 1 : 0);
        exponent = length - 1;
    } else {
        const Power& p = kPowers[static_cast<std::size_t>(s - kMinPower)];
        U128 low = static_cast<U128>(mn) * p.lo;
        U128 high = static_cast<U128>(mn) * p.hi;
        U128 middle = (low >> 64) + static_cast<U64>(high);
        // Z = mn × power, 192 bits; the value times 10^s is Z / 2^shift with
        // shift in [127, 191]; top is Z / 2^64.
        U128 top = ((high >> 64) + (middle >> 64)) << 64 | static_cast<U64>(middle);
        int t = -(en + p.exp2) - 64;
        if (!p.exact) {
            U128 below_half = (U128{1} << (t - 1)) - 1;
            if ((top & below_half) == below_half) return false;
        }
        U64 q = static_cast<U64>(top >> t);
        bool up = ((top >> (t - 1)) & 1) != 0;
        if (q >= kPow10[static_cast<std::size_t>(digits)]) {  // one digit more than kept
            up = q % 10 >= 5;
            q /= 10;
            ++k;
        }
        n = q + (up ? 1 : 0);
        exponent = k;
    }
    if (n == kPow10[static_cast<std::size_t>(digits)]) {  // the carry ran out of the first digit
        n = kPow10[static_cast<std::size_t>(digits - 1)];
        ++exponent;
    }
    return true;
}

// The mantissa d.ddd of n (digits digits) at out.
inline char* write_mantissa(char* out, U64 n, int digits) {
    write_digits_backward(out + 1 + digits, n, digits);
    out[0] = out[1];
    out[1] = '.';
    return out + 1 + digits;
}

}  // namespace

char* write_scientific(char* out, double value, int digits, int exponent_digits) {
    U64 bits = std::bit_cast<U64>(value);
    *out++ = (bits >> 63) != 0 ? '-' : ' ';
    bits &= ~(U64{1} << 63);
    if (bits >= U64{0x7ff} << 52) return write_special(out, bits);
    if (bits == 0) {
        *out++ = '0';
        *out++ = '.';
        std::memset(out, '0', static_cast<std::size_t>(digits - 1));
        return write_exponent(out + digits - 1, 0, exponent_digits);
    }
    U64 n;
    int exponent;
    if (digits <= 18 && scientific_digits(bits, digits, n, exponent)) {
        out = write_mantissa(out, n, digits);
        return write_exponent(out, exponent, exponent_digits);
    }
    Decimal d;
    complete_expansion(unpack(bits), d);
    round_to(d, digits);
    *out++ = d.digits[0];
    *out++ = '.';
    for (int i = 1; i < digits; ++i) *out++ = digit_at(d, i);
    return write_exponent(out, d.point - 1, exponent_digits);
}

std::string format_scientific(double value, int digits, int exponent_digits) {
    char text[64];
    if (scientific_length_max(digits, exponent_digits) <= static_cast<int>(sizeof text))
        return std::string(text, write_scientific(text, value, digits, exponent_digits));
    std::string out(static_cast<std::size_t>(scientific_length_max(digits, exponent_digits)), '\0');
    out.resize(static_cast<std::size_t>(
        write_scientific(out.data(), value, digits, exponent_digits) - out.data()));
    return out;
}

// ---- Fixed-point form -----------------------------------------------------

char* write_fixed(char* out, double value, int decimals) {
    U64 bits = std::bit_cast<U64>(value);
    if (value < 0) *out++ = '-';
    bits &= ~(U64{1} << 63);
    if (bits >= U64{0x7ff} << 52) return write_special(out, bits);
    U64 whole = 0;     // the integer digits
    U64 fraction = 0;  // the decimals, as an integer
    bool fast = decimals <= 19;
    if (bits != 0 && fast) {
        Binary b = unpack(bits);
        if (b.e >= 0) {  // a whole number
            if (b.e > 75) {
                fast = false;
            } else if (b.e > 11) {
                out = write_u128(out, static_cast<U128>(b.m) << b.e);
                if (decimals > 0) {
                    *out++ = '.';
                    std::memset(out, '0', static_cast<std::size_t>(decimals));
                    out += decimals;
                }
                return out;
            } else {
                whole = b.m << b.e;
            }
        } else {
            // fraction bits f / 2^t; f × 10^decimals stays below 2^117.
            int t = -b.e;
            whole = t < 64 ? b.m >> t : 0;
            U64 f = t < 64 ? b.m & ((U64{1} << t) - 1) : b.m;
            U128 scaled = static_cast<U128>(f) * kPow10[static_cast<std::size_t>(decimals)];
            fraction = t < 128 ? static_cast<U64>(scaled >> t) : 0;
            if (t <= 128 && ((scaled >> (t - 1)) & 1) != 0) ++fraction;
            if (fraction == kPow10[static_cast<std::size_t>(decimals)]) {
                fraction = 0;
                ++whole;
            }
        }
    }
    if (fast) {
        out = write_u64(out, whole);
        if (decimals > 0) {
            *out++ = '.';
            write_digits_backward(out + decimals, fraction, decimals);
            out += decimals;
        }
        return out;
    }
    Decimal d;
    if (bits != 0) complete_expansion(unpack(bits), d);
    if (d.count > 0) round_to(d, d.point + decimals);
    if (d.count == 0 || d.point <= 0) {
        *out++ = '0';
    } else {
        for (int i = 0; i < d.point; ++i) *out++ = digit_at(d, i);
    }
    if (decimals > 0) {
        *out++ = '.';
        for (int i = 0; i < decimals; ++i) *out++ = digit_at(d, d.point + i);
    }
    return out;
}

std::string format_fixed(double value, int decimals) {
    char text[400];
    if (fixed_length_max(decimals) <= static_cast<int>(sizeof text))
        return std::string(text, write_fixed(text, value, decimals));
    std::string out(static_cast<std::size_t>(fixed_length_max(decimals)), '\0');
    out.resize(static_cast<std::size_t>(write_fixed(out.data(), value, decimals) - out.data()));
    return out;
}

char* align_right(char* start, char* end, int width) {
    const std::ptrdiff_t length = end - start;
    if (length >= width) return end;
    const std::size_t pad = static_cast<std::size_t>(width - length);
    std::memmove(start + pad, start, static_cast<std::size_t>(length));
    std::memset(start, ' ', pad);
    return start + width;
}

std::string right_align(std::string text, int width) {
    const std::size_t length = text.size();
    if (static_cast<int>(length) >= width) return text;
    text.resize(static_cast<std::size_t>(width));
    align_right(text.data(), text.data() + length, width);
    return text;
}

char* write_shortest(char* out, double value) {
    if (std::isnan(value)) return std::copy_n("nan", 3, out);
    return std::to_chars(out, out + kShortestLength, value).ptr;
}
