#include "labels.h"

#include <array>
#include <bitset>
#include <vector>

#include "dialogue.h"
#include "lineedit.h"
#include "numtext.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "realfmt.h"

unsigned char KEY_CHAR = ' ';
unsigned char KEY_SCAN = ' ';

namespace {

constexpr unsigned char enter = 13, ctrl_q = 17, ctrl_x = 24, esc = 27;
constexpr int form_rows = 16;
constexpr int field_count = 3 * form_rows;
constexpr int first_form_row = 7;  // screen row of form row 1
constexpr int work_top = 3;        // first screen row of the work window
constexpr std::array<int, 3> FIELD_COLUMN = {1, 15, 31};
constexpr std::uint8_t title_attr = 0x70;  // black on light grey
constexpr std::uint8_t form_attr = 0x1F;   // white on blue

// The scan codes the form takes: any ordinary key, and the keys that move or
// edit.
const std::bitset<256> FORM_KEYS = [] {
    std::bitset<256> keys;
    for (int scan : {int(no_scan), int(kbd::F1), int(kbd::Home), int(kbd::Up), int(kbd::PgUp),
                     int(kbd::Left), int(kbd::Right), int(kbd::End), int(kbd::Down),
                     int(kbd::PgDn), int(kbd::Ins), int(kbd::Del)})
        keys.set(static_cast<std::size_t>(scan));
    return keys;
}();

// A key that ends an edit and takes its text.
bool ends_edit(unsigned char key_char, unsigned char key_scan) {
    if (key_char == esc)
        return key_scan == kbd::Up || key_scan == kbd::Down || key_scan == kbd::PgUp ||
               key_scan == kbd::PgDn;
    return key_char == enter || key_char == ctrl_q || key_char == ctrl_x;
}

bool real_esc() { return is_esc({KEY_CHAR, KEY_SCAN}); }

void go_to_field(int field) {
    screen::go_to(FIELD_COLUMN[field % 3], field / 3 + first_form_row - work_top + 1);
}

// A line of width characters with text in its middle, written at the cursor.
void framing_line(std::string_view text, int width) {
    std::string_view shown = text.substr(0, std::min<std::size_t>(text.size(), 80));
    int left = (80 - static_cast<int>(shown.size())) / 2;
    int right = width - left - static_cast<int>(shown.size());
    con::write(std::string(static_cast<std::size_t>(left), ' '));
    con::write(shown);
    if (right > 0) con::write(std::string(static_cast<std::size_t>(right), ' '));
}

std::string position_field(Real6 value) { return right_align(format_fixed(value.value(), 6), 12); }

// The field without blanks as a position; a field that is not a number, or
// whose value a position cannot hold, is reported and gives 0.
Real6 position_of(std::string field) {
    REMOVE_BLANKS(field);
    double value = 0;
    if (parse_real(field, value) != 0 || !Real6::fits(value)) {
        con::line("Error in field: " + field);
        return Real6();
    }
    return Real6(value);
}

void draw_form(const PLOT_HEADER& header, std::array<std::string, field_count>& fields) {
    con::clear_screen();
    TITLE_LINE("Put Label");
    BOTTOM_LINE("\x19 Next field   \x18 Previous Field   \x1a\x1b Cursor Control   Ctrl-X Exit");
    screen::go_to(1, 5 - work_top + 1);
    con::line(" X Position    Y Position     Text");
    con::line(std::string(12, '\xc4') + "  " + std::string(12, '\xc4') + "    " +
              std::string(42, '\xc4'));
    for (int r = 0; r < form_rows; ++r) {
        const TEXT_LABEL& label = header.LABELS[static_cast<std::size_t>(r)];
        std::string& x = fields[3 * r];
        std::string& y = fields[3 * r + 1];
        fields[3 * r + 2] = label.TEXT;
        if (r < header.LABEL_COUNT) {
            x = position_field(label.X);
            y = position_field(label.Y);
        } else {
            x = y = std::string(12, ' ');
        }
        // Each row starts at its own screen row, so that a long text running
        // into the next row leaves the fields where they are edited.
        go_to_field(3 * r);
        con::line(x + "  " + y + "    " + fields[3 * r + 2]);
    }
}

void run_form(std::array<std::string, field_count>& fields) {
    int current = 0;
    go_to_field(current);
    do {
        GET_FORM_KEY();
        if (KEY_SCAN != kbd::Up && KEY_SCAN != kbd::Down) {
            go_to_field(current);
            std::string result;
            EDIT_FIELD(fields[static_cast<std::size_t>(current)], result, KEY_CHAR, KEY_SCAN, true);
            fields[static_cast<std::size_t>(current)] = result;
        }
        if (KEY_SCAN == kbd::Up) {
            current = current == 0 ? field_count - 1 : current - 1;
            go_to_field(current);
        }
        if (KEY_SCAN == kbd::Down) {
            current = current == field_count - 1 ? 0 : current + 1;
            go_to_field(current);
        }
    } while (KEY_CHAR != ctrl_x);
}

// The rows that have a text become the label list, in screen order. Labels
// beyond the form's 16 rows are kept after them unchanged.
void store_labels(PLOT_HEADER& header, const std::array<std::string, field_count>& fields) {
    std::vector<TEXT_LABEL> beyond_form;
    for (int i = form_rows; i < header.LABEL_COUNT && i < PLOT_HEADER::max_labels; ++i)
        beyond_form.push_back(header.LABELS[static_cast<std::size_t>(i)]);
    header.LABEL_COUNT = 0;
    for (int r = 0; r < form_rows; ++r) {
        const std::string& text = fields[3 * r + 2];
        if (text.empty()) continue;
        TEXT_LABEL& label = header.LABELS[static_cast<std::size_t>(header.LABEL_COUNT++)];
        label.TEXT = text;
        label.X = position_of(fields[3 * r]);
        label.Y = position_of(fields[3 * r + 1]);
    }
    for (const TEXT_LABEL& label : beyond_form)
        header.LABELS[static_cast<std::size_t>(header.LABEL_COUNT++)] = label;
}

}  // namespace

