// Put_Label: edits the text labels of a plot data file on a full-screen form
// and writes the file anew under another name.
#include "common/dialogue.h"
#include "common/lineedit.h"
#include "common/platform/console.h"
#include "common/platform/exit.h"
#include "common/platform/files.h"
#include "common/plotfile.h"
#include "common/program_help.h"
#include "put_label/labels.h"

namespace {

// Passes a plot data file from input to output with a new header. The header is read, edited in
// memory on the form and written out, then the remaining lines are copied, so the input must stand
// just behind its header when the copying starts. The output is committed only after everything
// has been written to it.
constexpr std::string_view kHelpText[] = {
    "Program Put_label",
    "This program adds text to a plot.  The calling format is:",
    "   Put_Label InputFile OutputFile",
    "The text fields may then be edited.",
};

constexpr UsageItem kParameters[] = {
    {"InputFile",
     "the plot data file whose labels are edited (\".dat\" added to a name without "
     "an extension)"},
    {"OutputFile", "the file written anew with the edited labels; not the input"},
};
constexpr UsageItem kExitCodes[] = {
    {"0", "the file was written"},
    {"1",
     "the help screen (no parameters), a header error, the same file named "
     "twice, or the keyboard input ended"},
    kFileOperationFailed,
};
constexpr Usage kUsage{"Put_Label InputFile OutputFile", kParameters, kExitCodes};

void show_help() {
    con::clear_screen();
    con::end_line();
    for (std::string_view text : kHelpText) {
        con::line(text);
        con::end_line();
    }
}

}  // namespace

int main(int argc, char** argv) {
    answer_help_and_version(argc, argv, "Put_Label", {kHelpText}, kUsage);
    start_program(argc, argv, show_help);
    // Paired with restore_screen below, because the form clears the screen and draws over it.
    save_screen();
    std::string input_name, output_name;
    get_input_and_output_names(input_name, output_name);
    // Checked before either file is opened, since the output is written while the input is still
    // being read.
    refuse_same_file(input_name, output_name);

    TextFile input(input_name);
    input.reset();
    ReplacementFile output(output_name);
    PlotHeader header = read_new_header(input);
    edit_labels(header);
    write_header(output.file(), header);
    // Goes on from where read_new_header stopped, so nothing may read from the input in between.
    copy_body(input, output.file());
    output.commit();
    input.close();
    restore_screen();
    end_program(0);
}
