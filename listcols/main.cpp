// ListCols: makes a formatted text table of a linear plot data file.
#include "common/dialogue.h"
#include "common/platform/console.h"
#include "common/platform/exit.h"
#include "common/platform/files.h"
#include "common/platform/keyboard.h"
#include "common/plotfile.h"
#include "common/program_help.h"
#include "listcols/table.h"

namespace {

constexpr std::string_view kHelpText[] = {
    "",
    "Program ListCols: Make a table from a plot file",
    "",
    "This program generates a table from an input data file.",
    "The data file must be in linear plot (i.e. not scatter plot",
    "format.  The maximum number of lines is unlimited; the",
    "number of data items per line is 4096, though more than",
    "about 20 items becomes unreasonable for a formatted table.",
    "The input data must be real.",
    "",
    "The calling format is: ListCols InFile OutFile",
    "",
};

constexpr UsageItem kParameters[] = {
    {"InFile", "a plot data file in linear layout (\".dat\" added to a name without an extension)"},
    {"OutFile", "the text table to write; the format string is read from standard input"},
};
constexpr UsageItem kExitCodes[] = {
    {"0", "the table was written"},
    {"1",
     "the help screen (no parameters), a header error, a file that ends before "
     "its data, the same file named twice, or the keyboard input ended"},
    kFileOperationFailed,
};
constexpr Usage kUsage{"ListCols InFile OutFile", kParameters, kExitCodes};

// Handed to start_program as the screen for a run without parameters; the same text also goes to
// answer_help_and_version.
void show_help() {
    con::clear_screen();
    con::lines(kHelpText);
}

// Returns the typed line for FormatTable::fill, which takes the numbers in pairs: "5 2 6 4" gives
// column 1 width 5 with 2 decimals and column 2 width 6 with 4. Columns without numbers keep width
// 8 and 3 decimals, and a lone last width keeps 3 decimals.
std::string ask_format() {
    con::lines({
        "",
        "Enter a string of format field lengths.  For example:",
        "",
        " 5 2   6 4    8 2    4 1   5 0   6 2 ",
        "",
        "This format line would print the first value in a field",
        "five characters wide, with two places after the decimal,",
        "the next field would be six characters wide with four",
        "places after the decimal, and so on.",
        "",
        "Enter the format string:",
    });
    return cut(kbd::read_line());
}

}  // namespace

int main(int argc, char** argv) {
    answer_help_and_version(argc, argv, "ListCols", {kHelpText}, kUsage);
    start_program(argc, argv, show_help);
    TextFile input;
    ReplacementFile output;
    // Both files are opened before the format is asked for, so the user types it only once the
    // file names have been dealt with.
    open_input_and_output(input, output);

    FormatTable format;
    format.fill(ask_format());

    // Reading the header leaves input at the first line of the body, where write_table has to
    // start.
    PlotHeader header = read_new_header(input);
    // The header must be in the output before write_table runs, because the place of each row is
    // counted from the current output position. If write_table has to begin the output again, it
    // writes this same header itself.
    write_header(output.file(), header);
    write_table(input, header, format, output.file());

    // Comes only after write_table has returned, since until then the output may still be
    // rewritten from its beginning.
    output.commit();
    input.close();
    end_program(0);
}
