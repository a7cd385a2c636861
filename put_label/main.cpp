// Put_Label: edits the text labels of a plot data file on a full-screen form
// and writes the file anew under another name.
#include "dialogue.h"
#include "labels.h"
#include "lineedit.h"
#include "platform/console.h"
#include "platform/exit.h"
#include "platform/files.h"
#include "plotfile.h"

namespace {

void show_help() {
    con::clear_screen();
    con::end_line();
    for (const char* text : {
             "Program Put_label",
             "This program adds text to a plot.  The calling format is:",
             "   Put_Label InputFile OutputFile",
             "The text fields may then be edited.",
         }) {
        con::line(text);
        con::end_line();
    }
}

}  // namespace

int main(int argc, char** argv) {
    start_program(argc, argv);
    if (param_count() == 0) end_with_help(show_help);
    SAVE_SCREEN();
    std::string input_name, output_name;
    GET_STRING_PARAMETER(1, "Enter the input file name: ", input_name);
    GET_STRING_PARAMETER(2, "Enter the output file name: ", output_name);
    DEFAULT_EXTENSION(input_name, ".dat");
    DEFAULT_EXTENSION(output_name, ".dat");
    if (input_name == output_name) {
        con::line("Error: the input file cannot be the same as the output file.");
        end_program(1);
    }
    refuse_same_file(input_name, output_name);

    TextFile input(input_name), output(output_name);
    input.reset();
    output.rewrite();
    PLOT_HEADER header;
    CLEAR_HEADER(header);
    READ_HEADER(input, header);
    EDIT_LABELS(header);
    WRITE_HEADER(output, header);
    COPY_BODY(input, output);
    output.close();
    input.close();
    RESTORE_SCREEN();
    end_program(0);
}
