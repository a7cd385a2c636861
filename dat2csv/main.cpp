// Dat2Csv: writes the data of a plot data file of any layout, text or
// binary, as CSV or tab-separated values, with the texts of its header in a
// second, small table.
#include "common/dialogue.h"
#include "common/platform/console.h"
#include "common/platform/exit.h"
#include "common/program_help.h"
#include "dat2csv/dat2csv.h"

namespace {

// These lines go two ways: show_help puts them on the screen, and main hands them to
// answer_help_and_version, so one edit changes both.
constexpr std::string_view kHelpText[] = {
    "",
    "Program Dat2Csv: Write a plot file as a CSV table",
    "",
    "This program writes the data of a plot data file, in linear,",
    "scatter or complex layout or in the binary form, as a table",
    "that spreadsheets and data tools read: one row for each value",
    "(linear), point (scatter) or matrix element (complex).  The",
    "titles, labels, icons and values of the file's header go into",
    "a second table beside it, OutFile with the extension .meta.csv.",
    "",
    "The calling format is: Dat2Csv InFile [OutFile] [/t] [/w] [/c]",
    "",
    "  OutFile   the table; InFile with the extension .csv if not given",
    "  /t        tab-separated values (OutFile .tsv if not given)",
    "  /w        a linear file with one column for each line",
    "  /c        a linear file of 2R lines read as a complex matrix",
    "",
};

constexpr UsageItem kParameters[] = {
    {"InFile",
     "the plot data file, text or binary (\".dat\" added to a name without an "
     "extension)"},
    {"OutFile", "the table to write; InFile with the extension .csv (.tsv with /t) when not given"},
    {"/t", "tab-separated values with LF line ends instead of CSV"},
    {"/w", "for a linear file: a row for each index, a column for each line"},
    {"/c",
     "for a linear file of an even number of lines: lines 2r-1 and 2r are the real and "
     "imaginary parts of row r of a complex matrix"},
};
constexpr UsageItem kExitCodes[] = {
    {"0", "the table was written"},
    {"1",
     "the help screen (no parameters), a parameter not understood, /w or /c on a file they "
     "do not fit, a header error, a file that ends before its data, the same file given "
     "twice, a pipe or a device as the input, or the keyboard input ended"},
    kFileOperationFailed,
};
constexpr Usage kUsage{"Dat2Csv InFile [OutFile] [/t] [/w] [/c]", kParameters, kExitCodes};

void show_help() {
    con::clear_screen();
    con::lines(kHelpText);
}

}  // namespace

int main(int argc, char** argv) {
    // Comes before start_program and read_options, so a request for help or the version is looked
    // at before the parameters are read as file names and options.
    answer_help_and_version(argc, argv, "Dat2Csv", {kHelpText}, kUsage);
    start_program(argc, argv, show_help);
    ExportOptions options = read_options();
    // The two names are compared before export_plot runs, so that one file is not both read and
    // written as the table.
    refuse_same_file(options.input, options.output);
    export_plot(options);
    // Reached only when export_plot returns, which makes exit code 0 mean that the table was
    // written.
    end_program(0);
}
