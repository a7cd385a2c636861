/*
 * Ends the program: the error and help routines put out their text, then go through end_program,
 * which runs the exit hooks, flushes the console, restores the terminal and exits, or throws
 * ProgramEnd once throw_at_end has been called.
 */
#include "common/platform/exit.h"

#include <cstdlib>
#include <string>

#include "common/platform/console.h"
#include "common/platform/hooks.h"
#include "common/platform/terminal.h"

namespace {
HookList<ExitHook> hooks;
bool ending = false;
bool throwing = false;
}  // namespace

void add_exit_hook(ExitHook hook) { hooks.add(hook); }

void throw_at_end() { throwing = true; }

void end_program(int code) {
    if (throwing) {
        con::flush();
        throw ProgramEnd{code};
    }
    if (!ending) {  // a hook that fails must not loop back here
        ending = true;
        hooks.run_last_first();
    }
    con::flush();
    term::restore();
    // _Exit runs no static destructors or atexit handlers and flushes no stdio buffers, so output
    // still held in memory must be written by a hook or the flush above.
    std::_Exit(code);
}

void fatal_error(int code, std::string_view where) {
    end_with_error("Runtime error " + std::to_string(code) + " at " + std::string(where) + ".",
                   code);
}

void end_with_error(std::string_view message, int code) {
    con::line(message);
    end_program(code);
}

void end_with_error(std::initializer_list<std::string_view> lines, int code) {
    con::lines(lines);
    end_program(code);
}

void end_with_error(const std::vector<std::string>& lines, int code) {
    for (const std::string& line : lines) con::line(line);
    end_program(code);
}

void end_with_help(void (*show_help)()) {
    show_help();
    end_program(1);
}

void keyboard_input_ended() { end_with_error("Error: the keyboard input has ended."); }
