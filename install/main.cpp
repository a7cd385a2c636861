// Install: checks that it runs in the graphics directory, writes the batch
// files that run the plotter, asks about the screen, the printers, disk paging
// and the plot parameters, and writes the answers to Environ.par.
#include "common/dialogue.h"
#include "common/platform/exit.h"
#include "common/program_help.h"
#include "install/dialogue_steps.h"
#include "install/install_files.h"
#include "install/plot_rules.h"

namespace {

constexpr std::string_view kHelpText[] = {
    "Program Install",
    "",
    "This program installs the plotting package in the graphics directory,",
    "the directory that holds the package's programs and this program's own",
    "file Install: run it from there.  It writes the batch files Plot.bat,",
    "Two_d.bat, Three_d.bat and Scatter.bat, asks about the screen, the",
    "printers, disk paging and the plot settings, and writes the answers to",
    "Environ.par.  Every answer is a line of the keyboard input, except the",
    "orientation, which is one key.",
};

constexpr UsageItem kExitCodes[] = {
    {"0", "the installation is complete"},
    {"1", "not started in the graphics directory, or the keyboard input ended"},
    {"N", "Runtime error N of a file that cannot be written (5 access denied, 101 write error)"},
};
constexpr Usage kUsage{"Install", {}, kExitCodes};

}  // namespace

int main(int argc, char** argv) {
    answer_help_and_version(argc, argv, "Install", {kHelpText}, kUsage);
    start_program(argc, argv);  // the parameters are not used
    Settings settings;
    start_screen();
    title_screen();
    if (!in_graphics_directory(settings))
        end_with_error({"The installation program must be run from the graphics directory.",
                        "Program halted."});
    settings.math_coprocessor = 'y';  // always present on this machine
    write_batch_files(settings);

    ask_screen_type(settings);
    ask_screen_dump_printer(settings);
    ask_hires_printer(settings);
    ask_disk_paging(settings);
    if (wants_plot_questions(settings))
        ask_plot_parameters(settings);
    else
        take_defaults(settings);

    write_environ(settings);
    closing_screen();
    end_program(0);
}
