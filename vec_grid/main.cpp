// Vec_Grid: draws a complex matrix as a field of arrows, one per element, on
// a linear or a decibel scale.
#include <cctype>

#include "common/dialogue.h"
#include "common/platform/console.h"
#include "common/platform/exit.h"
#include "common/platform/files.h"
#include "common/plotfile.h"
#include "common/program_help.h"
#include "vec_grid/arrows.h"

namespace {

constexpr std::string_view kHelpPage1[] = {
    "Program Vec_Grid:",
    "",
    "This program creates a plot file for a matrix.  The resulting data file",
    "may be plotted with the command ZOVE HEADER OUTFILE where HEADER is a",
    "scatter plot header file, and OUTFILE is the output of this program.",
    "",
    "The calling format of Vec_Grid is:",
    "",
    "   Vec_Grid Infile Outfile [/dB dBfactor dBmin dBmax]",
    "",
    "where Infile is an input file that is in complex plot file format.  The",
    "/dB option makes it possible to plot the matrix values in decibels.  The",
    "angle of the vector is the same as for the non-dB case, but, the magnitude",
    "of the vector is changed to a dB scale.  If /dB is specified, then the dB",
    "factor, dBmin, and dBmax should also be specified.  The dB factor should",
    "normally be either 10 or 20, for 10*log10(data) or 20*log10(data), though any",
    "factor may be used.  Using dbfactor=1 results in a log scale (still log base",
    "10).  The dB minimum indicates the minimum dB value; values less than the",
    "specified minimum will be plotted as vectors with zero magnitude (as dots",
    "on the screen).  For example,",
    "",
    "   Vec_Grid Infile Outfile /dB 20 -40 40",
};
constexpr std::string_view kHelpPage2[] = {
    "",
    "would create a plot file, named Outfile.dat, from data in Infile.dat,",
    "converting the magnitudes of the complex vectors to decibels using",
    "20*log(data), where a plotted vector of zero length (a dot) would",
    "correspond to a vector of magnitude -40 dB or less, and the largest",
    "vector on the plot would correspond to 40 dB (or less if none of the",
    "vectors in the input data file were that large).  Any values in the data",
    "file that exceed dBmax will be clipped to dBmax.",
    "",
    "Note that the angle of the displayed vectors is dependent on the dimensions",
    "of the resulting plot.  The vector angles should be approximately correct",
    "for a square plot; if the plot is twice as long as it is high, then the",
    "vector angles will be distorted accordingly.  For printed plots, the plot",
    "dimensions may be set using the /HS option, or by changing the vertical and",
    "horizontal pixels using PARMTOOL.  For screen plots, the plotted area",
    "should be approximately square, and no adjustments should be necessary.",
    "This program is intended for showing trends within a matrix, and not for",
    "exhibiting precise vector angle and magnitude information.",
};

constexpr UsageItem kParameters[] = {
    {"Infile",
     "a complex matrix: a plot data file in complex layout (\".dat\" added to a name "
     "without an extension)"},
    {"Outfile", "the scatter file of arrows to write"},
    {"/dB dBfactor dBmin dBmax",
     "arrow lengths of dBfactor * log10 of the magnitude, a dot at dBmin or below, "
     "the longest arrow at dBmax or above"},
};
// Code 1 has an entry for each end_with_error message in get_decibel_scale and main, so a new
// check there needs its wording here too.
constexpr UsageItem kExitCodes[] = {
    {"0", "the arrows were written, or Esc at the help screen's pause"},
    {"1",
     "the help screen (no parameters), an option other than /dB, dBmin not "
     "below dBmax, a header error, an odd line count or no points, a file that "
     "ends before its data, the same file named twice, or the keyboard input "
     "ended"},
    kFileOperationFailed,
};
constexpr Usage kUsage{"Vec_Grid Infile Outfile [/dB dBfactor dBmin dBmax]", kParameters,
                       kExitCodes};

// The pause keeps the first page on the screen until the reader moves on. Esc there ends the
// program with code 0, as kExitCodes states, and the second page is not printed.
void show_help() {
    con::lines(kHelpPage1);
    more_pause();
    con::lines(kHelpPage2);
}

DecibelScale get_decibel_scale() {
    DecibelScale decibels;
    // Two file names alone select the linear scale. The three decibel numbers are given no values
    // on this path, so a user of the result has to test its on flag before reading them.
    if (param_count() <= 2) return decibels;
    std::string option;
    get_string_parameter(3, "Enter the option: ", option);
    // Upper-casing makes "/db" and "/dB" equal to "/DB" below. The cast to unsigned char is needed
    // because toupper is undefined for negative values other than EOF, which a plain char above
    // 127 can become.
    for (char& c : option) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (option != "/DB" && option != "DB") end_with_error("Error in optional parameters.");
    decibels.on = true;
    // With /dB 20 -40 40, a magnitude of 0.01 gives 20 * -2 = -40 and is drawn as a dot, while 100
    // gives 20 * 2 = 40 and gets the longest arrow.
    get_real_parameter(4, "Enter the dB factor: ", decibels.factor);
    get_real_parameter(5, "Enter the dB minimum: ", decibels.minimum);
    get_real_parameter(6, "Enter the dB maximum: ", decibels.maximum);
    // Equal limits are refused as well as reversed ones, so the range from minimum to maximum
    // always has a width above zero.
    if (!(decibels.minimum < decibels.maximum))
        end_with_error("Error: the minimum dB value must be less than the maximum dB value.");
    return decibels;
}

}  // namespace

