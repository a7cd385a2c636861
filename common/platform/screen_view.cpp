// The terminal view of the 80 x 25 model (screen.cpp): the viewport of the
// terminal's size the model is seen through, the drawing of every change with
// control sequences, the alternate screen, the redraw after a change of size
// or a suspend, and what gives the terminal back. Off a terminal only the
// characters, CR, LF and BEL go out.
#include <algorithm>
#include <cstring>
#include <string>

#include "common/platform/console.h"
#include "common/platform/exit.h"
#include "common/platform/screen.h"
#include "common/platform/screen_model.h"
#include "common/platform/terminal.h"

namespace screen {
namespace {

// Every control sequence the view sends, and what it does on the terminal.
constexpr char kCarriageReturn[] = "\r";  // CR: to the first column of the row
constexpr char kLineFeed[] = "\n";        // LF: one row down, scrolling at the foot
constexpr char kBell[] = "\a";            // BEL: rings
// IND: one row down in the same column, scrolling at the foot of the region.
constexpr char kIndex[] =
    "\x1b"
    "D";
// SGR 0: the terminal's own colours, which stand for light grey on black.
constexpr char kNormalColours[] = "\x1b[0m";
// Normal colours (SGR 0), the cursor home (CUP), the whole screen erased (ED 2).
constexpr char kClearScreen[] = "\x1b[0m\x1b[H\x1b[2J";
constexpr char kEraseLineEnd[] = "\x1b[K";  // EL: from the cursor to the end of the row
constexpr char kEraseBelow[] = "\x1b[J";    // ED: from the cursor to the end of the screen
constexpr char kWholeRegion[] = "\x1b[r";   // DECSTBM: the whole screen scrolls; cursor home
// DECSC, DECSTBM of the whole screen, DECRC: the whole screen scrolls again,
// the cursor where it was (for giving the terminal back).
constexpr char kWholeRegionKeepingCursor[] =
    "\x1b"
    "7\x1b[r\x1b"
    "8";
constexpr char kHideCursor[] = "\x1b[?25l";
constexpr char kShowCursor[] = "\x1b[?25h";
// The alternate screen (xterm): drawing moves to a blank screen of its own,
// and the normal screen and its cursor are kept; 'l' shows them again.
constexpr char kAlternateScreen[] = "\x1b[?1049h";
constexpr char kNormalScreen[] = "\x1b[?1049l";
// CSI n with a final byte: cursor n up (CUU), right (CUF), left (CUB); ECH:
// n cells from the cursor erased in the current colours.
constexpr char kCursorUp = 'A';
constexpr char kCursorRight = 'C';
constexpr char kCursorLeft = 'D';
constexpr char kEraseCells = 'X';
// CUP: the cursor to row, column of the terminal (from 1).
std::string cursor_to(int row, int column) {
    return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}
// DECSTBM: only rows top to bottom scroll; the cursor goes home.
std::string region(int top, int bottom) {
    return "\x1b[" + std::to_string(top) + ";" + std::to_string(bottom) + "r";
}
// SGR 0;[5;]F;B (set_attr below): foreground F (30 to 37, bright 90 to 97),
// background B (40 to 47), 5 to blink.

// The output device.
std::string out;  // bytes not yet sent
std::string* sink = nullptr;
bool sink_is_terminal = false;

// The viewport: the part of the model that the terminal shows. A terminal of
// at least 80 x 25 shows all of it at its top left. A smaller one shows
// view_columns columns (the rest of each row is cut, never wrapped) and, once
// the model is tied to its top left, view_rows rows. Those are the model's
// rows but the ones a full-screen form gives up first (spare_rows, as many as
// the terminal lacks), and of them view_rows in a row from the view_top-th on,
// which follows the cursor as a scrolling console does.
bool view_known = false;
int terminal_columns = kColumns, terminal_rows = kRows;
int view_columns = kColumns, view_rows = kRows;
int view_top = 1;
int spare_rows[kRows];
int spare_count = 0;
bool rows_given_up = false;  // some spare rows are out of view
int kept_rows[kRows];        // the rows not given up, top down
int kept_count = kRows;
int view_map[kRows];             // the model row on each terminal row of the view
int terminal_row_of[kRows + 1];  // the terminal row of each model row; 0: not in view

// The rows of the view from the view_top-th kept row on.
void place_view() {
    bool given_up[kRows + 1] = {};
    int lacking = kRows - view_rows;
    for (int i = 0; i < spare_count && lacking > 0; ++i)
        if (!given_up[spare_rows[i]]) {
            given_up[spare_rows[i]] = true;
            --lacking;
        }
    rows_given_up = lacking < kRows - view_rows;
    kept_count = 0;
    for (int y = 1; y <= kRows; ++y)
        if (!given_up[y]) kept_rows[kept_count++] = y;
    view_top = std::clamp(view_top, 1, kept_count - view_rows + 1);
    std::fill(std::begin(terminal_row_of), std::end(terminal_row_of), 0);
    for (int i = 0; i < view_rows; ++i) {
        view_map[i] = kept_rows[view_top - 1 + i];
        terminal_row_of[view_map[i]] = i + 1;
    }
}

void read_view_size() {
    view_known = true;
    terminal_columns = kColumns, terminal_rows = kRows;
    if (!sink) term::size(terminal_columns, terminal_rows);
    view_columns = std::min(terminal_columns, kColumns);
    view_rows = std::min(terminal_rows, kRows);
    place_view();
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
bool view_changed = false;             // other rows are to be seen than were drawn
bool touched[kRows] = {};  // rows written on the alternate screen since it was last cleared

// Whether model row y is on the terminal: every row is until the model is
// tied to the terminal's top left, which the terminal's own scrolling moves.
bool row_shown(int y) { return !synced || terminal_row_of[y] != 0; }

// The view follows the cursor: it moves as little as shows the cursor's row
// (on a row given up, the next kept one).
void follow_cursor() {
    int at = 1;
    while (at < kept_count && kept_rows[at - 1] < cy) ++at;
    if (at < view_top) view_top = at;
    if (at >= view_top + view_rows) view_top = at - view_rows + 1;
    place_view();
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
        emit(kNormalColours);
        return;
    }
    int fg = attr & 0x0F, bg = (attr >> 4) & 7;  // the colours: SGR 0;[5;]F;B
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
        emit(cursor_to(terminal_row_of[y], x));
    } else {
        if (tx > view_columns) {
            emit(kCarriageReturn);
            tx = 1;
        }
        if (y < ty) emit_csi(ty - y, kCursorUp);
        if (y > ty && x == 1 && tx != 1) {
            emit(kCarriageReturn);
            tx = 1;
        }
        for (int i = ty; i < y; ++i) emit(tx == 1 ? kLineFeed : kIndex);
        if (x == 1 && tx != 1)
            emit(kCarriageReturn);
        else if (x > tx)
            emit_csi(x - tx, kCursorRight);
        else if (x < tx)
            emit_csi(tx - x, kCursorLeft);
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
    emit_csi(n, kEraseCells);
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
    emit(kClearScreen);
    term_attr = kNormalAttr;
    synced = true;
    follow_cursor();
    tx = 1, ty = view_map[0];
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
    if (region_top) emit(kWholeRegion);
    region_top = region_bottom = 0;
    follow_cursor();
    term_attr = -1;
    for (int row = 1; row <= view_rows; ++row) {
        const int y = view_map[row - 1];
        emit(cursor_to(row, 1));
        tx = 1, ty = y;
        draw_row(y);
        if (terminal_columns > view_columns) {
            set_attr(kNormalAttr);
            emit(kEraseLineEnd);
        }
    }
    if (terminal_rows > view_rows) {
        set_attr(kNormalAttr);
        emit(cursor_to(view_rows + 1, 1));
        emit(kEraseBelow);
        tx = 1, ty = kRows + 1;  // below the view: reached only by placement
    }
}

// One row down on the terminal from its cursor, scrolling at the bottom. A
// line feed right after a carriage return goes out as itself, so that the
// output reads as plain text.
void emit_line_feed() { emit(tx == 1 ? kLineFeed : kIndex); }

// A scroll of a whole-width window on a terminal with fewer rows than the
// model: the part of the window in view scrolls on the terminal, and the row
// that comes into view at its foot is drawn from the model.
void draw_scroll_in_view() {
    if (rows_given_up) {  // the rows in view are not in a row: each is drawn anew
        for (int y = wy1; y <= wy2; ++y)
            if (row_shown(y)) draw_row(y);
        return;
    }
    int top = std::max(wy1, view_top), bottom = std::min(wy2, view_top + view_rows - 1);
    if (top > bottom) return;
    if (top < bottom) {
        int first = top - view_top + 1, last = bottom - view_top + 1;
        if (region_top != first || region_bottom != last) {
            add_hooks();
            emit(region(first, last));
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
        emit(region(wy1, wy2));
        region_top = wy1;
        region_bottom = wy2;
        tx = ty = 1;  // setting the region homes the cursor
    }
    if (ty != wy2 || tx > view_columns) move_to(cx, wy2);
    set_attr(current);  // the new row takes the background colour
    emit_line_feed();
    if (current != kNormalAttr) erase_cells(kColumns);
}

// The sequences that give the terminal back, written at once: this runs from
// signal handlers too, so it touches nothing but plain flags.
void restore_hook(bool reapply) {
    auto send = [](const char* s) { term::write_raw(s, static_cast<long>(std::strlen(s))); };
    if (!reapply) {
        if (region_top) send(kWholeRegionKeepingCursor);
        if (term_attr != kNormalAttr) send(kNormalColours);
        if (cursor_hidden) send(kShowCursor);
        if (alternate) send(kNormalScreen);
        return;
    }
    if (alternate) send(kAlternateScreen);
    if (cursor_hidden) send(kHideCursor);
    region_top = region_bottom = 0;
    term_attr = -1;
    if (synced) redraw_pending = true;
}

// A program that ends while drawing on the alternate screen (an error before
// the screen was put back) shows what it wrote there on the normal screen, so
// that its last messages stay readable.
void exit_hook() {
    if (!alternate || !drawing()) return;
    if (region_top) emit(kWholeRegion);
    region_top = region_bottom = 0;
    set_attr(kNormalAttr);
    emit(kNormalScreen);
    alternate = false;
    for (int y = 1; y <= kRows; ++y) {
        if (!touched[y - 1]) continue;
        int end = kColumns;
        while (end > 0 && (cells[y - 1][end - 1].ch == ' ' || cells[y - 1][end - 1].ch == 0)) --end;
        end = std::min(end, view_columns);
        emit(kCarriageReturn);
        for (int x = 1; x <= end; ++x) emit(con::glyph(cells[y - 1][x - 1].ch));
        emit(kCarriageReturn);
        emit(kLineFeed);
    }
    synced = false;
    tx = cx;  // the cursor now stands below the messages
    ty = cy;
}

}  // namespace

namespace view {

void clear() {
    for (int y = wy1; y <= wy2; ++y) touched[y - 1] = false;
    if (!drawing()) return;
    if (whole_screen()) {
        emit(kClearScreen);
        term_attr = kNormalAttr;
        synced = true;
        view_top = 1;  // a cleared screen is seen from its first row again
        place_view();
        tx = ty = 1;
        if (current == kNormalAttr) return;
    }
    for (int y = wy1; y <= wy2; ++y) erase_span(wx1, y, wx2 - wx1 + 1);
}

void clear_eol() {
    if (!drawing()) return;
    erase_span(cx, cy, wx2 - cx + 1);
}

void cursor_shown() {
    if (!drawing()) return;
    add_hooks();
    emit(cursor_hidden ? kHideCursor : kShowCursor);
}

void carriage_return() {
    if (!drawing()) {
        emit(kCarriageReturn);
    } else if (ty == cy && wx1 == 1) {
        emit(kCarriageReturn);
        tx = 1;
    }
}

void line_feed() {
    // Once tied to the top left, rows are reached by cursor placement
    // instead, which never scrolls the terminal unasked.
    if (!drawing()) {
        emit(kLineFeed);
    } else if (!synced && cy < wy2 && tx == cx && ty == cy) {
        emit_line_feed();
        ++ty;
    }
}

void bell() { emit(kBell); }

void character(unsigned char c) {
    if (drawing()) {
        draw_cell(cx, cy);
    } else {
        emit(con::glyph(c));
    }
}

void scroll() {
    for (int y = wy1; y < wy2; ++y) touched[y - 1] = touched[y];
    touched[wy2 - 1] = false;
    if (drawing()) draw_scroll();
}

void saved() {
    if (!drawing() || alternate) return;
    add_hooks();
    move_to(cx, cy);  // the terminal keeps this cursor with the normal screen
    emit(kAlternateScreen);
    alternate = true;
    synced_before_alternate = synced;
    view_top_before_alternate = view_top;
    view_before_alternate[0] = view_columns, view_before_alternate[1] = view_rows;
    synced = false;  // the alternate screen starts blank
    std::memset(touched, 0, sizeof touched);
}

void restored() {
    if (!drawing()) return;
    if (!alternate) {
        take_over();
        return;
    }
    if (region_top) emit(kWholeRegion);
    region_top = region_bottom = 0;
    emit(kNormalScreen);  // the terminal shows its normal screen and cursor again
    alternate = false;
    synced = synced_before_alternate;
    spare_count = 0;  // a form drawn on the alternate screen is gone with it
    view_top = view_top_before_alternate;
    place_view();
    tx = cx, ty = cy;
    term_attr = -1;
    // A normal screen seen through another size than it was drawn for is drawn anew.
    if (synced &&
        (view_columns != view_before_alternate[0] || view_rows != view_before_alternate[1]))
        redraw_view();
}

void reset() {
    out.clear();
    synced = alternate = false;
    tx = ty = 1;
    view_known = false;
    view_top = 1;
    spare_count = 0;
    view_rows = kRows;
    place_view();
    term_attr = kNormalAttr;
    region_top = region_bottom = 0;
    std::memset(touched, 0, sizeof touched);
}

}  // namespace view

void give_up_rows_first(std::span<const int> rows) {
    spare_count = 0;
    for (int y : rows)
        if (y >= 1 && y <= kRows && spare_count < kRows) spare_rows[spare_count++] = y;
    if (!drawing()) return;
    const bool were_given_up = rows_given_up;
    place_view();
    if (synced && (rows_given_up || were_given_up)) view_changed = true;
}

void flush() {
    if (drawing()) {
        bool redraw = cursor_out_of_view() || view_changed;
        view_changed = false;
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

void capture(std::string* s, bool as_terminal) {
    spill();
    sink = s;
    sink_is_terminal = as_terminal;
}

}  // namespace screen
