/*
 * Reads the command line, surveys the plot file and draws it as an SVG picture. survey_plot sends
 * the file's body through a SurveySink, which gathers the ranges, the legend and the shapes of the
 * curves; plot_style and plot_frame turn that survey into what SvgPlot needs, and draw_plot reads
 * the file again into it. The survey and the drawing need the same DrawOptions, because the ranges
 * already hold logarithms where a logarithmic axis was asked for.
 */
#include "dat2svg/dat2svg.h"

#include <cmath>

#include "common/dialogue.h"
#include "common/numtext.h"
#include "common/platform/exit.h"
#include "common/platform/files.h"
#include "common/plot_text.h"
#include "common/realfmt.h"

namespace {

// Splits at the first x of either case, so 800x600 gives 800 and 600. The limits themselves are
// accepted, and width and height are changed only when both numbers pass.
bool parse_size(const std::string& text, int& width, int& height) {
    std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    std::int32_t w, h;
    if (parse_integer(std::string_view(text).substr(0, x), w) != 0 ||
        parse_integer(std::string_view(text).substr(x + 1), h) != 0)
        return false;
    if (w < 200 || w > 20000 || h < 150 || h > 20000) return false;
    width = w;
    height = h;
    return true;
}

[[noreturn]] void bad_size(const std::string& text) {
    end_with_error("Error: the picture size \"" + text +
                   "\" is not valid; give it as WIDTHxHEIGHT, from 200x150 to 20000x20000.");
}

// The first reading: the ranges, the curves, their legend and the kind of
// plot.
class SurveySink : public CurveSink {
public:
    // Both arguments are kept as references, so they must outlive the sink.
    SurveySink(PlotSurvey& survey, const DrawOptions& options) : s_(survey), o_(options) {}

    void begin_curve(const CurveStart& curve) override {
        ++s_.curves;
        shapes_.begin_curve(curve);
        if (curve.has_label) add_label(curve.label_x, curve.label_y);
        // Curves past the limit are still counted above; only their names are not kept.
        if (s_.legend.size() < kMaxLegendEntries) {
            std::string name = curve.has_label && !curve.label_text.empty()
                                   ? plot_text_utf8(curve.label_text)
                                   : (s_.layout == Layout::kLinear ? "line " : "curve ") +
                                         format_integer(curve.number);
            // A name of 40 characters is stored as its first 28 and an ellipsis, 29 characters in
            // all; one of 29 is stored whole.
            s_.legend.push_back(
                {curve.number, shortened(name, kLegendNameChars + 1), curve.pattern});
        }
    }
    void point(double x, double y) override {
        // The shape survey gets each point with its original values, before the checks and
        // logarithms below, including points that the ranges leave out.
        shapes_.point(x, y);
        if (!std::isfinite(x) || !std::isfinite(y)) {
            s_.non_finite = true;
            return;
        }
        bool kept = on_axis(x, o_.log_x);
        // on_axis stands before kept so that y is tested even when x has failed: with both axes
        // logarithmic, the point (-1, 0) adds 2 to not_positive, not 1.
        kept = on_axis(y, o_.log_y) && kept;
        if (kept) add(x, y);
    }
    void end_curve() override { shapes_.end_curve(); }

    // A header label or a curve label: in the ranges when it has a place on
    // the axes.
    void add_label(double x, double y) {
        // A label without a place is passed over silently: unlike a point, it neither sets
        // non_finite nor adds to not_positive.
        if (std::isfinite(x) && std::isfinite(y) && (!o_.log_x || x > 0) && (!o_.log_y || y > 0))
            add(o_.log_x ? std::log10(x) : x, o_.log_y ? std::log10(y) : y);
    }

    const ShapeSurvey& shapes() const { return shapes_; }

private:
    // A value on its axis: the logarithm on a logarithmic one, where a value
    // at or below zero has no place and is counted.
    bool on_axis(double& v, bool log) {
        if (!log) return true;
        if (v <= 0) {
            ++s_.not_positive;
            return false;
        }
        // Changes the caller's variable, so for x = 100 point adds 2 to the range.
        v = std::log10(v);
        return true;
    }
    void add(double x, double y) {
        s_.x.add(x);
        s_.y.add(y);
    }

    PlotSurvey& s_;
    const DrawOptions& o_;
    ShapeSurvey shapes_;
};

int title_lines(const PlotHeader& header) {
    if (!header.has_titles) return 0;
    // An empty title takes no line, so a header with only its second title gives 1.
    return (header.title_1.empty() ? 0 : 1) + (header.title_2.empty() ? 0 : 1);
}

}  // namespace

