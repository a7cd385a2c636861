// The frame of a plot: the data ranges with a small margin, the plot area in
// the picture with margins that fit its tick labels and its legend, the
// mapping from data to pixels, and the ticks: at 1-2-5 steps in one number
// form per axis, or at the decades of a logarithmic axis.
#pragma once

#include <limits>
#include <string>
#include <string_view>
#include <vector>

// The smallest and the largest of the finite values added.
struct Range {
    double lo = std::numeric_limits<double>::infinity();
    double hi = -std::numeric_limits<double>::infinity();
    void add(double v) {
        if (v < lo) lo = v;
        if (v > hi) hi = v;
    }
    bool empty() const { return lo > hi; }
};

// The values shown along one axis and the distance between its ticks. A
// logarithmic axis holds the decimal logarithms of the values.
struct Axis {
    double lo = 0, hi = 1;
    double step = 0.1;
    bool log = false;
};

// The sizes of the picture's texts and lines: those of an 800x600 picture,
// grown with a larger one.
struct Sizes {
    double scale = 1;
    double tick_font() const { return 11 * scale; }
    double label_font() const { return 12 * scale; }
    double title_font() const { return 16 * scale; }
    double subtitle_font() const { return 13 * scale; }
    double line_width() const { return 1.5 * scale; }
    double legend_row() const { return 18 * scale; }
    double dash_unit() const { return 3 * scale; }
    double margin() const { return 14 * scale; }
    double title_line() const { return 22 * scale; }
    double tick_length() const { return 5 * scale; }
};
Sizes picture_sizes(int width, int height);

// A generous guess of the width of a text of the given number of characters
// in a font of the given size, for lack of the fonts' measures.
double text_width(std::size_t characters, double font_size);

// The characters of UTF-8 text, and the text shortened to at most chars of
// them, ending in "…" when it was longer.
std::size_t utf8_characters(std::string_view text);
std::string shortened(std::string_view text, std::size_t chars);

// What the legend needs: its number of entries and the characters of its
// longest name.
struct LegendNeeds {
    std::size_t entries = 0;
    std::size_t name_chars = 0;
};

// Names longer than this end in an ellipsis.
constexpr std::size_t kLegendNameChars = 28;

struct FrameLayout {
    int width = 800, height = 600;  // the picture, in pixels
    bool equal_scale = false;       // one data unit is as long on both axes
    int title_lines = 0;            // 0, 1 or 2 lines of title above the plot
    LegendNeeds legend;             // no legend without entries
    bool log_x = false, log_y = false;
    bool scales = true;  // ticks and tick labels around the plot area
};

// Where the legend goes: columns of rows right of the plot area. When the
// entries do not fit, the last row says how many are left out.
struct LegendPlace {
    bool shown = false;
    double x = 0, y = 0, column_width = 0, row = 0;
    std::size_t columns = 0, rows = 0;
    std::size_t shown_entries = 0;  // the rest are "+ N more"
};

struct Frame {
    int width = 0, height = 0;
    double left = 0, top = 0, right = 0, bottom = 0;  // the plot area, in pixels
    Axis x, y;
    // Pixels per half unit: halves keep the differences of values near the
    // ends of the double range finite.
    double x_scale = 1, y_scale = 1;
    Sizes sizes;
    LegendPlace legend;

    double px(double data_x) const { return left + (data_x * 0.5 - x.lo * 0.5) * x_scale; }
    double py(double data_y) const { return bottom - (data_y * 0.5 - y.lo * 0.5) * y_scale; }
};

// The ranges are of the values on the axes: the logarithms of the values
// on a logarithmic axis.
Frame make_frame(const Range& x, const Range& y, const FrameLayout& layout);

// The smallest step of 1, 2 or 5 times a power of ten that divides span into
// at most target parts.
double nice_step(double span, double target);
// The multiples of the axis step between its ends.
std::vector<double> ticks(const Axis& axis);

// The tick labels of an axis, all in one form: fixed with the decimals that
// the step needs; or, for large or small values, the mantissas to one shared
// power of ten, which exponent_text gives ("×10⁷"); or on a logarithmic axis
// the powers of ten ("10³").
struct TickLabels {
    std::vector<double> at;  // the tick values
    std::vector<std::string> texts;
    std::string exponent_text;  // empty unless shared
};
TickLabels tick_labels(const Axis& axis);

// "10" with the exponent in superscript digits.
std::string power_of_ten(int exponent);
