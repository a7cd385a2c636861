// Dat2Svg's reader and drawing on any bytes, read as a plot data file in the
// text or the binary form, with options that vary with the input: the file is
// refused with a message and exit code 1 or a runtime error, or drawn as a
// well-formed SVG picture.
#include <cstdint>
#include <string>

#include "dat2svg/dat2svg.h"
#include "fuzz/support.h"
#include "fuzz/xml_check.h"

namespace {

// The check itself, on documents it must refuse and one it must take.
void check_the_check() {
    fuzz::expect(
        svg_fault("<svg width=\"8\"><g>&amp;&#xB0;\xc2\xb0</g><text x=\"1\"/></svg>\n").empty(),
        "the SVG check refuses a sound document");
    for (const char* bad :
         {"<svg><g></svg>", "<svg><g></g>", "<svg a=\"1\" a=\"2\"/>", "<svg a=1/>",
          "<svg>&x;</svg>", "<svg>a & b</svg>", "<svg>\x01</svg>", "<svg>\xff</svg>",
          "<svg x=\"nan\"/>", "<svg width=\"-3\"/>", "<svg><polyline points=\"1,2 inf,3\"/></svg>",
          "<svg/><svg/>", "<g/>", "<svg a=\"<\"/>", "<svg/>text"})
        fuzz::expect(!svg_fault(bad).empty(), std::string("the SVG check takes ") + bad);
}

// The options of a run, taken from a hash of the input so that the same
// input always draws the same way: the scales, the grid and one of a few
// sizes, the smallest below what a legend needs.
DrawOptions options_for(const std::uint8_t* data, std::size_t size) {
    std::uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 16777619u;
    struct Size {
        int width, height;
    };
    constexpr Size kSizes[] = {{800, 600}, {200, 150}, {1600, 300}, {320, 900}};
    DrawOptions options;
    options.equal_scale = (hash & 1) != 0;
    options.log_x = (hash & 2) != 0 && (hash & 8) != 0;
    options.log_y = (hash & 4) != 0 && (hash & 8) != 0;
    options.grid = (hash & 16) != 0;
    options.width = kSizes[(hash >> 5) % 4].width;
    options.height = kSizes[(hash >> 5) % 4].height;
    return options;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool checked = (check_the_check(), true);
    (void)checked;
    DrawOptions options = options_for(data, size);
    options.input = fuzz::scratch_file("plot.dat", data, size);
    options.output = fuzz::scratch_path("plot.svg");
    int code = fuzz::exit_code_of([&] {
        PlotSurvey survey = survey_plot(options);
        draw_plot(options, survey);
    });
    if (code != -1) {
        fuzz::expect(code == 1 || code == dos::kInvalidNumber,
                     "Dat2Svg ended with exit code " + std::to_string(code));
        return 0;
    }
    std::string fault = svg_fault(fuzz::file_contents(options.output));
    fuzz::expect(fault.empty(), "the picture is not well-formed: " + fault);
    return 0;
}
