// Xy2Circ: turns scatter curves of (angle, magnitude) points into a polar plot
// with radial lines and labelled range circles.
#include "dialogue.h"
#include "platform/console.h"
#include "platform/exit.h"
#include "platform/files.h"
#include "polar.h"
#include "realfmt.h"

namespace {

void show_help() {
    con::lines({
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
    });
    more_pause();
    con::lines({
        "The angles are normally 0 degrees to the left, increasing angle counter-",
        "clockwise.  If /alt is used, then 0 degrees is straight up, and the angle",
        "increses clockwise.",
        "",
    });
}

}  // namespace

int main(int argc, char** argv) {
    start_program(argc, argv);
    if (param_count() == 0) end_with_help(show_help);
    std::string input_name, output_name;
    std::int32_t output_type, circles;
    PolarPlot plot;
    get_string_parameter(1, "Enter the input file name: ", input_name);
    get_string_parameter(2, "Enter the output file name: ", output_name);
    default_extension(input_name, ".dat");
    default_extension(output_name, ".dat");
    get_integer_parameter(3, "Enter the output type: ", output_type);
    get_real_parameter(4, "Enter the inner circle value: ", plot.minimum_value);
    get_integer_parameter(5, "Enter the number of circles: ", circles);
    get_real_parameter(6, "Enter the step size: ", plot.step);
    plot.circles = circles;
    scan_options(plot, 7);

    if (!set_scale(plot, output_type))
        end_with_error("Error: output type " + format_integer(output_type) + " is not valid.");
    // A negative count would announce fewer curves than the file holds.
    if (plot.circles < 0) end_with_error("Error: the number of circles must not be negative.");
    if (!file_exists(input_name))
        end_with_error("Error: " + input_name + " does not exist.  Program Halted.");
    refuse_same_file(input_name, output_name);
    if (file_exists(output_name)) ask_overwrite(output_name);

    TextFile input(input_name), output(output_name);
    input.reset();
    output.rewrite();
    convert_to_polar(input, output, plot);
    output.close();
    input.close();
    end_program(0);
}
