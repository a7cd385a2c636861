// The 80 x 25 model: the cells (character and attribute), the window, the
// cursor, the current attribute and the scrolling of the window. Every change
// is then drawn by the terminal view (screen_view.cpp).
#include "common/platform/screen.h"

#include <cstring>

#include "common/platform/screen_model.h"

namespace screen {

// Holds the screen as plain global state that the terminal view reads when it draws. Text enters
// through write(), which hands each byte to put(); that stores a cell, moves the cursor and
// scrolls through line_feed() at the window's last row. Window corners and cursor are kept in
// absolute positions from 1, so array indexes are one less, while go_to() and where_x() convert to
// and from window positions. Changes to cells reach the view only after they are stored, because
// it draws from them.
Cell cells[kRows][kColumns];
int wx1 = 1, wy1 = 1, wx2 = kColumns, wy2 = kRows;
int cx = 1, cy = 1;
std::uint8_t current = kNormalAttr;
bool cursor_hidden = false;

bool whole_screen() { return wx1 == 1 && wy1 == 1 && wx2 == kColumns && wy2 == kRows; }

namespace {

void scroll_window() {
    // Runs top down so that each row is read before it is overwritten; in a window of one row
    // nothing is copied and the row is just blanked.
    for (int y = wy1; y < wy2; ++y)
        std::memcpy(&cells[y - 1][wx1 - 1], &cells[y][wx1 - 1], sizeof(Cell) * (wx2 - wx1 + 1));
    for (int x = wx1; x <= wx2; ++x) cells[wy2 - 1][x - 1] = Cell{' ', current};
    view::scroll();
}

void line_feed() {
    if (cy < wy2)
        ++cy;
    else
        scroll_window();
}

bool inside_window(int x, int y) {
    return x >= 1 && y >= 1 && x <= wx2 - wx1 + 1 && y <= wy2 - wy1 + 1;
}

}  // namespace

void window(int x1, int y1, int x2, int y2) {
    // A rejected call leaves both the old window and the cursor as they were.
    if (x1 < 1 || y1 < 1 || x2 > kColumns || y2 > kRows || x1 > x2 || y1 > y2) return;
    wx1 = x1, wy1 = y1, wx2 = x2, wy2 = y2;
    cx = wx1, cy = wy1;
}

void clear() {
    for (int y = wy1; y <= wy2; ++y)
        for (int x = wx1; x <= wx2; ++x) cells[y - 1][x - 1] = Cell{' ', current};
    cx = wx1, cy = wy1;
    view::clear();
}

void clear_eol() {
    for (int x = cx; x <= wx2; ++x) cells[cy - 1][x - 1] = Cell{' ', current};
    view::clear_eol();
}

void go_to(int x, int y) {
    if (!inside_window(x, y)) return;
    cx = wx1 + x - 1;
    cy = wy1 + y - 1;
}

int where_x() { return cx - wx1 + 1; }
int where_y() { return cy - wy1 + 1; }
int window_width() { return wx2 - wx1 + 1; }
int window_height() { return wy2 - wy1 + 1; }

void text_color(int colour) {
    // Keeps only the background bits, so a colour without 128 also ends blinking: 0x17 with colour
    // 14 gives 0x1E.
    current = static_cast<std::uint8_t>((current & 0x70) | (colour & 0x8F));
}

void text_background(int colour) {
    current = static_cast<std::uint8_t>((current & 0x8F) | ((colour & 7) << 4));
}

void text_attr(std::uint8_t a) { current = a; }
std::uint8_t attr() { return current; }

std::uint8_t char_at(int x, int y) {
    if (x < 1 || y < 1 || x > kColumns || y > kRows) return 0;
    return cells[y - 1][x - 1].ch;
}

std::uint8_t attr_at(int x, int y) {
    if (x < 1 || y < 1 || x > kColumns || y > kRows) return 0;
    return cells[y - 1][x - 1].attr;
}

void hide_cursor(bool hidden) {
    if (cursor_hidden == hidden) return;
    cursor_hidden = hidden;
    view::cursor_shown();
}

void put(unsigned char c) {
    switch (c) {
    case '\r':
        view::carriage_return();
        cx = wx1;
        return;
    case '\n':
        // Told first, because the view compares its own cursor with cy before the move.
        view::line_feed();
        line_feed();
        return;
    case '\b':
        // Nothing is erased and the view is not told; the terminal's cursor catches up at the next
        // drawing or flush().
        if (cx > wx1) --cx;
        return;
    case 7: view::bell(); return;
    }
    cells[cy - 1][cx - 1] = Cell{c, current};
    view::character(c);
    // Wraps as soon as the last column is filled, so a character in the window's bottom right
    // corner scrolls it at once.
    if (++cx > wx2) {
        cx = wx1;
        line_feed();
    }
}

void write(std::string_view text) {
    for (char c : text) put(static_cast<unsigned char>(c));
}

void save(Copy& copy) {
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kColumns; ++x) {
            // Row 1, column 2 (from 0) lands in bytes 164 and 165.
            copy.cells[2 * (y * kColumns + x)] = cells[y][x].ch;
            copy.cells[2 * (y * kColumns + x) + 1] = cells[y][x].attr;
        }
    copy.x1 = wx1, copy.y1 = wy1, copy.x2 = wx2, copy.y2 = wy2;
    copy.cursor_x = cx, copy.cursor_y = cy;
    view::saved();
}

void restore(const Copy& copy) {
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kColumns; ++x) {
            cells[y][x].ch = copy.cells[2 * (y * kColumns + x)];
            cells[y][x].attr = copy.cells[2 * (y * kColumns + x) + 1];
        }
    // The current attribute and the cursor's visibility are not part of a copy, so they stay as
    // they are.
    wx1 = copy.x1, wy1 = copy.y1, wx2 = copy.x2, wy2 = copy.y2;
    cx = copy.cursor_x, cy = copy.cursor_y;
    view::restored();
}

void reset() {
    for (auto& row : cells)
        for (Cell& c : row) c = Cell{};
    wx1 = wy1 = 1, wx2 = kColumns, wy2 = kRows;
    cx = cy = 1;
    current = kNormalAttr;
    cursor_hidden = false;
    view::reset();
}

}  // namespace screen
