// Col2Xy: turns a free-form text table into a plot data file of scatter sets,
// each taking its x and y values from a pair of the table's columns.
#include "col2xy/table.h"
#include "common/dialogue.h"
#include "common/lineedit.h"
#include "common/platform/console.h"
#include "common/platform/exit.h"
#include "common/platform/files.h"
#include "common/platform/keyboard.h"
#include "common/program_help.h"
#include "common/realfmt.h"

namespace {

// Checks the whole request before writing any curve: the parameters first, then the table itself,
// which survey_table reads through once to find its largest count of numbers and how many rows
// have it. That width decides whether the chosen columns exist and how many sets there are.
// write_sets then reads the input again from its start, using the survey's figures for the
// headings. Errors found on the way end the program before the output is committed.
constexpr std::string_view kHelpPage1[] = {
    "Program Col2Xy:  Read Table Scatter",
    "",
    "",
    "Program Col2Xy provides an interface between the plotting",
    "software and non-standard data files.  ZOVE expects data to",
    "be in a data file in a particular format.  Data that is to be",
    "plotted often comes in tabular form; this program will convert",
    "data from tabular form to the ZOVE format.",
    "",
    "Col2Xy creates a ZOVE data file in Scatter format; program",
    "Col2Seq is similar, except that a linear file is created.",
    "",
    "The command format is:",
    "",
    "  Col2Xy InFile OutFile [pairing indicators]",
    "",
    "The \"pairing indicators\" are optional (don't include the \"[\"",
    "and \"]\" in the command) and indicate which columns are to be",
    "paired together.  The default is to have the first column",
    "indicate the x coordinate of the first data set; the second",
    "column indicate the y coordinate of the first set; the third",
    "and fourth column indicate the x and y coordinates of the",
    "second set and so on.  If the \"pairing indicators\" are entered",
    "as: \"3 5  4 2  1 6\", then the third and fifth columns will be",
};
// Continues the sentence that the first page breaks off, so the two pages must be edited together.
// The limits in this text are typed by hand and have to follow kMaxValues and kMaxIndicators.
constexpr std::string_view kHelpPage2[] = {
    "the x and y coordinates of the first set, columns 4 and 2 will",
    "form the second set, and columns 1 and 6 will form the third",
    "data set.  Up to 4096 columns are allowed, though the \"pairing",
    "indicators\" are limited to 8 numbers.  If pairing indicators are used,",
    "then only those columns will be included in the output file, all other",
    "columns will be ignored.",
};

constexpr UsageItem kParameters[] = {
    {"InFile", "the text table (\".dat\" added to a name without an extension)"},
    {"OutFile", "the plot data file of scatter curves to write"},
    {"pairing indicators",
     "2 to 8 column numbers, taken in pairs as the x and y columns of each curve "
     "(default 1 2, 3 4, ...)"},
};
// These texts describe exits made in several places, among them read_pairing, main and
// survey_table, so a new error exit there needs its reason added here.
constexpr UsageItem kExitCodes[] = {
    {"0", "the curves were written"},
    {"1",
     "the help screen (fewer than two parameters), an odd number of indicators "
     "or more than eight, a column the table lacks, fewer than two data rows, "
     "no row of two numbers, a row of more than 4096 numbers, the same file "
     "named twice, H at the menu of a key pressed during the run, or the "
     "keyboard input ended"},
    kFileOperationFailed,
};
constexpr Usage kUsage{"Col2Xy InFile OutFile [pairing indicators]", kParameters, kExitCodes};

void show_help() {
    con::clear_screen();
    con::lines(kHelpPage1);
    // The next line overwrites the prompt. The key is read (an extended key
    // whole), so that it cannot reach the shell once the program has ended.
    con::write("Hit any key to continue...\r");
    // The second page is shown whatever wait_key answers; its result only decides whether there is
    // a key to read.
    if (kbd::wait_key()) read_key_pair();
    con::lines(kHelpPage2);
}

// The two file names count as parameters, so an even total means an even number of indicators. For
// "3 5 4 2" the total is 6, given becomes 4 and parameter 3 goes to indicators[0]. With no
// indicators given stays 0, which makes the sets take the columns in order. Whether the columns
// exist is checked later, once the table's width is known.
Pairing read_pairing() {
    Pairing pairing;
    int params = param_count();
    if (params % 2 != 0 || params > 2 + kMaxIndicators)
        end_with_error(
            {"Error in command line: the number of \"pairing indicators\" is not", "even."});
    pairing.given = params - 2;
    for (int k = 1; k <= pairing.given; ++k)
        get_integer_parameter(k + 2, "", pairing.indicators[static_cast<std::size_t>(k - 1)]);
    return pairing;
}

// The survey restarts its row count whenever a wider row appears. Fifty rows of 3 numbers and one
// stray row of 12 therefore give width 12 and a single data row, and showing that row lets the
// user find it.
[[noreturn]] void end_with_single_row(int width, const std::string& row) {
    end_with_error({
        "Error: only one row of data was detected in the input data file.",
        "That row has " + format_integer(width) + " columns.  Since Col2Xy keys on the maximum",
        "number of columns found in any row, it is possible that one extraneous",
        "row is causing trouble.  Inspect the data file for this kind of problem.",
        "",
        "The maximum number of columns was found on the following line:",
        row,
    });
}

}  // namespace

int main(int argc, char** argv) {
    answer_help_and_version(argc, argv, "Col2Xy", {kHelpPage1, kHelpPage2}, kUsage);
    start_program(argc, argv, show_help, 2);
    TextFile input;
    ReplacementFile output;
    open_input_and_output(input, output);

    // Read ahead of the survey, so a wrong number of indicators is reported without going through
    // the table.
    Pairing pairing = read_pairing();
    TableSurvey table = survey_table(input);
    // Every missing column is reported in one go, in the order given: with indicators 3 5 4 6 and
    // a table 4 wide, columns 5 and 6 are both named.
    if (auto missing = missing_columns(pairing, table.width); !missing.empty()) {
        std::vector<std::string> errors;
        for (std::int32_t column : missing)
            errors.push_back("Error: column " + format_integer(column) +
                             " does not exist in the input file.");
        end_with_error(errors);
    }

    if (table.rows < 2) end_with_single_row(table.width, table.first_row);
    // A width of 1 or 0 would give no sets at all, since the columns are taken in pairs.
    if (table.width < 2)
        end_with_error(
            "Error: no row of the input file holds two numbers, so no data set can be formed.");

    // The count must come before write_sets, which takes the current output position as the start
    // of the first set. It is the same sets(width) that write_sets uses, so the two agree: a width
    // of 7 without indicators gives 3 sets and leaves the seventh column out.
    output.file().write_line(format_integer(pairing.sets(table.width)));
    write_sets(input, table, pairing, output.file());

    // Reached only after all sets are written, since the error exits above end the program first.
    output.commit();
    input.close();
    end_program(0);
}
