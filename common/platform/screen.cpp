#include "screen.h"

#include <algorithm>
#include <cstring>

#include "console.h"
#include "exit.h"
#include "terminal.h"

namespace screen {
namespace {

struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = kNormalAttr;
};

// The model.
Cell cells[kRows][kColumns];
int wx1 = 1, wy1 = 1, wx2 = kColumns, wy2 = kRows;  // window, absolute
int cx = 1, cy = 1;                                 // cursor, absolute
std::uint8_t current = kNormalAttr;
bool cursor_hidden = false;

// The output device.
std::string out;  // bytes not yet sent
std::string* sink = nullptr;
bool sink_is_terminal = false;

// The viewport: the part of the model that the terminal shows. A terminal of
// at least 80 x 25 shows all of it at its top left. A smaller one shows
// view_columns columns (the rest of each row is cut, never wrapped) and, once
// the model is tied to its top left, view_rows rows from model row view_top,
// which follows the cursor as a scrolling console does.
bool view_known = false;
int terminal_columns = kColumns, terminal_rows = kRows;
int view_columns = kColumns, view_rows = kRows;
int view_top = 1;

void read_view_size() {
    view_known = true;
    terminal_columns = kColumns, terminal_rows = kRows;
    if (!sink) term::size(terminal_columns, terminal_rows);
    view_columns = std::min(terminal_columns, kColumns);
    view_rows = std::min(terminal_rows, kRows);
}

bool drawing() {
    bool on_terminal = sink ? sink_is_terminal : term::output_is_tty();
    if (on_terminal && !view_known) read_view_size();
    return on_terminal;
}

// What the terminal shows, as far as the drawing knows. Until the program
// clears the whole screen the model is not tied to the terminal's top left:
// the terminal's cursor stands for the model's and moves relative to it.
bool synced = false;
// The terminal's cursor in model positions; tx past the view's last column:
// after that column.
int tx = 1, ty = 1;
int term_attr = kNormalAttr;            // -1: not known
int region_top = 0, region_bottom = 0;  // scroll region set; 0: none
bool alternate = false;
bool synced_before_alternate = false;
int view_top_before_alternate = 1;
int view_before_alternate[2] = {kColumns, kRows};
bool hooks_added = false;
volatile bool redraw_pending = false;  // set when the program continues after a suspend
bool touched[kRows] = {};  // rows written on the alternate screen since it was last cleared

// Whether model row y is on the terminal: every row is until the model is
// tied to the terminal's top left, which the terminal's own scrolling moves.
bool row_shown(int y) { return !synced || (y >= view_top && y < view_top + view_rows); }

// The view follows the cursor: it moves as little as shows the cursor's row.
void follow_cursor() {
    if (cy < view_top) view_top = cy;
    if (cy >= view_top + view_rows) view_top = cy - view_rows + 1;
    view_top = std::clamp(view_top, 1, kRows - view_rows + 1);
}

bool cursor_out_of_view() { return synced && !row_shown(cy); }

void spill() {
    if (out.empty()) return;
    if (sink)
        sink->append(out);
    else
        term::write_raw(out.data(), static_cast<long>(out.size()));
    out.clear();
}

bool holding = false;  // a redraw goes out in one write, however long

void emit(std::string_view bytes) {
    out.append(bytes);
    if (out.size() >= 1 << 14 && !holding) spill();
}

void emit_csi(int n, char final) {
    emit("\x1b[");
    emit(std::to_string(n));
    out.push_back(final);
}

// PC colour numbers in the order of the terminal's colour numbers.
constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void add_hooks();

void set_attr(int attr) {
    if (term_attr == attr) return;
    term_attr = attr;
    if (attr != kNormalAttr) add_hooks();
    if (attr == kNormalAttr) {  // the terminal's own colours stand for light grey on black
        emit("\x1b[0m");
        return;
    }
    int fg = attr & 0x0F, bg = (attr >> 4) & 7;
    std::string s = "\x1b[0;";
    if (attr & 0x80) s += "5;";
    s += std::to_string((fg & 8 ? 90 : 30) + kAnsiColour[fg & 7]) + ";" +
         std::to_string(40 + kAnsiColour[bg]) + "m";
    emit(s);
}

// Puts the terminal's cursor at a model position (the nearest one the
// terminal shows when the column is cut off); a row out of view is not
// reached.
void move_to(int x, int y) {
    x = std::min(x, view_columns);
    if (tx == x && ty == y) return;
    if (synced) {
        if (!row_shown(y)) return;
        emit("\x1b[" + std::to_string(y - view_top + 1) + ";" + std::to_string(x) + "H");
    } else {
        if (tx > view_columns) {
            emit("\r");
            tx = 1;
        }
        if (y < ty) emit_csi(ty - y, 'A');
        if (y > ty && x == 1 && tx != 1) {
            emit("\r");
            tx = 1;
        }
        for (int i = ty; i < y; ++i)
            emit(tx == 1 ? "\n"
                         : "\x1b"
                           "D");
        if (x == 1 && tx != 1)
            emit("\r");
        else if (x > tx)
            emit_csi(x - tx, 'C');
        else if (x < tx)
            emit_csi(tx - x, 'D');
    }
    tx = x;
    ty = y;
}

void draw_cell(int x, int y) {
    const Cell& c = cells[y - 1][x - 1];
    touched[y - 1] = true;
    if (x > view_columns || !row_shown(y)) return;
    move_to(x, y);
    set_attr(c.attr);
    emit(con::glyph(c.ch));
    tx = x + 1;
    touched[y - 1] = true;
}

// Blanks n cells from the terminal's cursor in the current attribute.
void erase_cells(int n) {
    set_attr(current);
    emit_csi(n, 'X');
}

// Blanks n cells from a model position, as far as the terminal shows them.
void erase_span(int x, int y, int n) {
    if (x > view_columns || !row_shown(y)) return;
    move_to(x, y);
    erase_cells(std::min(n, view_columns - x + 1));
}

void draw_row(int y) {
    for (int x = 1; x <= view_columns; ++x) draw_cell(x, y);
}

void restore_hook(bool reapply);
void exit_hook();

void add_hooks() {
    if (hooks_added || sink) return;
    hooks_added = true;
    term::add_restore_hook(restore_hook);
    add_exit_hook(exit_hook);
}

// Clears the terminal and draws the model anew at its top left; from then on
// the two are tied.
void take_over() {
    emit("\x1b[0m\x1b[H\x1b[2J");
    term_attr = kNormalAttr;
    synced = true;
    follow_cursor();
    tx = 1, ty = view_top;
    for (int y = 1; y <= kRows; ++y)
        for (int x = 1; x <= kColumns; ++x)
            if (cells[y - 1][x - 1].ch != ' ' || cells[y - 1][x - 1].attr != kNormalAttr)
                draw_cell(x, y);
}

// Draws the whole visible part again from the model, over what the terminal
// shows (no clearing first, so nothing flickers), in one write; what lies
// beyond the model on a larger terminal is blanked.
void redraw_view() {
    spill();
    if (region_top) emit("\x1b[r");
    region_top = region_bottom = 0;
    follow_cursor();
    term_attr = -1;
    for (int y = view_top; y < view_top + view_rows; ++y) {
        emit("\x1b[" + std::to_string(y - view_top + 1) + ";1H");
        tx = 1, ty = y;
        draw_row(y);
        if (terminal_columns > view_columns) {
            set_attr(kNormalAttr);
            emit("\x1b[K");
        }
    }
    if (terminal_rows > view_rows) {
        set_attr(kNormalAttr);
        emit("\x1b[" + std::to_string(view_rows + 1) + ";1H\x1b[J");
        tx = 1, ty = view_top + view_rows;  // below the view: reached only by placement
    }
}

bool whole_screen() { return wx1 == 1 && wy1 == 1 && wx2 == kColumns && wy2 == kRows; }

// One row down on the terminal from its cursor, scrolling at the bottom. A
// line feed right after a carriage return goes out as itself, so that the
// output reads as plain text.
void emit_line_feed() {
    emit(tx == 1 ? "\n"
                 : "\x1b"
                   "D");
}

// A scroll of a whole-width window on a terminal with fewer rows than the
// model: the part of the window in view scrolls on the terminal, and the row
// that comes into view at its foot is drawn from the model.
void draw_scroll_in_view() {
    int top = std::max(wy1, view_top), bottom = std::min(wy2, view_top + view_rows - 1);
    if (top > bottom) return;
    if (top < bottom) {
        int first = top - view_top + 1, last = bottom - view_top + 1;
        if (region_top != first || region_bottom != last) {
            add_hooks();
            emit("\x1b[" + std::to_string(first) + ";" + std::to_string(last) + "r");
            region_top = first;
            region_bottom = last;
            tx = 1, ty = view_top;  // setting the region homes the cursor
        }
        if (ty != bottom || tx > view_columns) move_to(cx, bottom);
        set_attr(current);
        emit_line_feed();
        if (bottom == wy2) {
            if (current != kNormalAttr) erase_cells(kColumns);
            return;
        }
    }
    draw_row(bottom);
}

void draw_scroll() {
    if (!synced && !whole_screen()) take_over();
    if (synced && (wx1 != 1 || wx2 != kColumns)) {  // a narrow window is drawn anew
        for (int y = wy1; y <= wy2; ++y)
            for (int x = wx1; x <= wx2; ++x) draw_cell(x, y);
        return;
    }
    if (synced && view_rows < kRows) return draw_scroll_in_view();
    if (synced && (region_top != wy1 || region_bottom != wy2)) {
        add_hooks();
        emit("\x1b[" + std::to_string(wy1) + ";" + std::to_string(wy2) + "r");
        region_top = wy1;
        region_bottom = wy2;
        tx = ty = 1;  // setting the region homes the cursor
    }
    if (ty != wy2 || tx > view_columns) move_to(cx, wy2);
    set_attr(current);  // the new row takes the background colour
    emit_line_feed();
    if (current != kNormalAttr) erase_cells(kColumns);
}

void scroll_window() {
    for (int y = wy1; y < wy2; ++y) {
        std::memcpy(&cells[y - 1][wx1 - 1], &cells[y][wx1 - 1], sizeof(Cell) * (wx2 - wx1 + 1));
        touched[y - 1] = touched[y];
    }
    for (int x = wx1; x <= wx2; ++x) cells[wy2 - 1][x - 1] = Cell{' ', current};
    touched[wy2 - 1] = false;
    if (drawing()) draw_scroll();
}

void line_feed() {
    if (cy < wy2)
        ++cy;
    else
        scroll_window();
}

// The sequences that give the terminal back, written at once: this runs from
// signal handlers too, so it touches nothing but plain flags.
void restore_hook(bool reapply) {
    auto send = [](const char* s) { term::write_raw(s, static_cast<long>(std::strlen(s))); };
    if (!reapply) {
        if (region_top)
            send(
                "\x1b"
                "7\x1b[r\x1b"
                "8");
        if (term_attr != kNormalAttr) send("\x1b[0m");
        if (cursor_hidden) send("\x1b[?25h");
        if (alternate) send("\x1b[?1049l");
        return;
    }
    if (alternate) send("\x1b[?1049h");
    if (cursor_hidden) send("\x1b[?25l");
    region_top = region_bottom = 0;
    term_attr = -1;
    if (synced) redraw_pending = true;
}

// A program that ends while drawing on the alternate screen (an error before
// the screen was put back) shows what it wrote there on the normal screen, so
// that its last messages stay readable.
void exit_hook() {
    if (!alternate || !drawing()) return;
    if (region_top) emit("\x1b[r");
    region_top = region_bottom = 0;
    set_attr(kNormalAttr);
    emit("\x1b[?1049l");
    alternate = false;
    for (int y = 1; y <= kRows; ++y) {
        if (!touched[y - 1]) continue;
        int end = kColumns;
        while (end > 0 && (cells[y - 1][end - 1].ch == ' ' || cells[y - 1][end - 1].ch == 0)) --end;
        end = std::min(end, view_columns);
        emit("\r");
        for (int x = 1; x <= end; ++x) emit(con::glyph(cells[y - 1][x - 1].ch));
        emit("\r\n");
    }
    synced = false;
    tx = cx;  // the cursor now stands below the messages
    ty = cy;
}

bool inside_window(int x, int y) {
    return x >= 1 && y >= 1 && x <= wx2 - wx1 + 1 && y <= wy2 - wy1 + 1;
}

}  // namespace