DrawOptions read_options() {
    DrawOptions o;
    get_string_parameter(1, "Enter the input file name: ", o.input);
    default_extension(o.input, ".dat");
    for (int n = 2; n <= param_count(); ++n) {
        std::string p = param_str(n), option = option_of(p);
        if (option.empty()) {
            // The first parameter that is not an option is the output name; a second one is
            // refused.
            if (!o.output.empty()) refuse_parameter(p);
            o.output = p;
            default_extension(o.output, ".svg");
        } else if (option == "/e") {
            o.equal_scale = true;
        } else if (option == "/lx") {
            o.log_x = true;
        } else if (option == "/ly") {
            o.log_y = true;
        } else if (option == "/g") {
            o.grid = true;
        } else if (option == "/s") {
            if (n == param_count())
                end_with_error("Error: /s needs the picture size, as WIDTHxHEIGHT.");
            // The increment takes the size from the next parameter and keeps the loop from reading
            // it as a file name. It is done by the time bad_size is called, so the message quotes
            // that same parameter.
            if (!parse_size(param_str(++n), o.width, o.height)) bad_size(param_str(n));
        } else if (option.starts_with("/s") && option[2] >= '0' && option[2] <= '9') {
            // The size written without a space: /s800x600 leaves 800x600 after the first two
            // characters are dropped.
            if (!parse_size(p.substr(2), o.width, o.height)) bad_size(p.substr(2));
        } else {
            refuse_parameter(p);
        }
    }
    if (o.output.empty()) o.output = replace_extension(o.input, ".svg");
    return o;
}

PlotSurvey survey_plot(const DrawOptions& options) {
    PlotSurvey survey;
    PlotReader reader(options.input);
    survey.header = reader.header();
    // Must be set before read_body, since begin_curve looks at it to name a curve without label
    // text "line" or "curve".
    survey.layout = reader.layout();
    survey.binary = reader.binary();
    SurveySink sink(survey, options);
    for (std::int32_t i = 0; i < survey.header.label_count; ++i) {
        const TextLabel& label = survey.header.labels[static_cast<std::size_t>(i)];
        sink.add_label(label.x.value(), label.y.value());
    }
    reader.read_body(sink);
    // Asked only after read_body, when the shape survey has seen all the curves. Other layouts
    // keep the default, kCurves.
    if (survey.layout == Layout::kScatter) survey.kind = sink.shapes().kind();
    // The legend names the data curves, of which there are two or more; a
    // field of arrows has none.
    std::size_t data_curves = static_cast<std::size_t>(survey.curves);
    if (survey.kind == PlotKind::kPolar) {
        survey.grid_first = sink.shapes().grid_first();
        // Curve numbers start at 1 and the grid follows the data: with grid_first 4, curves 1 to 3
        // are data and the legend is cut to three entries.
        data_curves = static_cast<std::size_t>(survey.grid_first - 1);
    }
    if (data_curves < 2 || survey.kind == PlotKind::kArrows) data_curves = 0;
    // Only ever shortens the list. With 3000 data curves it holds 2500 names while legend_total
    // stays 3000, so the legend can tell how many it leaves out.
    if (survey.legend.size() > data_curves) survey.legend.resize(data_curves);
    survey.legend_total = data_curves;
    return survey;
}

PlotStyle plot_style(const PlotSurvey& survey, const DrawOptions& options) {
    PlotStyle style;
    style.kind = survey.kind;
    style.grid_first = survey.grid_first;
    style.grid = options.grid;
    style.log_x = options.log_x;
    style.log_y = options.log_y;
    return style;
}

Frame plot_frame(const PlotSurvey& survey, const DrawOptions& options) {
    FrameLayout layout;
    layout.width = options.width;
    layout.height = options.height;
    // A polar plot and a field of arrows keep their shapes: one scale on
    // both axes.
    layout.equal_scale = options.equal_scale || survey.kind != PlotKind::kCurves;
    layout.title_lines = title_lines(survey.header);
    // The full count, not the number of names kept, so that the room and the entries left out are
    // worked out from all the data curves.
    layout.legend.entries = survey.legend_total;
    for (const LegendEntry& entry : survey.legend)
        layout.legend.name_chars = std::max(layout.legend.name_chars, utf8_characters(entry.name));
    layout.log_x = options.log_x;
    layout.log_y = options.log_y;
    layout.scales = survey.kind != PlotKind::kPolar;
    return make_frame(survey.x, survey.y, layout);
}

void draw_plot(const DrawOptions& options, const PlotSurvey& survey) {
    PlotReader reader(options.input);
    // The picture takes the output's name only at commit, the last step, so a run that ends
    // earlier does not put a partial picture there.
    ReplacementFile output(options.output);
    SvgPlot plot(output.file(), plot_frame(survey, options), reader.header(),
                 plot_style(survey, options));
    plot.begin();
    if (survey.kind == PlotKind::kPolar) {  // the grid first, under the data
        // The grid needs a reader of its own because the body is read through once for each pass.
        // The switch to kData must come before the second pass, or that pass would draw the grid
        // again and leave out the data.
        PlotReader grid_reader(options.input);
        plot.draw_only(CurvesDrawn::kGrid);
        grid_reader.read_body(plot);
        plot.draw_only(CurvesDrawn::kData);
    }
    reader.read_body(plot);
    plot.finish(survey.legend, survey.legend_total);
    output.commit();
}
