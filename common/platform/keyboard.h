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

// Codes of the ordinary keys the suite looks at (an extended key is 0, then
// its scan code).
enum Key : int {
    kBackspace = 8,
    kEnter = 13,
    kCtrlQ = 17,
    kCtrlX = 24,
    kCtrlZ = 26,  // the end of a text file: never a character of a text
    kEsc = 27,
    kRubout = 127,  // what a terminal's Backspace key sends
};

// Scan codes of the extended keys the suite uses.
enum Scan : int {
    kF1 = 59,
    kF2,
    kF3,
    kF4,
    kF5,
    kF6,
    kF7,
    kF8,
    kF9,
    kF10,
    kF11 = 133,
    kF12 = 134,
    kHome = 71,
    kUp = 72,
    kPgUp = 73,
    kLeft = 75,
    kRight = 77,
    kEnd = 79,
    kDown = 80,
    kPgDn = 81,
    kIns = 82,
    kDel = 83,
    kCtrlLeft = 115,
    kCtrlRight = 116,
    kCtrlEnd = 117,
    kCtrlPgDn = 118,
    kCtrlHome = 119,
    kCtrlPgUp = 132,
    kCtrlUp = 141,
    kCtrlDown = 145,
};

}  // namespace kbd

// A key as a pair: an ordinary key is its character with a blank scan code;
// an extended key (the code 0, then its scan code) is 27 with its scan code,
// so that 27 with a blank scan code is the Esc key itself.
struct KeyPair {
    unsigned char key;
    unsigned char scan;
};
constexpr unsigned char kNoScan = ' ';
inline bool is_esc(KeyPair k) { return k.key == kbd::kEsc && k.scan == kNoScan; }

// The next key, whatever it is.
KeyPair read_key_pair();
