// ListCols: makes a formatted text table of a linear plot data file.
#include "dialogue.h"
#include "platform/console.h"
#include "platform/exit.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "plotfile.h"
#include "table.h"

namespace {

void show_help() {
    con::clear_screen();
    con::lines({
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
    });
}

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
    start_program(argc, argv);
    if (param_count() == 0) end_with_help(show_help);
    TextFile input, output;
    open_input_and_output(input, output);

    FormatTable format;
    format.fill(ask_format());

    PlotHeader header;
    clear_header(header);
    read_header(input, header);
    write_header(output, header);
    write_table(input, header, format, output);

    output.close();
    input.close();
    end_program(0);
}
