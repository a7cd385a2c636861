// The keyboard: line entries and single keys from standard input.
//
// Keys are codes as the old keyboard gave them: an ordinary key is its byte,
// Enter is 13 (CR, LF or CR LF), and an extended key is the code 0 followed by
// its PC scan code, whether it arrived as NUL + scan byte or as one of the
// terminal's control sequences. Every key typed reaches the program in order.
//
// When standard input is exhausted, every read that needs an entry or a key
// ends the program with "Error: the keyboard input has ended." and exit code 1.
#pragma once

#include <string>
#include <string_view>

namespace kbd {

// One line entry, without its line end. On a terminal the line is echoed on
// the console and can be corrected with Backspace.
std::string read_line();

// The next key code (see above).
int read_key();

// Waits until a key is available without reading it. Returns false when the
// input has ended (a "hit any key" wait then goes on as for a key).
bool wait_key();

// True when a key is waiting. Looks only at a terminal: when standard input is
// not a terminal this is always false. Meant to be asked on every pass of a
// long loop: the terminal is looked at no more than every few milliseconds,
// so a key may be seen that much later.
bool key_waiting();

// For tests: bytes that the keyboard delivers before standard input.
void feed(std::string_view bytes);

// Scan codes of the extended keys the suite uses.
enum Scan : int {
    F1 = 59, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11 = 133, F12 = 134,
    Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79,
    Down = 80, PgDn = 81, Ins = 82, Del = 83,
    CtrlLeft = 115, CtrlRight = 116, CtrlEnd = 117, CtrlPgDn = 118, CtrlHome = 119,
    CtrlPgUp = 132, CtrlUp = 141, CtrlDown = 145,
};

}  // namespace kbd