void window(int x1, int y1, int x2, int y2) {
    if (x1 < 1 || y1 < 1 || x2 > kColumns || y2 > kRows || x1 > x2 || y1 > y2) return;
    wx1 = x1, wy1 = y1, wx2 = x2, wy2 = y2;
    cx = wx1, cy = wy1;
}

void clear() {
    for (int y = wy1; y <= wy2; ++y) {
        for (int x = wx1; x <= wx2; ++x) cells[y - 1][x - 1] = Cell{' ', current};
        touched[y - 1] = false;
    }
    cx = wx1, cy = wy1;
    if (!drawing()) return;
    if (whole_screen()) {
        emit("\x1b[0m\x1b[H\x1b[2J");
        term_attr = kNormalAttr;
        synced = true;
        view_top = 1;  // a cleared screen is seen from its first row again
        tx = ty = 1;
        if (current == kNormalAttr) return;
    }
    for (int y = wy1; y <= wy2; ++y) erase_span(wx1, y, wx2 - wx1 + 1);
}

void clear_eol() {
    for (int x = cx; x <= wx2; ++x) cells[cy - 1][x - 1] = Cell{' ', current};
    if (!drawing()) return;
    erase_span(cx, cy, wx2 - cx + 1);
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
    if (!drawing()) return;
    add_hooks();
    emit(hidden ? "\x1b[?25l" : "\x1b[?25h");
}

