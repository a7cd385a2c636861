// Dat2Svg: draws a plot data file of any layout, text or binary, as an SVG
// picture.
#include "common/dialogue.h"
#include "common/platform/console.h"
#include "common/platform/exit.h"
#include "common/program_help.h"
#include "common/realfmt.h"
#include "dat2svg/dat2svg.h"

namespace {

constexpr std::string_view kHelpText[] = {
    "",
    "Program Dat2Svg: Draw a plot file as an SVG picture",
    "",
    "This program draws a plot data file, in linear, scatter or",
    "complex layout or in the binary form, as an SVG picture that",
    "a web browser or an image viewer shows.  Each line or curve",
    "is drawn in its own colour and line pattern, with the titles",
    "and labels of the file, in a frame with scales.  Polar plots",
    "and arrow fields of the suite are drawn as such.",
    "",
    "The calling format is:",
    "  Dat2Svg InFile [OutFile] [/e] [/lx] [/ly] [/g] [/s WIDTHxHEIGHT]",
    "",
    "  OutFile   the picture; InFile with the extension .svg if not given",
    "  /e        the same scale on both axes, so that circles stay round",
    "  /lx /ly   a logarithmic x or y axis, with its decades",
    "  /g        light grid lines at the ticks",
    "  /s        the picture's size in pixels, 800x600 if not given",
    "",
};

// The default size and the default output name are also stated in kHelpText, so a changed default
// or a new option has to be entered in both tables.
constexpr UsageItem kParameters[] = {
    {"InFile",
     "the plot data file, text or binary (\".dat\" added to a name without an "
     "extension)"},
    {"OutFile", "the SVG picture to write; InFile with the extension .svg when not given"},
    {"/e", "the same scale on both axes, so that circles stay round"},
    {"/lx, /ly", "a logarithmic x or y axis (values at or below zero are left out)"},
    {"/g", "light grid lines at the ticks"},
    {"/s WIDTHxHEIGHT", "the picture's size in pixels, 800x600 when not given"},
};
// Left-out values belong to code 0, in keeping with main, which only warns about them and goes on
// to draw.
constexpr UsageItem kExitCodes[] = {
    {"0",
     "the picture was written (also when values that are not finite, or not above zero on a "
     "logarithmic axis, were left out)"},
    {"1",
     "the help screen (no parameters), an option that is not understood, a bad size, a "
     "header error, a file that ends "
     "before its data, the same file given twice, a pipe or a device as the input, or the "
     "keyboard input ended"},
    kFileOperationFailed,
};
constexpr Usage kUsage{"Dat2Svg InFile [OutFile] [/e] [/lx] [/ly] [/g] [/s WIDTHxHEIGHT]",
                       kParameters, kExitCodes};

// main hands this function on uncalled, so clearing the screen and printing the text stay together
// as one step.
void show_help() {
    con::clear_screen();
    con::lines(kHelpText);
}

}  // namespace

// Runs in a fixed order: help and version requests are answered before any option is read, and the
// survey is finished before drawing starts, since draw_plot needs its result.
int main(int argc, char** argv) {
    answer_help_and_version(argc, argv, "Dat2Svg", {kHelpText}, kUsage);
    start_program(argc, argv, show_help);
    DrawOptions options = read_options();
    // Has to come before draw_plot: with one file as both input and output, writing the picture
    // could destroy the data it is drawn from.
    refuse_same_file(options.input, options.output);

    PlotSurvey survey = survey_plot(options);
    // Only the presence of such values is reported, without a count, and the run continues.
    if (survey.non_finite)
        con::line("Warning: " + options.input +
                  " holds values that are not finite numbers; they are left out.");
    // Here the number of values is known and goes into the message; at zero nothing is printed.
    if (survey.not_positive > 0)
        con::line("Warning: " + format_integer(survey.not_positive) +
                  " values at or below zero are left out of the logarithmic axis.");
    draw_plot(options, survey);
    // Reached after either warning too, so the exit code does not tell a caller that values were
    // left out.
    end_program(0);
}
