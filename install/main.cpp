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
    START_SCREEN();
    TITLE_SCREEN();
    if (!IN_GRAPHICS_DIRECTORY(settings)) {
        con::line("The installation program must be run from the graphics directory.");
        con::line("Program halted.");
        end_program(1);
    }
    settings.MATH_COPROCESSOR = 'y';  // always present on this machine
    WRITE_BATCH_FILES(settings);

    ASK_SCREEN_TYPE(settings);
    ASK_SCREEN_DUMP_PRINTER(settings);
    ASK_HIRES_PRINTER(settings);
    ASK_DISK_PAGING(settings);
    if (ASK_SKIP(settings))
        ASK_PLOT_PARAMETERS(settings);
    else
        TAKE_DEFAULTS(settings);

    WRITE_ENVIRON(settings);
    CLOSING_SCREEN();
    end_program(0);
}
