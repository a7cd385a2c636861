#include "dat2svg/frame.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/realfmt.h"

namespace {

// The margin added to each end of a data range, as a part of the range.
constexpr double kRangeMargin = 0.04;
// The largest finite value: an axis end that its margin would carry past it
// stays there.
constexpr double kLargest = std::numeric_limits<double>::max();
// The smallest span an axis is given: below it the pixel scale (up to 20000
// pixels across the span) would overflow and its ticks would be subnormal.
constexpr double kSmallestSpan = 1e-300;
// The plot area keeps at least this part of the picture's width for the
// data: a legend that would leave less is left out, a tick label column that
// would take more is cut to it.
constexpr double kLeastPlotWidth = 0.45;
constexpr double kMostLeftMargin = 0.4;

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

// A logarithmic axis (of the logarithms of the values) from decade to decade.
Axis decades(const Range& r) {
    Axis a;
    a.log = true;
    a.step = 1;
    if (r.empty()) return a;  // 1 to 10
    a.lo = std::floor(r.lo);
    a.hi = std::max(std::ceil(r.hi), a.lo + 1);
    return a;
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
// A logarithmic axis keeps whole decades.
double axis_step(Axis axis, double target) {
    axis.step = nice_step(half_span(axis.lo, axis.hi), target / 2);
    if (axis.log) return std::max(1.0, std::round(axis.step));
    for (int i = 0; i < 3 && ticks(axis).size() < 2; ++i) axis.step = finer_step(axis.step);
    return axis.step;
}

// Tick labels in the shared-exponent form: for values from a million up, and
// below a thousandth.
bool scientific(const Axis& a) {
    double m = std::max(std::fabs(a.lo), std::fabs(a.hi));
    return !a.log && (m >= 1e6 || m < 1e-3);
}

double widest(const std::vector<std::string>& texts, double font) {
    std::size_t chars = 0;
    for (const std::string& t : texts) chars = std::max(chars, utf8_characters(t));
    return text_width(chars, font);
}

// Places the legend right of the plot area, taking its room from the right
// end of the area; leaves it out when the area would become too narrow or
// not even two rows fit.
LegendPlace place_legend(Frame& f, const LegendNeeds& needs) {
    LegendPlace l;
    if (needs.entries == 0) return l;
    const Sizes& s = f.sizes;
    l.row = s.legend_row();
    std::size_t name_chars = std::min(needs.name_chars, kLegendNameChars);
    l.column_width = s.scale * 62 + text_width(name_chars, s.label_font());
    double room = f.bottom - f.top - 8 * s.scale;
    std::size_t rows = room > 0 ? static_cast<std::size_t>(room / l.row) : 0;
    double least = kLeastPlotWidth * f.width;
    double one_column = f.right - f.left - l.column_width;
    if (rows < 2 || one_column < least) return l;
    l.columns = needs.entries > rows && one_column - l.column_width >= least ? 2 : 1;
    l.rows = std::min(rows, (needs.entries + l.columns - 1) / l.columns);
    std::size_t capacity = l.rows * l.columns;
    l.shown_entries = needs.entries <= capacity ? needs.entries : capacity - 1;
    l.shown = true;
    f.right = std::round(f.right - static_cast<double>(l.columns) * l.column_width) + 0.5;
    l.x = f.right + 16 * s.scale;
    l.y = f.top + 8 * s.scale;
    return l;
}

}  // namespace

Sizes picture_sizes(int width, int height) {
    Sizes s;
    s.scale = std::clamp(std::min(width / 800.0, height / 600.0), 1.0, 3.0);
    return s;
}

std::size_t utf8_characters(std::string_view text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

std::string shortened(std::string_view text, std::size_t chars) {
    if (utf8_characters(text) <= chars) return std::string(text);
    std::size_t kept = 0, end = 0;
    for (; end < text.size(); ++end)  // to the start of character number chars
        if ((text[end] & 0xC0) != 0x80 && ++kept == chars) break;
    return std::string(text.substr(0, end)) + "…";
}

double text_width(std::size_t chars, double font_size) {
    return static_cast<double>(chars) * 0.6 * font_size;
}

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
    f.sizes = picture_sizes(layout.width, layout.height);
    const Sizes& s = f.sizes;
    const Axis x_axis = layout.log_x ? decades(x) : padded(x);
    const Axis y_axis = layout.log_y ? decades(y) : padded(y);
    // On the middle of pixels, so that the frame's lines of one pixel are sharp.
    f.top = std::round(s.margin() + s.title_line() * layout.title_lines) + 0.5;
    double below = s.margin();
    if (layout.scales) {
        below = s.tick_length() + 1.9 * s.tick_font();
        if (scientific(x_axis)) below += 1.3 * s.tick_font();  // the shared exponent's row
    }
    f.bottom = std::round(layout.height - below) + 0.5;
    if (f.bottom - f.top < 0.25 * layout.height)  // titles of a small picture
        f.top = std::round(f.bottom - 0.25 * layout.height) + 0.5;
    // The left margin fits the y tick labels, which depend on the height of
    // the area; the legend takes its room at the right.
    f.x = x_axis;
    f.y = y_axis;
    f.y.step = axis_step(f.y, (f.bottom - f.top) / 60);
    double label_column = layout.scales ? s.tick_length() + 4 * s.scale +
                                              widest(tick_labels(f.y).texts, s.tick_font())
                                        : 0;
    f.left = std::round(std::min(s.margin() + label_column, kMostLeftMargin * layout.width)) + 0.5;
    f.right = std::round(layout.width - s.margin()) + 0.5;
    f.legend = place_legend(f, layout.legend);
    if (layout.equal_scale) {
        // The area shrinks about its middle to the axis that needs more
        // units per pixel, so that the data fill it at one scale.
        double w = f.right - f.left, h = f.bottom - f.top;
        double half_units_per_pixel =
            std::max(half_span(f.x.lo, f.x.hi) / w, half_span(f.y.lo, f.y.hi) / h);
        double cut_x = std::floor((w - half_span(f.x.lo, f.x.hi) / half_units_per_pixel) / 2),
               cut_y = std::floor((h - half_span(f.y.lo, f.y.hi) / half_units_per_pixel) / 2);
        f.left += cut_x;
        f.right -= cut_x;
        f.top += cut_y;
        f.bottom -= cut_y;
        f.legend.x -= cut_x;
        f.legend.y += cut_y;
        f.y.step = axis_step(f.y, (f.bottom - f.top) / 60);
    }
    f.x.step = axis_step(f.x, (f.right - f.left) / 90);
    f.x_scale = (f.right - f.left) / half_span(f.x.lo, f.x.hi);
    f.y_scale = (f.bottom - f.top) / half_span(f.y.lo, f.y.hi);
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

std::string power_of_ten(int exponent) {
    static constexpr const char* kSuperscript[] = {"⁰", "¹", "²", "³", "⁴",
                                                   "⁵", "⁶", "⁷", "⁸", "⁹"};
    std::string text = "10";
    if (exponent < 0) text += "⁻";
    for (char digit : format_integer(std::abs(exponent)))
        text += kSuperscript[static_cast<std::size_t>(digit - '0')];
    return text;
}

TickLabels tick_labels(const Axis& axis) {
    TickLabels labels;
    labels.at = ticks(axis);
    int step_exponent = static_cast<int>(std::floor(std::log10(axis.step) + 1e-9));
    if (axis.log) {
        for (double v : labels.at) labels.texts.push_back(power_of_ten(static_cast<int>(v)));
    } else if (scientific(axis)) {
        double largest = 0;
        for (double v : labels.at) largest = std::max(largest, std::fabs(v));
        int exponent = largest > 0 ? static_cast<int>(std::floor(std::log10(largest) + 1e-9)) : 0;
        double power = std::pow(10.0, exponent);
        int decimals = std::max(0, exponent - step_exponent);
        for (double v : labels.at) labels.texts.push_back(format_fixed(v / power, decimals));
        labels.exponent_text = "×" + power_of_ten(exponent);
    } else {
        for (double v : labels.at)
            labels.texts.push_back(format_fixed(v, std::max(0, -step_exponent)));
    }
    return labels;
}
