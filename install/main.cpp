// Install: checks that it runs in the graphics directory, writes the batch
// files that run the plotter, asks about the screen, the printers, disk paging
// and the plot parameters, and writes the answers to Environ.par.
#include "dialogue.h"
#include "dialogue_steps.h"
#include "install_files.h"
#include "platform/console.h"
#include "platform/exit.h"
#include "plot_rules.h"

int main(int argc, char** argv) {
    start_program(argc, argv);  // the parameters are not used
    Settings settings;
    start_screen();
    title_screen();
    if (!in_graphics_directory(settings)) {
        con::line("The installation program must be run from the graphics directory.");
        con::line("Program halted.");
        end_program(1);
    }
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
