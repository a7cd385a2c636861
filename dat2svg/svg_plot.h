// The SVG picture of a plot: titles, the frame with its ticks, every curve as
// polylines in its own colour and line pattern, the labels and a legend.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/plot_reader.h"
#include "dat2svg/frame.h"
#include "dat2svg/shapes.h"

class TextFile;

// Text of the plot data file (UTF-8 or code page 437, as plot_text.h tells
// them apart) as XML character data in UTF-8, with the characters that XML
// reserves escaped; control bytes show their code page 437 glyphs.
std::string xml_text(std::string_view text);

// The SVG dash pattern of an 8-bit line pattern, each bit one unit of length
// from the highest bit on: a set bit draws, a clear bit leaves a gap. Empty
// for a solid line (255); otherwise "dasharray" (and "offset", when the
// pattern does not begin with a set bit) in pixels.
struct DashPattern {
    std::string dasharray;
    double offset = 0;
};
DashPattern dash_pattern(int pattern, double unit);

// The colour of curve n (from 1): a palette of eight, each at least 3:1
// against white, used in turn.
std::string_view curve_colour(std::int32_t n);
constexpr std::int32_t kPaletteSize = 8;
// The line pattern curve n is drawn with: the pattern of its "dotted"
// directive, else solid for curves 1 to 8 and a dash of their own for each
// later round of the palette (dashed, dotted, dash-dot), so that 32 curves
// never look alike.
int curve_pattern(std::int32_t n, int pattern);

// A vertex stream of one stretch of a curve, in pixels: vertices are written
// to a tenth of a pixel, a repeated vertex is dropped, a stretch of one
// vertex is drawn as a dot.
class PolylineWriter {
public:
    explicit PolylineWriter(TextFile& out) : out_(out) {}
    void set_colour(std::string_view colour) { colour_ = colour; }
    void set_dot_radius(double r) { dot_radius_ = r; }
    void vertex(double x, double y);
    void finish();  // ends the stretch; the next vertex starts another

private:
    TextFile& out_;
    std::string_view colour_;
    double dot_radius_ = 2.5;
    std::int64_t count_ = 0;  // distinct vertices of the stretch so far
    long first_x_ = 0, first_y_ = 0, last_x_ = 0, last_y_ = 0;
    std::string text_;
};

// Merges consecutive points of a stretch that fall into the same pixel, or
// stay in the same pixel column or row: of such a run only the first and the
// last point and its turning points (the smallest and largest x and y) are
// passed on, in their order. So a stretch never has more vertices than it
// has visible steps, whatever its shape.
class PixelRuns {
public:
    explicit PixelRuns(PolylineWriter& out) : out_(out) {}
    void add(double x, double y);
    void flush();  // passes the run on; call at the end of every stretch

private:
    struct Kept {
        double x = 0, y = 0;
        std::int64_t order = 0;
    };
    enum class Kind { kCell, kColumn, kRow };
    void start(const Kept& p, long column, long row);

    PolylineWriter& out_;
    bool active_ = false;
    Kind kind_ = Kind::kCell;
    long column_ = 0, row_ = 0;
    std::int64_t order_ = 0;
    Kept first_, last_, x_min_, x_max_, y_min_, y_max_;
};

struct LegendEntry {
    std::int32_t number = 0;
    std::string name;  // UTF-8
    int pattern = 255;
};

// How the curves are drawn: the kind of plot, the grid and the axes.
struct PlotStyle {
    PlotKind kind = PlotKind::kCurves;
    std::int32_t grid_first = 0;  // of a polar plot: the first curve of its grid
    bool grid = false;            // light lines at the ticks
    bool log_x = false, log_y = false;
};

// Which curves of a reading are drawn: a polar plot's grid is drawn under
// its data curves from a reading of its own.
enum class CurvesDrawn { kAll, kGrid, kData };

class SvgPlot : public CurveSink {
public:
    SvgPlot(TextFile& out, const Frame& frame, const PlotHeader& header, const PlotStyle& style);

    void begin();
    void draw_only(CurvesDrawn which) { drawn_ = which; }
    // total: the number of curves the legend stands for; entries: the first
    // of them (as many as the frame's legend shows).
    void finish(const std::vector<LegendEntry>& legend, std::size_t total);

    void begin_curve(const CurveStart& curve) override;
    void point(double x, double y) override;
    void end_curve() override;

private:
    void write_titles();
    void write_grid_lines();
    void write_frame();
    void write_legend(const std::vector<LegendEntry>& legend, std::size_t total);
    // A text at a position in data values, kept inside the plot area.
    void write_label(double x, double y, const std::string& text, bool grey);
    void end_stretch();
    void open_group();
    void close_group();
    // A position on the axes (the logarithm on a logarithmic one); false when
    // the value has none.
    bool on_axis(double& v, bool log) const;

    TextFile& out_;
    Frame frame_;
    const PlotHeader& header_;
    PlotStyle style_;
    CurvesDrawn drawn_ = CurvesDrawn::kAll;
    CurveStart curve_;
    bool skipped_ = false;      // the curve is not drawn in this reading
    std::string group_;         // the attributes of the open group, empty when none is
    std::string wanted_group_;  // those of the curve's group
    bool in_group_ = false;     // the curve's group is open
    PolylineWriter polyline_;
    PixelRuns runs_;
};
