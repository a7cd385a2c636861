/*
 * Turns a stream of curves in data values into SVG elements, written as the points arrive. begin
 * writes the titles, the frame and an opening group; then come the curves, each as begin_curve,
 * its points and end_curve; finish closes the groups and adds the header's labels and the legend.
 * A point passes from SvgPlot, which maps it to pixels, through PixelRuns, which thins it out, to
 * PolylineWriter, which rounds it and writes the text. Both of these hold data back, so a stretch
 * must be ended before anything else is written.
 */
#include "dat2svg/svg_plot.h"

#include <algorithm>
#include <cmath>

#include "common/platform/console.h"
#include "common/platform/files.h"
#include "common/plot_text.h"
#include "common/realfmt.h"

namespace {

// The colours of a polar plot's grid and of its labels.
constexpr std::string_view kGridColour = "#C8C8C8", kGridTextColour = "#707070";
// The light lines at the ticks.
constexpr std::string_view kTickLineColour = "#E2E2E2";

// Pixels to a tenth, without a useless ".0".
void append_pixels(std::string& out, double v) {
    // Rounding to whole tenths comes first and the sign is tested afterwards, so -0.04 becomes 0
    // and is written "0", not "-0". 12.34 gives 123 tenths and "12.3"; 12.04 gives 120 and "12".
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

void write_dot(TextFile& out, double x, double y, double r, std::string_view colour) {
    out.write("<circle" + attribute("cx", x) + attribute("cy", y) + attribute("r", r) + " fill=\"" +
              std::string(colour) + "\" stroke=\"none\"/>");
    out.end_line();
}

// A solid line yields no attribute at all, and a zero offset is left out, so equal line styles
// give equal strings, which open_group relies on when it compares groups.
std::string dash_attributes(int pattern, double unit) {
    DashPattern dash = dash_pattern(pattern, unit);
    if (dash.dasharray.empty()) return {};
    std::string s = " stroke-dasharray=\"" + dash.dasharray + "\"";
    if (dash.offset != 0) s += " stroke-dashoffset=\"" + pixels(dash.offset) + "\"";
    return s;
}

std::string font_size(double size) { return attribute("font-size", size); }

// A coordinate kept in tenths of a pixel, as a number of pixels.
double from_tenths(long tenths) { return static_cast<double>(tenths) / 10; }

}  // namespace

// The encoding is decided once for the whole text. In UTF-8 text the bytes from 0x80 on are copied
// unchanged, which keeps multibyte characters whole; in other text they are converted one by one
// through con::glyph.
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

// Reads the pattern as a ring of 8 bits, cuts it into runs from the start of a set run, and shifts
// the result back with the offset. For 0x0F the set run starts at bit 4, the runs are 4 and 4, and
// the offset of 4 units makes the line begin in the gap.
DashPattern dash_pattern(int pattern, double unit) {
    DashPattern dash;
    pattern &= 0xFF;
    if (pattern == 0xFF) return dash;
    if (pattern == 0) {  // every bit a gap: nothing is drawn
        dash.dasharray = "0 " + pixels(8 * unit);
        return dash;
    }
    // Bit 0 is the highest one, and the index wraps round, so start + 7 below means the bit before
    // start. The search for start ends because patterns 0 and 255 have already returned: any other
    // ring has a set bit after a clear one.
    auto bit = [&](int i) { return (pattern >> (7 - (i & 7))) & 1; };
    int start = 0;  // the first bit of a run of set bits
    while (!(bit(start) && !bit(start + 7))) ++start;
    // The number of runs is even, since the ring is cut just before a set bit and so ends with a
    // clear one. SVG takes the list as dash and gap in turn, which needs this.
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
    // Goes up in steps of two to keep each dash with its gap. 0xCC has the runs 2 2 2 2 and is cut
    // to 2 2; 0xFA has 5 1 1 1, where no shorter period fits, so all four are written.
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

// n must be at least 1; curve 9 gets the first colour again. The view points into a static table,
// so PolylineWriter can keep it without a copy.
std::string_view curve_colour(std::int32_t n) {
    // Blue, vermilion, green, pink, ochre, purple, black, wine.
    static constexpr std::string_view kPalette[kPaletteSize] = {
        "#0072B2", "#D55E00", "#009E73", "#CC79A7", "#8F6A00", "#6A3D9A", "#000000", "#882255"};
    return kPalette[static_cast<std::size_t>((n - 1) % kPaletteSize)];
}

// Only a pattern of 255 is replaced; any other is kept as it is. Curve 9 gives (9 - 1) / 8 = 1 and
// is dashed, while curve 33 gives 4 % 4 = 0 and is solid again.
int curve_pattern(std::int32_t n, int pattern) {
    if (pattern != 255) return pattern;
    // Solid, dashed (11111100), dotted (11001100), dash-dot (11111010).
    static constexpr int kRounds[] = {255, 0xFC, 0xCC, 0xFA};
    return kRounds[static_cast<std::size_t>((n - 1) / kPaletteSize % 4)];
}

// Vertices are compared after rounding, so two that would be written with the same digits count as
// one. The first is only remembered: whether it becomes a dot or opens a polyline is known when a
// second, different one arrives or the stretch ends.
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

// Resetting the count makes a second call harmless and lets the next vertex start a new element. A
// stretch without vertices writes nothing.
void PolylineWriter::finish() {
    if (count_ == 1)
        write_dot(out_, from_tenths(first_x_), from_tenths(first_y_), dot_radius_, colour_);
    if (count_ > 1) {
        out_.write("\"/>");
        out_.end_line();
    }
    count_ = 0;
}

// The first point is also the last and all four extremes, so a run of one point needs no special
// case in flush.
void PixelRuns::start(const Kept& p, long column, long row) {
    active_ = true;
    kind_ = Kind::kCell;
    column_ = column;
    row_ = row;
    first_ = last_ = x_min_ = x_max_ = y_min_ = y_max_ = p;
}

// A run starts as a single pixel and becomes a column or a row with the first point that leaves
// that pixel; from then on only that direction extends it. After (10.2, 5.1), the point (10.5,
// 7.2) makes it a column, and (11.0, 7.3) ends it and starts the next.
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
            // The strict comparisons keep the earliest of equal extremes.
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

// Passes on at most six vertices. One point may fill several of the places, for example first and
// smallest x; after sorting, these copies are neighbours with the same order number, and all but
// one are skipped.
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

// runs_ is built on polyline_, so polyline_ must stay declared before it in the class. The frame
// and the style are copied, but the header is held by reference and must outlive this object.
SvgPlot::SvgPlot(TextFile& out, const Frame& frame, const PlotHeader& header,
                 const PlotStyle& style)
    : out_(out), frame_(frame), header_(header), style_(style), polyline_(out), runs_(polyline_) {
    polyline_.set_dot_radius(2.5 * frame_.sizes.scale);
}

// The order sets what covers what, as SVG paints later elements over earlier ones: background,
// tick lines, frame, then curves. The group opened at the end stays open until finish. A polar
// plot gets neither frame nor tick lines, having a grid of its own among its curves.
void SvgPlot::begin() {
    const Sizes& s = frame_.sizes;
    std::string w = format_integer(frame_.width), h = format_integer(frame_.height);
    out_.write_line("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    out_.write_line("<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + w +
                    "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h +
                    "\" font-family=\"sans-serif\"" + font_size(s.label_font()) + ">");
    out_.write_line("<rect width=\"" + w + "\" height=\"" + h + "\" fill=\"#FFFFFF\"/>");
    write_titles();
    if (style_.kind != PlotKind::kPolar) {
        if (style_.grid) write_grid_lines();
        write_frame();
    }
    out_.write_line("<g fill=\"none\"" + attribute("stroke-width", s.line_width()) +
                    " stroke-linejoin=\"round\">");
}

// An empty title takes no line, and if only the second is present it gets the large bold font,
// because "first" changes only once a title is written.
void SvgPlot::write_titles() {
    if (!header_.has_titles) return;
    const Sizes& s = frame_.sizes;
    double y = s.margin();
    bool first = true;
    for (const std::string* title : {&header_.title_1, &header_.title_2}) {
        if (title->empty()) continue;
        y += s.title_line();
        // A title wider than the picture is shortened to its width.
        double font = first ? s.title_font() : s.subtitle_font();
        // The number of characters that fit between the margins, with a tenth more width allowed
        // for bold letters. At least one character is kept below, however narrow the picture.
        auto fitting = static_cast<std::size_t>((frame_.width - 2 * s.margin()) /
                                                (text_width(1, font) * (first ? 1.1 : 1)));
        out_.write_line(
            "<text" + attribute("x", frame_.width / 2.0) + attribute("y", y - 6 * s.scale) +
            " text-anchor=\"middle\"" + font_size(font) + (first ? " font-weight=\"bold\"" : "") +
            ">" + xml_text(shortened(plot_text_utf8(*title), std::max<std::size_t>(fitting, 1))) +
            "</text>");
        first = false;
    }
}

// All tick lines go into one path, each as a move and a vertical or horizontal stroke, such as
// "M120 40V560".
void SvgPlot::write_grid_lines() {
    const Frame& f = frame_;
    std::string d;
    for (double t : ticks(f.x)) {
        d += "M";
        append_pixels(d, f.px(t));
        d += " ";
        append_pixels(d, f.top);
        d += "V";
        append_pixels(d, f.bottom);
    }
    for (double t : ticks(f.y)) {
        d += "M";
        append_pixels(d, f.left);
        d += " ";
        append_pixels(d, f.py(t));
        d += "H";
        append_pixels(d, f.right);
    }
    out_.write_line("<path d=\"" + d + "\" fill=\"none\" stroke=\"" + std::string(kTickLineColour) +
                    "\" stroke-width=\"1\"/>");
}

void SvgPlot::write_frame() {
    const Frame& f = frame_;
    const Sizes& s = f.sizes;
    out_.write_line("<rect" + attribute("x", f.left) + attribute("y", f.top) +
                    attribute("width", f.right - f.left) + attribute("height", f.bottom - f.top) +
                    " fill=\"none\" stroke=\"#000000\"/>");
    std::string marks = "<path d=\"";
    // The marks form a single path while the numbers need a text element each, so the texts are
    // collected here and written after the path. They carry their own line ends, as they go out in
    // one write.
    std::string texts;
    double tick = s.tick_length(), font = s.tick_font();
    TickLabels x = tick_labels(f.x), y = tick_labels(f.y);
    for (std::size_t i = 0; i < x.at.size(); ++i) {
        double px = f.px(x.at[i]);
        marks += "M";
        append_pixels(marks, px);
        marks += " ";
        append_pixels(marks, f.bottom);
        marks += "v";
        append_pixels(marks, tick);
        texts += "<text" + attribute("x", px) + attribute("y", f.bottom + tick + 1.3 * font) +
                 " text-anchor=\"middle\">" + x.texts[i] + "</text>\r\n";
    }
    for (std::size_t i = 0; i < y.at.size(); ++i) {
        double py = f.py(y.at[i]);
        marks += "M";
        append_pixels(marks, f.left);
        marks += " ";
        append_pixels(marks, py);
        // The minus sign is written by hand, so the tick length must be positive; the mark points
        // left, away from the plot.
        marks += "h-";
        append_pixels(marks, tick);
        texts += "<text" + attribute("x", f.left - tick - 3 * s.scale) +
                 attribute("y", py + 4 * s.scale) + " text-anchor=\"end\">" + y.texts[i] +
                 "</text>\r\n";
    }
    // A shared power of ten: under the right end of the x axis, above the
    // top of the y axis.
    if (!x.exponent_text.empty())
        texts += "<text" + attribute("x", f.right) + attribute("y", f.bottom + tick + 2.6 * font) +
                 " text-anchor=\"end\">" + x.exponent_text + "</text>\r\n";
    if (!y.exponent_text.empty())
        texts += "<text" + attribute("x", f.left) + attribute("y", f.top - 0.45 * font) +
                 " text-anchor=\"middle\">" + y.exponent_text + "</text>\r\n";
    out_.write_line(marks + "\" stroke=\"#000000\"/>");
    out_.write_line("<g" + font_size(font) + ">");
    out_.write(texts);
    out_.write_line("</g>");
}

// Changes v to its logarithm in place, so callers pass a copy of their own. The test !(v > 0) also
// turns away a NaN, and the last line an infinite value.
bool SvgPlot::on_axis(double& v, bool log) const {
    if (log) {
        if (!(v > 0)) return false;
        v = std::log10(v);
    }
    return std::isfinite(v);
}

// A label starts at its point; one that would run past the right of the frame
// ends there instead, or at the frame's right when it does not fit that way
// either; one longer than the frame is shortened to its width.
void SvgPlot::write_label(double x, double y, const std::string& text, bool grey) {
    if (!on_axis(x, style_.log_x) || !on_axis(y, style_.log_y)) return;
    const Frame& f = frame_;
    double font = grey ? f.sizes.tick_font() : f.sizes.label_font();
    std::string utf8 = plot_text_utf8(text);
    double room = f.right - f.left;
    auto fitting = static_cast<std::size_t>(room / text_width(1, font));
    utf8 = shortened(utf8, std::max<std::size_t>(fitting, 1));
    double left = f.px(x), width = text_width(utf8_characters(utf8), font);
    bool ends = false;
    // With the frame from 100 to 700, a label 80 wide at 650 would reach 730, so it ends at 650
    // and covers 570 to 650.
    if (left + width > f.right) {
        ends = true;
        if (left - width < f.left) left = f.right;
    }
    double top = f.py(y);
    // The upper limit is raised to the lower one if the frame is less high than a line of text,
    // because std::clamp requires its limits in order.
    top = std::clamp(top, f.top + font, std::max(f.top + font, f.bottom - 2));
    // The fill and the missing stroke are set on the text itself, since a curve's label stands
    // inside groups that have no fill and a coloured stroke.
    out_.write_line("<text" + attribute("x", left) + attribute("y", top) +
                    (ends ? " text-anchor=\"end\"" : "") + (grey ? font_size(font) : "") +
                    " fill=\"" + std::string(grey ? kGridTextColour : "#000000") +
                    "\" stroke=\"none\">" + xml_text(utf8) + "</text>");
}

// Only prepares the curve and writes nothing. Arrows share one attribute string, as do the lines
// of a polar grid, so that open_group can put neighbours into one group.
void SvgPlot::begin_curve(const CurveStart& curve) {
    curve_ = curve;
    bool grid = style_.kind == PlotKind::kPolar && curve.number >= style_.grid_first;
    skipped_ = (drawn_ == CurvesDrawn::kGrid && !grid) || (drawn_ == CurvesDrawn::kData && grid);
    polyline_.set_colour(grid                               ? kGridColour
                         : style_.kind == PlotKind::kArrows ? curve_colour(1)
                                                            : curve_colour(curve.number));
    const Sizes& s = frame_.sizes;
    if (grid)
        wanted_group_ = "stroke=\"" + std::string(kGridColour) + "\"" +
                        attribute("stroke-width", 0.8 * s.scale);
    else if (style_.kind == PlotKind::kArrows)
        wanted_group_ = "stroke=\"" + std::string(curve_colour(1)) + "\"";
    else
        wanted_group_ = "stroke=\"" + std::string(curve_colour(curve.number)) + "\"" +
                        dash_attributes(curve_pattern(curve.number, curve.pattern), s.dash_unit());
    in_group_ = false;
}

// Curves drawn alike share a group, written with the first point or label
// of the first of them, so that curves with nothing to draw leave nothing.
void SvgPlot::open_group() {
    if (in_group_) return;
    in_group_ = true;
    if (wanted_group_ == group_) return;
    close_group();
    // Set again because close_group has just cleared it.
    in_group_ = true;
    group_ = wanted_group_;
    out_.write_line("<g " + group_ + ">");
}

void SvgPlot::close_group() {
    in_group_ = false;
    if (group_.empty()) return;
    out_.write_line("</g>");
    group_.clear();
}

// An unusable value ends the stretch, and the next usable one begins another polyline, so no line
// is drawn across the gap. The group is opened before the point is handed on, as the later stages
// may write at any time.
void SvgPlot::point(double x, double y) {
    if (skipped_) return;
    if (!on_axis(x, style_.log_x) || !on_axis(y, style_.log_y))
        return end_stretch();  // the line is broken here
    if (!in_group_) open_group();
    runs_.add(frame_.px(x), frame_.py(y));
}

// The order matters: flush hands the held points to the polyline, which finish then closes. The
// other way round they would start a new polyline that is left open.
void SvgPlot::end_stretch() {
    runs_.flush();
    polyline_.finish();
}

// The label follows once the last stretch is complete, as its text cannot stand inside an
// unfinished points list. open_group is called again for a curve that had no usable point.
void SvgPlot::end_curve() {
    if (skipped_) return;
    end_stretch();
    if (curve_.has_label) {
        open_group();
        bool grid = style_.kind == PlotKind::kPolar && curve_.number >= style_.grid_first;
        write_label(curve_.label_x, curve_.label_y, curve_.label_text, grid);
    }
}

void SvgPlot::write_legend(const std::vector<LegendEntry>& legend, std::size_t total) {
    const LegendPlace& l = frame_.legend;
    const Sizes& s = frame_.sizes;
    out_.write_line("<g" + attribute("stroke-width", s.line_width()) + ">");
    // Fills the columns from top to bottom: with 4 rows, entry 5 (i = 5) is in column 1, row 1.
    // Zero rows never reach the division, as the loop then does not run.
    for (std::size_t i = 0; i < l.rows * l.columns && i < total; ++i) {
        double x = l.x + static_cast<double>(i / l.rows) * l.column_width,
               y = l.y + static_cast<double>(i % l.rows) * l.row;
        std::string text;
        if (i < l.shown_entries && i < legend.size()) {
            const LegendEntry& entry = legend[i];
            out_.write_line(
                "<path d=\"M" + pixels(x) + " " + pixels(y) + "h" + pixels(30 * s.scale) +
                "\" stroke=\"" + std::string(curve_colour(entry.number)) + "\"" +
                dash_attributes(curve_pattern(entry.number, entry.pattern), s.dash_unit()) + "/>");
            text = shortened(entry.name, kLegendNameChars);
        } else {
            // Stands in the place after the last shown entry and counts itself among the rest:
            // with 5 entries shown of 20, i is 5 and the text is "+ 15 more".
            text = "+ " + format_integer(static_cast<std::int64_t>(total - i)) + " more";
        }
        out_.write_line("<text" + attribute("x", x + 38 * s.scale) +
                        attribute("y", y + 4 * s.scale) + ">" + xml_text(text) + "</text>");
        if (i >= l.shown_entries) break;
    }
    out_.write_line("</g>");
}

// Closes the last curve's group and then the one from begin. The legend has to come after that,
// because its texts set no fill of their own and would be invisible inside a group with fill
// "none". The header's labels are written after the curves and so lie on top of them.
void SvgPlot::finish(const std::vector<LegendEntry>& legend, std::size_t total) {
    close_group();
    out_.write_line("</g>");
    for (std::int32_t i = 0; i < header_.label_count; ++i) {
        const TextLabel& label = header_.labels[static_cast<std::size_t>(i)];
        write_label(label.x.value(), label.y.value(), label.text, false);
    }
    if (frame_.legend.shown) write_legend(legend, total);
    out_.write_line("</svg>");
}
