// Terminal state: which standard streams are terminals, raw key mode, and the
// promise that whatever mode the program set is undone on every way out.
#pragma once

namespace term {

bool input_is_tty();
bool output_is_tty();

// Raw mode on standard input (no echo, no line buffering, no signals from keys).
// Does nothing when standard input is not a terminal.
void enter_raw();
void leave_raw();
bool in_raw();

// Writes bytes straight to standard output, bypassing the console buffer
// (for control sequences that must go out while restoring).
void write_raw(const char* data, long size);

// A hook runs when the terminal is given back (exit, fatal error, signal,
// suspend) and again, with reapply true, when the program continues after
// a suspend. Hooks run in the reverse order of their registration.
using RestoreHook = void (*)(bool reapply);
void add_restore_hook(RestoreHook hook);

// Gives the terminal back: runs the hooks and leaves raw mode.
void restore();

// Lends the terminal to another program that runs while this one waits:
// suspend() gives it back as restore() does, resume() puts back raw mode (if
// it was on) and runs the hooks with reapply true, as after a suspend.
void suspend();
void resume();

// Work that must still be done when a signal ends the program (INT, TERM,
// HUP, QUIT, and every other whose default action ends it: PIPE, ALRM, USR1,
// XCPU, ...), such as deleting unfinished files; it runs in the signal
// handler, so it may only make async-signal-safe calls. Adding one installs
// the handlers of those signals.
using SignalHook = void (*)();
void add_fatal_signal_hook(SignalHook hook);
// The size of the terminal on standard output, read again after each change
// of size; false when it cannot be told (not a terminal). The first call
// starts watching for changes (SIGWINCH).
bool size(int& columns, int& rows);
// True once after each change of the terminal's size.
bool take_resize();

// Installs the signal handlers (the signals that end the program, TSTP,
// CONT). Called once at program start; safe to call again.
void install_signal_handlers();

}  // namespace term
