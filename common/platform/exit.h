// The ways out of a program: a normal end with an exit code, the fatal error
// line of a failed operation, and the end of the keyboard input. Each flushes
// the console and the open output files and gives the terminal back.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// Ends the program with the given exit code.
[[noreturn]] void end_program(int code);

// For a driver that runs the suite's routines over many inputs in one process
// (the fuzz targets): from the call of throw_at_end on, every way out writes
// its lines as usual and then throws ProgramEnd with the exit code instead of
// ending the process. The exit hooks do not run; the destructors passed on the
// way up close the files and delete the unfinished ones.
struct ProgramEnd {
    int code;
};
void throw_at_end();

// Writes "Runtime error N at WHERE." and ends with exit code N. WHERE says in
// plain words what failed, for example "reading data.dat".
[[noreturn]] void fatal_error(int code, std::string_view where);

// The end after an error that a program reports itself: writes the message
// as a line, or each of the lines, and ends with the exit code (1 unless
// another is given).
[[noreturn]] void end_with_error(std::string_view message, int code = 1);
[[noreturn]] void end_with_error(std::initializer_list<std::string_view> lines, int code = 1);
[[noreturn]] void end_with_error(const std::vector<std::string>& lines, int code = 1);

// Shows a program's help screen and ends with exit code 1.
[[noreturn]] void end_with_help(void (*show_help)());

// Writes "Error: the keyboard input has ended." and ends with exit code 1.
[[noreturn]] void keyboard_input_ended();

// Work to do on every way out (flushing open files), run before the console
// is flushed and the terminal given back.
using ExitHook = void (*)();
void add_exit_hook(ExitHook hook);
