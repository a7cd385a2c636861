// The 80 x 25 colour text screen, kept as a model of cells (character and
// attribute), a current window and a cursor, as the old video memory was.
// Every console write goes through it: text wraps at the window's right edge
// and scrolls the window only.
//
// On a terminal the model is drawn with control sequences through a viewport
// of the terminal's size at its top left: a terminal of at least 80 x 25 shows
// all of it; one with fewer rows shows the rows around the cursor, following
// it as a scrolling console does; one with fewer columns cuts each row. After
// a change of the terminal's size the next flush draws the view again. Until
// the program clears the whole screen it writes where the terminal's cursor
// stands, moving the cursor relative to it, so prompts and messages simply
// follow the shell's output. Off a terminal only the
// characters, carriage returns and line feeds go out, so a transcript can be
// compared byte for byte.
//
// Positions are (column, row) from 1. Colours are those of the PC: 0 black,
// 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 light grey, 8 to 15
// their bright forms; an attribute is foreground + 16 * background (+ 128 to
// blink).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace screen {

constexpr int kColumns = 80;
constexpr int kRows = 25;
constexpr std::uint8_t kNormalAttr = 0x07;  // light grey on black, as at start

// Sets the window (absolute corners) and puts the cursor at its top left.
// Corners outside the screen or crossed are ignored.
void window(int x1, int y1, int x2, int y2);
void clear();              // the window, in the current attribute; cursor to 1,1
void clear_eol();          // from the cursor to the window's right edge; cursor stays
void go_to(int x, int y);  // relative to the window; ignored outside it
int where_x();             // relative to the window
int where_y();
int window_width();
int window_height();
void text_color(int colour);       // foreground (+ 128 to blink)
void text_background(int colour);  // background 0 to 7
void text_attr(std::uint8_t attr);
std::uint8_t attr();
std::uint8_t char_at(int x, int y);  // absolute; 0 outside the screen
std::uint8_t attr_at(int x, int y);
void hide_cursor(bool hidden);

// Writes text at the cursor: CR goes to the window's first column, LF one row
// down (scrolling at the window's last row), BS one column left, BEL rings;
// every other byte is a character of code page 437.
void write(std::string_view cp437);
void put(unsigned char c);

// Sends what was drawn and puts the terminal's cursor where the model's is.
void flush();

// For a full-screen form: the rows (absolute) it can do without, which a
// terminal of fewer than 25 rows gives up first, in the order listed, before
// its view follows the cursor; so the rest of the form stays in view. An empty
// list, and leaving the alternate screen (restore), end it.
void give_up_rows_first(std::span<const int> rows);

// A copy of the whole screen: the cells, the window and the cursor.
struct Copy {
    std::array<std::uint8_t, 2 * kColumns * kRows> cells{};  // character, attribute per cell
    int x1 = 1, y1 = 1, x2 = kColumns, y2 = kRows;
    int cursor_x = 1, cursor_y = 1;  // absolute
};

// Copies the screen. On a terminal, drawing then moves to the terminal's
// alternate screen, so that what the terminal showed stays untouched.
void save(Copy& copy);
// Puts a copy back. On a terminal it leaves the alternate screen, which shows
// again what it showed when the copy was made.
void restore(const Copy& copy);

// For tests: the whole model back to its starting state (blank screen, whole
// window, light grey on black, cursor at the top left), and the bytes that
// would go out collected into sink instead, drawn as for a terminal when
// as_terminal is set. A null sink sends them to standard output again.
void reset();
void capture(std::string* sink, bool as_terminal);

}  // namespace screen
