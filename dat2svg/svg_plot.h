// The SVG picture of a plot: titles, the frame with its ticks, every curve as
// polylines in its own colour and line pattern, the labels and a legend.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dat2svg/frame.h"
#include "plot_reader.h"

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

// The colour of curve n (from 1): a palette of eight that colour-blind
// readers can still tell apart, used in turn.
std::string_view curve_colour(std::int32_t n);

// A vertex stream of one stretch of a curve, in pixels: vertices are written
// to a tenth of a pixel, a repeated vertex is dropped, a stretch of one
// vertex is drawn as a dot.
class PolylineWriter {
public:
    explicit PolylineWriter(TextFile& out) : out_(out) {}
    void set_colour(std::string_view colour) { colour_ = colour; }
    void vertex(double x, double y);
    void finish();  // ends the stretch; the next vertex starts another

private:
    TextFile& out_;
    std::string_view colour_;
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
    std::string name;
    int pattern = 255;
};

// Writes the picture: begin() the document, the titles, the header's labels
// and the frame; then the curves of a reading of the body (it is their
// CurveSink); then finish() the legend and the end of the document.
class SvgPlot : public CurveSink {
public:
    SvgPlot(TextFile& out, const Frame& frame, const PlotHeader& header);

    void begin();
    void finish(const std::vector<LegendEntry>& legend);

    void begin_curve(const CurveStart& curve) override;
    void point(double x, double y) override;
    void end_curve() override;

private:
    void write_titles();
    void write_frame();
    void write_label(double x, double y, const std::string& text);
    void end_stretch();
    void open_group();

    TextFile& out_;
    Frame frame_;
    const PlotHeader& header_;
    CurveStart curve_;
    bool group_open_ = false;
    PolylineWriter polyline_;
    PixelRuns runs_;
};
