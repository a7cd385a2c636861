#include "common/shell_escape.h"

#include "common/platform/console.h"
#include "common/platform/exit.h"
#include "common/platform/keyboard.h"
#include "common/platform/process.h"
#include "common/platform/terminal.h"

namespace {

// Runs the shell and waits until it ends. Returns 0, or the DOS error number
// of a start that failed (see process::run_and_wait).
int run_command_interpreter() {
    con::flush();
    term::suspend();
    int result = process::run_and_wait(process::user_shell());
    term::resume();
    return result;
}

void report_start_error(int error) {
    con::write("Error in executing DOS shell: ");
    switch (error) {
    case 2: con::line("Command.com not found."); break;
    case 8:
        con::line("Not enough memory!  Use memory option in");
        con::line("main program.  For example:  {$M $8000, $1000, $1000}");
        break;
    case 10: con::line("Invalid environment."); break;
    case 11: con::line("Invalid format."); break;
    default: break;  // the next line goes on on this screen line
    }
}

// The next key as an upper-case letter; an extended key (code 0 and its
// scan code) is one key and gives 0, so its scan code cannot choose.
int read_choice() {
    int key = kbd::read_key();
    if (key == 0) {
        kbd::read_key();
        return 0;
    }
    return key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key;
}

}  // namespace

void dos_shell_option() {
    if (!kbd::key_waiting()) return;
    con::end_line();
    con::end_line();
    con::line("Enter option: D = Exit to DOS shell");
    con::line("              H = Halt");
    con::line("              C = Continue");
    int choice;
    do choice = read_choice();
    while (choice != 'C' && choice != 'D' && choice != 'H');
    if (choice == 'H') end_program(1);
    if (choice == 'D') {
        con::line("Executing DOS shell; use EXIT to return to program.");
        int error = run_command_interpreter();
        if (error != 0) report_start_error(error);
    }
    con::line("Continuing program execution...");
}
