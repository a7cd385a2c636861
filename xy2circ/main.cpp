// Xy2Circ: turns scatter curves of (angle, magnitude) points into a polar plot
// with radial lines and labelled range circles.
#include "common/dialogue.h"
#include "common/platform/console.h"
#include "common/platform/exit.h"
#include "common/platform/files.h"
#include "common/program_help.h"
#include "common/realfmt.h"
#include "xy2circ/polar.h"

namespace {

constexpr std::string_view kHelpPage1[] = {
    "",
    "  Program Xy2Circ",
    "",
    "  This program reads in a file in plot format and writes out another",
    "  file in scatter plot format which will produce a polar plot.  The input",
    "  file should be is scatter format, with the horizontal value indicating",
    "  the angle and the vertical value indicating the magnitude.",
    "",
    "Command syntax:",
    "  Xy2Circ infile outfile output_type min num_circles step [/deg]",
    "",
    "Where",
    "      output_type = 0 - linear scale",
    "                    1 - db scale, *10",
    "                    2 - db scale, *20",
    "                    3 - log scale",
    "      min         = The value of the center circle",
    "      num_circles = The number of circles to mark on the plot",
    "      step        = The step size from circle to circle",
    "      [/deg]      = Option to indicate angles are in degrees",
    "      [/alt]      = Alternate orientation: 0 up, increases clockwise",
    "",
};
constexpr std::string_view kHelpPage2[] = {
    "The angles are normally 0 degrees to the left, increasing angle counter-",
    "clockwise.  If /alt is used, then 0 degrees is straight up, and the angle",
    "increses clockwise.",
    "",
};

constexpr UsageItem kParameters[] = {
    {"infile",
     "scatter curves of (angle, magnitude) points (\".dat\" added to a name without "
     "an extension)"},
    {"outfile", "the polar plot to write; an existing file after a yes"},
    {"output_type", "the radial scale: 0 linear, 1 10*log10, 2 20*log10, 3 log10"},
    {"min", "the value at the centre"},
    {"num_circles", "the number of range circles"},
    {"step", "the step from one circle to the next"},
    {"/deg", "angles in degrees (any later parameter holding a d)"},
    {"/alt", "0 straight up, angles growing clockwise (one holding an a)"},
};
// Code 1 also covers failures raised in polar.cpp, such as a number line that cannot be read or a
// no in ask_overwrite, so changes there may need a new entry here.
constexpr UsageItem kExitCodes[] = {
    {"0", "the plot was written, or Esc at the help screen's pause"},
    {"1",
     "the help screen (no parameters), an output type other than 0 to 3, a "
     "negative number of circles, a missing input, a header error, a file that "
     "ends before its data, the same file named twice, no to the overwrite "
     "question, a line that is no number, or the keyboard input ended"},
    kFileOperationFailed,
};
constexpr Usage kUsage{"Xy2Circ infile outfile output_type min num_circles step [/deg] [/alt]",
                       kParameters, kExitCodes};

void show_help() {
    con::lines(kHelpPage1);
    more_pause();
    con::lines(kHelpPage2);
}

}  // namespace

// Parameters are read and checked first, then the files, and only then is the output opened. The
// settings collect in plot, which convert_to_polar takes by value, so the grid can switch its own
// copy to radians without changing this one.
int main(int argc, char** argv) {
    answer_help_and_version(argc, argv, "Xy2Circ", {kHelpPage1, kHelpPage2}, kUsage);
    start_program(argc, argv, show_help);
    std::string input_name, output_name;
    std::int32_t output_type, circles;
    PolarPlot plot;
    get_input_and_output_names(input_name, output_name);
    get_integer_parameter(3, "Enter the output type: ", output_type);
    get_real_parameter(4, "Enter the inner circle value: ", plot.minimum_value);
    get_integer_parameter(5, "Enter the number of circles: ", circles);
    get_real_parameter(6, "Enter the step size: ", plot.step);
    plot.circles = circles;
    // Scanning starts after the six fixed parameters and looks at single letters, so "/da" turns
    // on both degrees and the alternate orientation, and a parameter with neither letter is passed
    // over.
    scan_options(plot, 7);

    // The call does more than validate: it stores the radial scale in plot, so it has to come
    // before the conversion. Type 2, for example, sets logarithmic with a factor of 20.
    if (!set_scale(plot, output_type))
        end_with_error("Error: output type " + format_integer(output_type) + " is not valid.");
    // A negative count would announce fewer curves than the file holds.
    if (plot.circles < 0) end_with_error("Error: the number of circles must not be negative.");
    // A missing input is reported before the overwrite question, so nobody is asked about an
    // output that could not be made.
    if (!file_exists(input_name))
        end_with_error("Error: " + input_name + " does not exist.  Program Halted.");
    refuse_same_file(input_name, output_name);
    // ask_overwrite returns only after a yes; a no ends the program, and other answers are asked
    // again.
    if (file_exists(output_name)) ask_overwrite(output_name);

    TextFile input(input_name);
    input.reset();
    ReplacementFile output(output_name);
    // The header written here announces the data curves plus 36 radial lines plus the circles: 2
    // curves and 4 circles give 42.
    convert_to_polar(input, output.file(), plot);
    // Committing comes last because convert_to_polar can end the program midway, for instance on a
    // short body.
    output.commit();
    input.close();
    end_program(0);
}
