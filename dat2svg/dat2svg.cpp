#include "dat2svg/dat2svg.h"

#include <cmath>

#include "dialogue.h"
#include "numtext.h"
#include "platform/exit.h"
#include "platform/files.h"
#include "realfmt.h"

namespace {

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

// A point or a label position into the ranges; one that is not finite is
// left out.
void add_position(PlotSurvey& survey, double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) {
        survey.non_finite = true;
        return;
    }
    survey.x.add(x);
    survey.y.add(y);
}

// The first reading: the ranges, the curves and their legend.
class SurveySink : public CurveSink {
public:
    explicit SurveySink(PlotSurvey& survey) : s_(survey) {}

    void begin_curve(const CurveStart& curve) override {
        ++s_.curves;
        if (curve.has_label) add(curve.label_x, curve.label_y);
        if (s_.legend.size() < kMaxLegendEntries + 1) {
            std::string name = curve.has_label && !curve.label_text.empty()
                                   ? curve.label_text
                                   : (s_.layout == Layout::kLinear ? "line " : "curve ") +
                                         format_integer(curve.number);
            s_.legend.push_back({curve.number, name, curve.pattern});
        }
    }
    void point(double x, double y) override { add(x, y); }
    void end_curve() override {}

private:
    void add(double x, double y) { add_position(s_, x, y); }

    PlotSurvey& s_;
};

int title_lines(const PlotHeader& header) {
    if (!header.has_titles) return 0;
    return (header.title_1.empty() ? 0 : 1) + (header.title_2.empty() ? 0 : 1);
}

}  // namespace

DrawOptions read_options() {
    DrawOptions o;
    get_string_parameter(1, "Enter the input file name: ", o.input);
    default_extension(o.input, ".dat");
    for (int n = 2; n <= param_count(); ++n) {
        std::string p = param_str(n), option = option_of(p);
        auto not_understood = [&] {
            end_with_error("Error: the parameter " + p + " is not understood.");
        };
        if (option.empty()) {
            if (!o.output.empty()) not_understood();
            o.output = p;
            default_extension(o.output, ".svg");
        } else if (option == "/e") {
            o.equal_scale = true;
        } else if (option == "/s") {
            if (n == param_count())
                end_with_error("Error: /s needs the picture size, as WIDTHxHEIGHT.");
            if (!parse_size(param_str(++n), o.width, o.height)) bad_size(param_str(n));
        } else if (option.starts_with("/s") && option[2] >= '0' && option[2] <= '9') {
            if (!parse_size(p.substr(2), o.width, o.height)) bad_size(p.substr(2));
        } else {
            not_understood();
        }
    }
    if (o.output.empty()) o.output = replace_extension(o.input, ".svg");
    return o;
}

PlotSurvey survey_plot(const std::string& name) {
    PlotSurvey survey;
    PlotReader reader(name);
    survey.header = reader.header();
    survey.layout = reader.layout();
    survey.binary = reader.binary();
    for (std::int32_t i = 0; i < survey.header.label_count; ++i) {
        const TextLabel& label = survey.header.labels[static_cast<std::size_t>(i)];
        add_position(survey, label.x.value(), label.y.value());
    }
    SurveySink sink(survey);
    reader.read_body(sink);
    if (survey.curves < 2 || survey.curves > kMaxLegendEntries) survey.legend.clear();
    return survey;
}

Frame plot_frame(const PlotSurvey& survey, const DrawOptions& options) {
    FrameLayout layout;
    layout.width = options.width;
    layout.height = options.height;
    layout.equal_scale = options.equal_scale;
    layout.title_lines = title_lines(survey.header);
    layout.legend = !survey.legend.empty();
    return make_frame(survey.x, survey.y, layout);
}

void draw_plot(const DrawOptions& options, const PlotSurvey& survey) {
    PlotReader reader(options.input);
    ReplacementFile output(options.output);
    SvgPlot plot(output.file(), plot_frame(survey, options), reader.header());
    plot.begin();
    reader.read_body(plot);
    plot.finish(survey.legend);
    output.commit();
}
