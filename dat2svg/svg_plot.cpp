#include "dat2svg/svg_plot.h"

#include <algorithm>
#include <cmath>

#include "platform/console.h"
#include "platform/files.h"
#include "plot_text.h"
#include "realfmt.h"

namespace {

constexpr double kDashUnit = 3;     // pixels per bit of a line pattern
constexpr double kDotRadius = 2.5;  // a curve of one point
constexpr double kLineWidth = 1.5;
constexpr double kLegendRow = 18;
// A generous guess of the width of a character of the 12-pixel labels, for
// lack of the fonts' measures.
constexpr double kLabelCharWidth = 7.2;

// Pixels to a tenth, without a useless ".0".
void append_pixels(std::string& out, double v) {
    long tenths = std::lround(v * 10);
    if (tenths < 0) {
        out.push_back('-');
        tenths = -tenths;
    }
    out.append(format_integer(tenths / 10));
    if (tenths % 10 != 0) {
        out.push_back('.');
        out.push_back(static_cast<char>('0' + tenths % 10));
    }
}

std::string pixels(double v) {
    std::string s;
    append_pixels(s, v);
    return s;
}

std::string attribute(std::string_view name, double pixel_value) {
    std::string s(1, ' ');
    s.append(name).append("=\"");
    append_pixels(s, pixel_value);
    s.push_back('"');
    return s;
}

void write_dot(TextFile& out, double x, double y, std::string_view colour) {
    out.write("<circle" + attribute("cx", x) + attribute("cy", y) + attribute("r", kDotRadius) +
              " fill=\"" + std::string(colour) + "\" stroke=\"none\"/>");
    out.end_line();
}

std::string dash_attributes(int pattern) {
    DashPattern dash = dash_pattern(pattern, kDashUnit);
    if (dash.dasharray.empty()) return {};
    std::string s = " stroke-dasharray=\"" + dash.dasharray + "\"";
    if (dash.offset != 0) s += " stroke-dashoffset=\"" + pixels(dash.offset) + "\"";
    return s;
}

// A coordinate kept in tenths of a pixel, as a number of pixels.
double from_tenths(long tenths) { return static_cast<double>(tenths) / 10; }

}  // namespace

std::string xml_text(std::string_view text) {
    std::string out;
    bool utf8 = is_utf8_text(text);
    for (char c : text) {
        if (utf8 && static_cast<unsigned char>(c) >= 0x80) {
            out.push_back(c);
            continue;
        }
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += con::glyph(static_cast<unsigned char>(c));
        }
    }
    return out;
}

DashPattern dash_pattern(int pattern, double unit) {
    DashPattern dash;
    pattern &= 0xFF;
    if (pattern == 0xFF) return dash;
    if (pattern == 0) {  // every bit a gap: nothing is drawn
        dash.dasharray = "0 " + pixels(8 * unit);
        return dash;
    }
    auto bit = [&](int i) { return (pattern >> (7 - (i & 7))) & 1; };
    int start = 0;  // the first bit of a run of set bits
    while (!(bit(start) && !bit(start + 7))) ++start;
    std::vector<int> runs;  // set and clear in turn
    for (int i = 0; i < 8;) {
        int run = 1;
        while (i + run < 8 && bit(start + i + run) == bit(start + i)) ++run;
        runs.push_back(run);
        i += run;
    }
    // A pattern that repeats within its 8 bits is written once (170 is "on
    // off", not four times that).
    std::size_t period = 2;
    for (; period < runs.size(); period += 2) {
        bool repeats = runs.size() % period == 0;
        for (std::size_t i = period; repeats && i < runs.size(); ++i)
            repeats = runs[i] == runs[i % period];
        if (repeats) break;
    }
    for (std::size_t i = 0; i < period && i < runs.size(); ++i) {
        if (i > 0) dash.dasharray.push_back(' ');
        append_pixels(dash.dasharray, runs[i] * unit);
    }
    dash.offset = ((8 - start) % 8) * unit;
    return dash;
}

std::string_view curve_colour(std::int32_t n) {
    static constexpr std::string_view kPalette[] = {"#0072B2", "#D55E00", "#009E73", "#CC79A7",
                                                    "#E69F00", "#56B4E9", "#000000", "#F0E442"};
    return kPalette[static_cast<std::size_t>((n - 1) % 8)];
}

