// The frame of a plot: the data ranges with a small margin, the plot area in
// the picture, the mapping from data to pixels and the ticks at 1-2-5 steps.
#pragma once

#include <limits>
#include <string>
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

// The values shown along one axis and the distance between its ticks.
struct Axis {
    double lo = 0, hi = 1;
    double step = 0.1;
};

// The space above the plot area: a margin, and a line for each title line.
constexpr double kTopMargin = 14, kTitleLineHeight = 22;

struct FrameLayout {
    int width = 800, height = 600;  // the picture, in pixels
    bool equal_scale = false;       // one data unit is as long on both axes
    int title_lines = 0;            // 0, 1 or 2 lines of title above the plot
    bool legend = false;            // room for a legend right of the plot
};

struct Frame {
    int width = 0, height = 0;
    double left = 0, top = 0, right = 0, bottom = 0;  // the plot area, in pixels
    Axis x, y;
    // Pixels per half unit: halves keep the differences of values near the
    // ends of the double range finite.
    double x_scale = 1, y_scale = 1;

    double px(double data_x) const { return left + (data_x * 0.5 - x.lo * 0.5) * x_scale; }
    double py(double data_y) const { return bottom - (data_y * 0.5 - y.lo * 0.5) * y_scale; }
};

Frame make_frame(const Range& x, const Range& y, const FrameLayout& layout);

// The smallest step of 1, 2 or 5 times a power of ten that divides span into
// at most target parts.
double nice_step(double span, double target);
// The multiples of the axis step between its ends.
std::vector<double> ticks(const Axis& axis);
// A tick value with as many digits as its step needs.
std::string tick_text(double value, double step);
