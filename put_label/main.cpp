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
    save_screen();
    std::string input_name, output_name;
    get_string_parameter(1, "Enter the input file name: ", input_name);
    get_string_parameter(2, "Enter the output file name: ", output_name);
    default_extension(input_name, ".dat");
    default_extension(output_name, ".dat");
    if (input_name == output_name) {
        con::line("Error: the input file cannot be the same as the output file.");
        end_program(1);
    }
    refuse_same_file(input_name, output_name);

    TextFile input(input_name), output(output_name);
    input.reset();
    output.rewrite();
    PlotHeader header;
    clear_header(header);
    read_header(input, header);
    edit_labels(header);
    write_header(output, header);
    copy_body(input, output);
    output.close();
    input.close();
    restore_screen();
    end_program(0);
}