void PolylineWriter::vertex(double x, double y) {
    long tx = std::lround(x * 10), ty = std::lround(y * 10);
    if (count_ > 0 && tx == last_x_ && ty == last_y_) return;
    text_.clear();
    if (count_ == 0) {
        first_x_ = tx;
        first_y_ = ty;
    } else {
        if (count_ == 1) {
            text_ = "<polyline points=\"";
            append_pixels(text_, from_tenths(first_x_));
            text_.push_back(',');
            append_pixels(text_, from_tenths(first_y_));
        }
        text_.push_back(' ');
        append_pixels(text_, from_tenths(tx));
        text_.push_back(',');
        append_pixels(text_, from_tenths(ty));
        out_.write(text_);
    }
    last_x_ = tx;
    last_y_ = ty;
    ++count_;
}

void PolylineWriter::finish() {
    if (count_ == 1) write_dot(out_, from_tenths(first_x_), from_tenths(first_y_), colour_);
    if (count_ > 1) {
        out_.write("\"/>");
        out_.end_line();
    }
    count_ = 0;
}

void PixelRuns::start(const Kept& p, long column, long row) {
    active_ = true;
    kind_ = Kind::kCell;
    column_ = column;
    row_ = row;
    first_ = last_ = x_min_ = x_max_ = y_min_ = y_max_ = p;
}

void PixelRuns::add(double x, double y) {
    Kept p{x, y, order_++};
    long column = static_cast<long>(std::floor(x)), row = static_cast<long>(std::floor(y));
    if (active_) {
        bool same_column = column == column_, same_row = row == row_;
        bool extends = kind_ == Kind::kCell     ? same_column || same_row
                       : kind_ == Kind::kColumn ? same_column
                                                : same_row;
        if (extends) {
            if (kind_ == Kind::kCell && !(same_column && same_row))
                kind_ = same_column ? Kind::kColumn : Kind::kRow;
            last_ = p;
            if (x < x_min_.x) x_min_ = p;
            if (x > x_max_.x) x_max_ = p;
            if (y < y_min_.y) y_min_ = p;
            if (y > y_max_.y) y_max_ = p;
            return;
        }
        flush();
    }
    start(p, column, row);
}

void PixelRuns::flush() {
    if (!active_) return;
    Kept kept[6];
    int n = 0;
    for (const Kept& p : {first_, x_min_, x_max_, y_min_, y_max_, last_}) kept[n++] = p;
    for (int i = 1; i < n; ++i)  // into their order along the curve
        for (int j = i; j > 0 && kept[j].order < kept[j - 1].order; --j)
            std::swap(kept[j], kept[j - 1]);
    for (int i = 0; i < n; ++i)
        if (i == 0 || kept[i].order != kept[i - 1].order) out_.vertex(kept[i].x, kept[i].y);
    active_ = false;
}

SvgPlot::SvgPlot(TextFile& out, const Frame& frame, const PlotHeader& header)
    : out_(out), frame_(frame), header_(header), polyline_(out), runs_(polyline_) {}

void SvgPlot::begin() {
    std::string w = format_integer(frame_.width), h = format_integer(frame_.height);
    out_.write_line("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    out_.write_line("<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + w +
                    "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h +
                    "\" font-family=\"sans-serif\" font-size=\"12\">");
    out_.write_line("<rect width=\"" + w + "\" height=\"" + h + "\" fill=\"#FFFFFF\"/>");
    write_titles();
    write_frame();
    out_.write_line("<g fill=\"none\" stroke-width=\"" + pixels(kLineWidth) +
                    "\" stroke-linejoin=\"round\">");
}

void SvgPlot::write_titles() {
    if (!header_.has_titles) return;
    double y = kTopMargin;
    bool first = true;
    for (const std::string* title : {&header_.title_1, &header_.title_2}) {
        if (title->empty()) continue;
        y += kTitleLineHeight;
        out_.write_line("<text" + attribute("x", frame_.width / 2.0) + attribute("y", y - 6) +
                        " text-anchor=\"middle\"" +
                        (first ? " font-size=\"16\" font-weight=\"bold\"" : " font-size=\"13\"") +
                        ">" + xml_text(*title) + "</text>");
        first = false;
    }
}