int main(int argc, char** argv) {
    answer_help_and_version(argc, argv, "Vec_Grid", {kHelpPage1, kHelpPage2}, kUsage);
    start_program(argc, argv, show_help);
    std::string input_name, output_name;
    get_input_and_output_names(input_name, output_name);
    const DecibelScale decibels = get_decibel_scale();
    // This comes before the output is created, so naming one file twice ends the run with the
    // input untouched.
    refuse_same_file(input_name, output_name);

    // An input that cannot be opened is reported when its header is read;
    // the output is then not created.
    TextFile input(input_name);
    ReplacementFile output;
    {
        // The braces end the quiet state right after the reset, so that creating the output and
        // reading the header run with normal error handling.
        io::Unchecked quiet;
        input.reset();
    }
    if (io::remembered() == 0) output.create(output_name);
    PlotHeader header = read_new_header(input);
    // The input's shape is kept apart because the header's two counts are overwritten below for
    // the output, while both passes over the body still need the original ones.
    const MatrixShape shape{header.line_count, header.point_count};
    // Each matrix row takes a line of real parts and a line of imaginary parts: 6 lines make 3
    // rows, but 5 would leave a real line without its partner.
    if (shape.lines % 2 != 0)
        end_with_error({"Error: the number of lines in the input data file is not even,",
                        "as it should be for a complex data file."});
    if (shape.columns < 1)
        end_with_error("Error: the number of points in the input data file is less than 1.");

    // The first pass finds the largest magnitude (the decibel scale does not
    // use it) and ends the program if the body is short. A number it cannot
    // read is remembered and reported when the header is read again, before
    // anything is written.
    Real6 largest = 0.0;
    {
        io::Unchecked quiet;
        largest = largest_magnitude(input, shape);
        input.close();
        // The first pass has read through the body, so the input is closed and opened again to
        // start from the top.
        input.reset();
    }
    const Real6 scale = arrow_scale(decibels, largest);
    // Besides refreshing the header, this moves the input past it to the body, where write_arrows
    // expects to start.
    read_header(input, header);
    // Every element becomes a curve: 6 lines of 4 columns give 6 * 4 / 2 = 12. The product is
    // taken in 64 bits because it can overflow before the halving: 60000 * 60000 is 3.6 billion,
    // yet half of it fits 32 bits.
    header.line_count = static_cast<std::int32_t>(std::int64_t{shape.lines} * shape.columns / 2);
    // This must equal the number of points write_arrows puts out for each arrow.
    header.point_count = 5;
    write_header(output.file(), header);
    write_arrows(input, shape, scale, decibels, output.file());

    // The commit waits until all arrows are written, so a run that ends early never reaches it.
    output.commit();
    input.close();
    end_program(0);
}