void put(unsigned char c) {
    switch (c) {
    case '\r':
        if (!drawing()) {
            emit("\r");
        } else if (ty == cy && wx1 == 1) {
            emit("\r");
            tx = 1;
        }
        cx = wx1;
        return;
    case '\n':
        // Once tied to the top left, rows are reached by cursor placement
        // instead, which never scrolls the terminal unasked.
        if (!drawing()) {
            emit("\n");
        } else if (!synced && cy < wy2 && tx == cx && ty == cy) {
            emit_line_feed();
            ++ty;
        }
        line_feed();
        return;
    case '\b':
        if (cx > wx1) --cx;
        return;
    case 7: emit("\a"); return;
    }
    cells[cy - 1][cx - 1] = Cell{c, current};
    if (drawing()) {
        draw_cell(cx, cy);
    } else {
        emit(con::glyph(c));
    }
    if (++cx > wx2) {
        cx = wx1;
        line_feed();
    }
}

void write(std::string_view text) {
    for (char c : text) put(static_cast<unsigned char>(c));
}

void flush() {
    if (drawing()) {
        bool redraw = cursor_out_of_view();
        if (term::take_resize() && !sink) {
            read_view_size();
            redraw = synced;
        }
        if (redraw_pending) {
            redraw_pending = false;
            take_over();
        } else if (redraw) {
            holding = true;
            redraw_view();
        }
        move_to(cx, cy);
        holding = false;
    }
    spill();
}