void SvgPlot::write_frame() {
    const Frame& f = frame_;
    out_.write_line("<rect" + attribute("x", f.left) + attribute("y", f.top) +
                    attribute("width", f.right - f.left) + attribute("height", f.bottom - f.top) +
                    " fill=\"none\" stroke=\"#000000\"/>");
    std::string marks = "<path d=\"";
    std::string texts;
    for (double t : ticks(f.x)) {
        double x = f.px(t);
        marks += "M";
        append_pixels(marks, x);
        marks += " ";
        append_pixels(marks, f.bottom);
        marks += "v5";
        texts += "<text" + attribute("x", x) + attribute("y", f.bottom + 18) +
                 " text-anchor=\"middle\">" + xml_text(tick_text(t, f.x.step)) + "</text>\r\n";
    }
    for (double t : ticks(f.y)) {
        double y = f.py(t);
        marks += "M";
        append_pixels(marks, f.left);
        marks += " ";
        append_pixels(marks, y);
        marks += "h-5";
        texts += "<text" + attribute("x", f.left - 8) + attribute("y", y + 4) +
                 " text-anchor=\"end\">" + xml_text(tick_text(t, f.y.step)) + "</text>\r\n";
    }
    out_.write_line(marks + "\" stroke=\"#000000\"/>");
    out_.write_line("<g font-size=\"11\">");
    out_.write(texts);
    out_.write_line("</g>");
}

// A label starts at its point; one that would run past the right of the frame
// (over the legend) ends there instead, when it fits in the frame that way.
void SvgPlot::write_label(double x, double y, const std::string& text) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    double left = frame_.px(x), width = kLabelCharWidth * static_cast<double>(text.size());
    bool ends_at_point = left + width > frame_.right && left - width >= frame_.left;
    out_.write_line("<text" + attribute("x", left) + attribute("y", frame_.py(y)) +
                    (ends_at_point ? " text-anchor=\"end\"" : "") +
                    " fill=\"#000000\" stroke=\"none\">" + xml_text(text) + "</text>");
}

void SvgPlot::begin_curve(const CurveStart& curve) {
    curve_ = curve;
    group_open_ = false;
    polyline_.set_colour(curve_colour(curve.number));
}

// A curve's group is written with its first point or its label, so that
// curves with nothing to draw leave nothing in the picture.
void SvgPlot::open_group() {
    if (group_open_) return;
    group_open_ = true;
    out_.write_line("<g stroke=\"" + std::string(curve_colour(curve_.number)) + "\"" +
                    dash_attributes(curve_.pattern) + ">");
}

void SvgPlot::point(double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return end_stretch();  // the line is broken here
    open_group();
    runs_.add(frame_.px(x), frame_.py(y));
}

void SvgPlot::end_stretch() {
    runs_.flush();
    polyline_.finish();
}

void SvgPlot::end_curve() {
    end_stretch();
    if (curve_.has_label) {
        open_group();
        write_label(curve_.label_x, curve_.label_y, curve_.label_text);
    }
    if (group_open_) out_.write_line("</g>");
}

void SvgPlot::finish(const std::vector<LegendEntry>& legend) {
    out_.write_line("</g>");
    for (std::int32_t i = 0; i < header_.label_count; ++i) {
        const TextLabel& label = header_.labels[static_cast<std::size_t>(i)];
        write_label(label.x.value(), label.y.value(), label.text);
    }
    if (!legend.empty()) {
        double x = frame_.right + 16, y = frame_.top + 8;
        out_.write_line("<g stroke-width=\"" + pixels(kLineWidth) + "\">");
        for (const LegendEntry& entry : legend) {
            out_.write_line("<path d=\"M" + pixels(x) + " " + pixels(y) + "h30\" stroke=\"" +
                            std::string(curve_colour(entry.number)) + "\"" +
                            dash_attributes(entry.pattern) + "/>");
            out_.write_line("<text" + attribute("x", x + 38) + attribute("y", y + 4) + ">" +
                            xml_text(entry.name) + "</text>");
            y += kLegendRow;
        }
        out_.write_line("</g>");
    }
    out_.write_line("</svg>");
}