void GET_KEY() {
    KEY_SCAN = no_scan;
    KeyPair k = read_key_pair();
    KEY_CHAR = k.key;
    KEY_SCAN = k.scan;
}

void GET_FORM_KEY() {
    do GET_KEY();
    while (!FORM_KEYS.test(KEY_SCAN));
}

void EDIT_FIELD(const std::string& initial, std::string& result, unsigned char& key_char,
                unsigned char& key_scan, bool key_read) {
    result = initial;
    LineEditor editor(initial, max_string);
    if (!key_read) {
        GET_KEY();
        if (real_esc()) return;
    }
    for (;;) {
        if (key_char == ctrl_x) return;
        // Ctrl-Q as the first key only ends the edit: it is no character of
        // a label.
        if (key_char != ctrl_q) editor.apply({key_char, key_scan});
        if (ends_edit(key_char, key_scan)) break;
        GET_KEY();
        if (real_esc()) {  // the field shows its text again
            if (editor.text() != initial) editor.show_instead(initial);
            return;
        }
        if (ends_edit(key_char, key_scan)) break;
    }
    result = editor.text();
}

void EDIT_LABELS(PLOT_HEADER& header) {
    std::array<std::string, field_count> fields;
    draw_form(header, fields);
    run_form(fields);
    screen::window(1, 1, screen::columns, screen::rows);
    screen::clear();
    store_labels(header, fields);
}

void REMOVE_BLANKS(std::string& text) { std::erase(text, ' '); }

void TITLE_LINE(std::string_view text) {
    screen::window(1, 1, screen::columns, screen::rows);
    screen::clear();
    screen::text_attr(title_attr);
    screen::go_to(1, 1);
    framing_line(text, 80);
    screen::text_attr(form_attr);
    screen::window(1, work_top, screen::columns, screen::rows);
}

void BOTTOM_LINE(std::string_view text) {
    screen::window(1, 1, screen::columns, screen::rows);
    screen::text_attr(title_attr);
    screen::go_to(1, screen::rows);
    framing_line(text, 79);  // column 80 of the last row would scroll the screen
    screen::text_attr(form_attr);
    screen::window(1, work_top, screen::columns, screen::rows - 1);
}

void COPY_BODY(TextFile& input, TextFile& output) {
    do output.write_line(input.read_line());
    while (!input.eof());
}
