#include "dat2svg/frame.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "realfmt.h"

namespace {

// Space around the plot area, in pixels.
constexpr double kLeftMargin = 64, kRightMargin = 18, kBottomMargin = 36;
constexpr double kLegendWidth = 150;
// The margin added to each end of a data range, as a part of the range.
constexpr double kRangeMargin = 0.04;

// The largest finite value: an axis end that its margin would carry past it
// stays there.
constexpr double kLargest = std::numeric_limits<double>::max();
// The smallest span an axis is given: below it the pixel scale (up to 20000
// pixels across the span) would overflow and its ticks would be subnormal.
constexpr double kSmallestSpan = 1e-300;

double finite_end(double v) { return std::clamp(v, -kLargest, kLargest); }

// Half the distance of the axis ends: the whole distance of values near the
// ends of the double range is infinite, half of it never is.
double half_span(double lo, double hi) { return hi * 0.5 - lo * 0.5; }

Axis padded(const Range& r) {
    Axis a;
    if (r.empty()) return a;  // nothing to draw: 0 to 1
    double half = half_span(r.lo, r.hi), middle = r.lo * 0.5 + r.hi * 0.5;
    double magnitude = std::max(std::fabs(r.lo), std::fabs(r.hi));
    if (half <= 0.5e-12 * magnitude || 2 * half < kSmallestSpan) {
        // A single value (or values too close to tell apart) in the middle.
        double d = std::max(magnitude != 0 ? magnitude * 0.1 : 1.0, kSmallestSpan);
        a.lo = finite_end(middle - d);
        a.hi = finite_end(middle + d);
    } else {
        a.lo = finite_end(r.lo - kRangeMargin * 2 * half);
        a.hi = finite_end(r.hi + kRangeMargin * 2 * half);
    }
    return a;
}

// Widens the axis about its middle to twice the given half span.
void widen(Axis& a, double half) {
    double middle = a.lo * 0.5 + a.hi * 0.5;
    a.lo = finite_end(middle - half);
    a.hi = finite_end(middle + half);
}

// The next smaller step of 1, 2 or 5 times a power of ten.
double finer_step(double step) {
    double power = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    double mantissa = step / power;  // 1, 2 or 5
    return mantissa > 3 ? 2 * power : mantissa > 1.5 ? power : power / 2;
}

// The step for at most target parts of the axis, made finer while fewer than
// two of its multiples fall on the axis: a single tick value shows no scale.
// The first step is less than 2.5 spans; three finer steps divide it by 10,
// leaving less than a quarter of the span, which always holds two multiples.
double axis_step(Axis axis, double target) {
    axis.step = nice_step(half_span(axis.lo, axis.hi), target / 2);
    for (int i = 0; i < 3 && ticks(axis).size() < 2; ++i) axis.step = finer_step(axis.step);
    return axis.step;
}

}  // namespace

double nice_step(double span, double target) {
    double raw = span / std::max(target, 1.0);
    double power = std::pow(10.0, std::floor(std::log10(raw)));
    double m = raw / power;
    double nice = m <= 1.0000001 ? 1 : m <= 2.0000001 ? 2 : m <= 5.0000001 ? 5 : 10;
    return nice * power;
}

Frame make_frame(const Range& x, const Range& y, const FrameLayout& layout) {
    Frame f;
    f.width = layout.width;
    f.height = layout.height;
    // On the middle of pixels, so that the frame's lines of one pixel are sharp.
    f.left = kLeftMargin + 0.5;
    f.right = layout.width - kRightMargin - (layout.legend ? kLegendWidth : 0) + 0.5;
    f.top = kTopMargin + kTitleLineHeight * layout.title_lines + 0.5;
    f.bottom = layout.height - kBottomMargin + 0.5;
    f.x = padded(x);
    f.y = padded(y);
    double w = f.right - f.left, h = f.bottom - f.top;
    if (layout.equal_scale) {
        double half_units_per_pixel =
            std::max(half_span(f.x.lo, f.x.hi) / w, half_span(f.y.lo, f.y.hi) / h);
        widen(f.x, half_units_per_pixel * w);
        widen(f.y, half_units_per_pixel * h);
    }
    f.x.step = axis_step(f.x, w / 90);
    f.y.step = axis_step(f.y, h / 60);
    f.x_scale = w / half_span(f.x.lo, f.x.hi);
    f.y_scale = h / half_span(f.y.lo, f.y.hi);
    return f;
}

std::vector<double> ticks(const Axis& axis) {
    std::vector<double> values;
    double first = std::ceil(axis.lo / axis.step - 1e-9),
           last = std::floor(axis.hi / axis.step + 1e-9);
    for (double k = first; k <= last && values.size() < 200; ++k)
        values.push_back(k == 0 ? 0.0 : k * axis.step);
    return values;
}

std::string tick_text(double value, double step) {
    int step_exponent = static_cast<int>(std::floor(std::log10(step) + 1e-9));
    double magnitude = std::fabs(value);
    if (value == 0) return "0";
    if (magnitude >= 1e7 || step < 1e-4) {
        int digits = static_cast<int>(std::floor(std::log10(magnitude) + 1e-9)) - step_exponent + 1;
        std::string text = format_scientific(value, std::clamp(digits, 1, 15), 1);
        if (text[0] == ' ') text.erase(0, 1);
        if (std::size_t point = text.find(".E"); point != std::string::npos) text.erase(point, 1);
        return text;
    }
    return format_fixed(value, std::max(0, -step_exponent));
}