void save(Copy& copy) {
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kColumns; ++x) {
            copy.cells[2 * (y * kColumns + x)] = cells[y][x].ch;
            copy.cells[2 * (y * kColumns + x) + 1] = cells[y][x].attr;
        }
    copy.x1 = wx1, copy.y1 = wy1, copy.x2 = wx2, copy.y2 = wy2;
    copy.cursor_x = cx, copy.cursor_y = cy;
    if (!drawing() || alternate) return;
    add_hooks();
    move_to(cx, cy);  // the terminal keeps this cursor with the normal screen
    emit("\x1b[?1049h");
    alternate = true;
    synced_before_alternate = synced;
    view_top_before_alternate = view_top;
    view_before_alternate[0] = view_columns, view_before_alternate[1] = view_rows;
    synced = false;  // the alternate screen starts blank
    std::memset(touched, 0, sizeof touched);
}

void restore(const Copy& copy) {
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kColumns; ++x) {
            cells[y][x].ch = copy.cells[2 * (y * kColumns + x)];
            cells[y][x].attr = copy.cells[2 * (y * kColumns + x) + 1];
        }
    wx1 = copy.x1, wy1 = copy.y1, wx2 = copy.x2, wy2 = copy.y2;
    cx = copy.cursor_x, cy = copy.cursor_y;
    if (!drawing()) return;
    if (!alternate) {
        take_over();
        return;
    }
    if (region_top) emit("\x1b[r");
    region_top = region_bottom = 0;
    emit("\x1b[?1049l");  // the terminal shows its normal screen and cursor again
    alternate = false;
    synced = synced_before_alternate;
    view_top = view_top_before_alternate;
    tx = cx, ty = cy;
    term_attr = -1;
    // A normal screen seen through another size than it was drawn for is drawn anew.
    if (synced &&
        (view_columns != view_before_alternate[0] || view_rows != view_before_alternate[1]))
        redraw_view();
}

void reset() {
    for (auto& row : cells)
        for (Cell& c : row) c = Cell{};
    wx1 = wy1 = 1, wx2 = kColumns, wy2 = kRows;
    cx = cy = 1;
    current = kNormalAttr;
    cursor_hidden = false;
    out.clear();
    synced = alternate = false;
    tx = ty = 1;
    view_known = false;
    view_top = 1;
    term_attr = kNormalAttr;
    region_top = region_bottom = 0;
    std::memset(touched, 0, sizeof touched);
}

void capture(std::string* s, bool as_terminal) {
    spill();
    sink = s;
    sink_is_terminal = as_terminal;
}

}  // namespace screen
