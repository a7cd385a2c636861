// The 6-byte real: a 40-bit mantissa (leading bit implied) and an 8-bit
// exponent, about 12 significant digits, magnitude 0 or about 2.9E-39 to
// 1.7E38. Every value, and the result of every operation, is rounded to 40
// significant bits (the last bit half up); a value below the range becomes 0,
// and a double whose rounding would leave the double range the largest value
// of 40 bits.
// Sums, differences, products, quotients and square roots are worked out
// exactly on the integer mantissas and rounded once; the logarithm is rounded
// from the extended one, or from a 113-bit one where the extended one lies
// too close to a half to decide.
#pragma once

#include <cmath>

class Real6 {
public:
    static constexpr double kMinMagnitude = 0x1p-128;              // about 2.9E-39
    static constexpr double kMaxMagnitude = 0x1.fffffffffep126;    // about 1.7E38
    static constexpr double kLargestOnGrid = 0x1.fffffffffep1023;  // the largest double of 40 bits

    constexpr Real6() = default;
    Real6(double v) : v_(rounded(v)) {}  // NOLINT: converts like the old type did

    double value() const { return v_; }
    explicit operator double() const { return v_; }

    // Whether a value can be held at all (a larger magnitude overflows).
    static bool fits(double v) {
        return std::isfinite(v) && std::fabs(rounded(v)) <= kMaxMagnitude;
    }

    // Rounding of an exact (extended precision) value to the 6-byte grid.
    static double round(long double v);
    // The same for a double, in integer arithmetic.
    static double rounded(double v);

    // a + b, a × b and a / b exactly, rounded once.
    static double rounded_sum(double a, double b);
    static double rounded_product(double a, double b);
    static double rounded_quotient(double a, double b);

    friend Real6 operator+(Real6 a, Real6 b) { return held(rounded_sum(a.v_, b.v_)); }
    friend Real6 operator-(Real6 a, Real6 b) { return held(rounded_sum(a.v_, -b.v_)); }
    friend Real6 operator*(Real6 a, Real6 b) { return held(rounded_product(a.v_, b.v_)); }
    friend Real6 operator/(Real6 a, Real6 b) { return held(rounded_quotient(a.v_, b.v_)); }
    Real6 operator-() const { return held(-v_); }  // every held value has its negative
    Real6& operator+=(Real6 b) { return *this = *this + b; }
    Real6& operator-=(Real6 b) { return *this = *this - b; }
    Real6& operator*=(Real6 b) { return *this = *this * b; }
    Real6& operator/=(Real6 b) { return *this = *this / b; }

    friend bool operator==(Real6 a, Real6 b) { return a.v_ == b.v_; }
    friend auto operator<=>(Real6 a, Real6 b) { return a.v_ <=> b.v_; }

    static Real6 from_exact(long double v) {
        Real6 r;
        r.v_ = round(v);
        return r;
    }

private:
    friend Real6 sqrt(Real6 x);
    friend Real6 ln(Real6 x);
    static Real6 held(double rounded_value) {
        Real6 r;
        r.v_ = rounded_value;
        return r;
    }

    double v_ = 0;
};

Real6 sqrt(Real6 x);
Real6 ln(Real6 x);
// ln(x) / 2.30258509299, in 6-byte reals. x must be positive.
Real6 decimal_log(Real6 x);
