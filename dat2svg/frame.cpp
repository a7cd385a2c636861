#include "frame.h"

#include <algorithm>
#include <cmath>

#include "realfmt.h"

namespace {

// Space around the plot area, in pixels.
constexpr double kLeftMargin = 64, kRightMargin = 18, kBottomMargin = 36;
constexpr double kLegendWidth = 150;
// The margin added to each end of a data range, as a part of the range.
constexpr double kRangeMargin = 0.04;

Axis padded(const Range& r) {
    Axis a;
    if (r.empty()) return a;  // nothing to draw: 0 to 1
    double span = r.hi - r.lo;
    if (span <= 1e-12 * std::max(std::fabs(r.lo), std::fabs(r.hi))) {
        double d = r.lo != 0 ? std::fabs(r.lo) * 0.1 : 1.0;  // a single value in the middle
        a.lo = r.lo - d;
        a.hi = r.hi + d;
    } else {
        a.lo = r.lo - kRangeMargin * span;
        a.hi = r.hi + kRangeMargin * span;
    }
    return a;
}

// Widens the axis about its middle to the given span.
void widen(Axis& a, double span) {
    double middle = (a.lo + a.hi) / 2;
    a.lo = middle - span / 2;
    a.hi = middle + span / 2;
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
    axis.step = nice_step(axis.hi - axis.lo, target);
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
        double units_per_pixel = std::max((f.x.hi - f.x.lo) / w, (f.y.hi - f.y.lo) / h);
        widen(f.x, units_per_pixel * w);
        widen(f.y, units_per_pixel * h);
    }
    f.x.step = axis_step(f.x, w / 90);
    f.y.step = axis_step(f.y, h / 60);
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
