#include "put_label/labels.h"

#include <array>
#include <bitset>
#include <vector>

#include "common/dialogue.h"
#include "common/lineedit.h"
#include "common/numtext.h"
#include "common/platform/console.h"
#include "common/platform/files.h"
#include "common/platform/keyboard.h"
#include "common/platform/screen.h"
#include "common/realfmt.h"

namespace {

constexpr int kFormRows = 16;
constexpr int kFieldCount = 3 * kFormRows;
constexpr int kFirstFormRow = 7;  // screen row of form row 1
constexpr int kWorkTop = 3;       // first screen row of the work window
constexpr std::array<int, 3> kFieldColumn = {1, 15, 31};
constexpr std::uint8_t kTitleAttr = 0x70;  // black on light grey
constexpr std::uint8_t kFormAttr = 0x1F;   // white on blue

// The scan codes the form takes: any ordinary key, and the keys that move or
// edit.
const std::bitset<256> form_keys = [] {
    std::bitset<256> keys;
    for (int scan : {int(kNoScan), int(kbd::kF1), int(kbd::kHome), int(kbd::kUp), int(kbd::kPgUp),
                     int(kbd::kLeft), int(kbd::kRight), int(kbd::kEnd), int(kbd::kDown),
                     int(kbd::kPgDn), int(kbd::kIns), int(kbd::kDel)})
        keys.set(static_cast<std::size_t>(scan));
    return keys;
}();

// A key that ends an edit and takes its text.
bool ends_edit(KeyPair k) {
    if (k.key == kbd::kEsc)
        return k.scan == kbd::kUp || k.scan == kbd::kDown || k.scan == kbd::kPgUp ||
               k.scan == kbd::kPgDn;
    return k.key == kbd::kEnter || k.key == kbd::kCtrlQ || k.key == kbd::kCtrlX;
}

void go_to_field(int field) {
    screen::go_to(kFieldColumn[field % 3], field / 3 + kFirstFormRow - kWorkTop + 1);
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
    remove_blanks(field);
    double value = 0;
    if (parse_real(field, value) != 0 || !Real6::fits(value)) {
        con::line("Error in field: " + field);
        return Real6();
    }
    return Real6(value);
}

void draw_form(const PlotHeader& header, std::array<std::string, kFieldCount>& fields) {
    con::clear_screen();
    title_line("Put Label");
    bottom_line("\x19 Next field   \x18 Previous Field   \x1a\x1b Cursor Control   Ctrl-X Exit");
    screen::go_to(1, 5 - kWorkTop + 1);
    con::line(" X Position    Y Position     Text");
    con::line(std::string(12, '\xc4') + "  " + std::string(12, '\xc4') + "    " +
              std::string(42, '\xc4'));
    for (int r = 0; r < kFormRows; ++r) {
        const TextLabel& label = header.labels[static_cast<std::size_t>(r)];
        std::string& x = fields[3 * r];
        std::string& y = fields[3 * r + 1];
        fields[3 * r + 2] = label.text;
        if (r < header.label_count) {
            x = position_field(label.x);
            y = position_field(label.y);
        } else {
            x = y = std::string(12, ' ');
        }
        // Each row starts at its own screen row, so that a long text running
        // into the next row leaves the fields where they are edited.
        go_to_field(3 * r);
        con::line(x + "  " + y + "    " + fields[3 * r + 2]);
    }
}

void run_form(std::array<std::string, kFieldCount>& fields) {
    int current = 0;
    go_to_field(current);
    KeyPair key;
    do {
        key = get_form_key();
        if (key.scan != kbd::kUp && key.scan != kbd::kDown) {
            go_to_field(current);
            std::string result;
            edit_field(fields[static_cast<std::size_t>(current)], result, key, true);
            fields[static_cast<std::size_t>(current)] = result;
        }
        if (key.scan == kbd::kUp) {
            current = current == 0 ? kFieldCount - 1 : current - 1;
            go_to_field(current);
        }
        if (key.scan == kbd::kDown) {
            current = current == kFieldCount - 1 ? 0 : current + 1;
            go_to_field(current);
        }
    } while (key.key != kbd::kCtrlX);
}

// The rows that have a text become the label list, in screen order. Labels
// beyond the form's 16 rows are kept after them unchanged.
void store_labels(PlotHeader& header, const std::array<std::string, kFieldCount>& fields) {
    std::vector<TextLabel> beyond_form;
    for (int i = kFormRows; i < header.label_count && i < PlotHeader::kMaxLabels; ++i)
        beyond_form.push_back(header.labels[static_cast<std::size_t>(i)]);
    header.label_count = 0;
    for (int r = 0; r < kFormRows; ++r) {
        const std::string& text = fields[3 * r + 2];
        if (text.empty()) continue;
        TextLabel& label = header.labels[static_cast<std::size_t>(header.label_count++)];
        label.text = text;
        label.x = position_of(fields[3 * r]);
        label.y = position_of(fields[3 * r + 1]);
    }
    for (const TextLabel& label : beyond_form)
        header.labels[static_cast<std::size_t>(header.label_count++)] = label;
}

}  // namespace

KeyPair get_form_key() {
    KeyPair k;
    do k = read_key_pair();
    while (!form_keys.test(k.scan));
    return k;
}

void edit_field(const std::string& initial, std::string& result, KeyPair& key, bool key_read) {
    result = initial;
    LineEditor editor(initial, kMaxString);
    if (!key_read) {
        key = read_key_pair();
        if (is_esc(key)) return;
    }
    for (;;) {
        if (key.key == kbd::kCtrlX) return;
        // Ctrl-Q as the first key only ends the edit: it is no character of
        // a label.
        if (key.key != kbd::kCtrlQ) editor.apply(key);
        if (ends_edit(key)) break;
        key = read_key_pair();
        if (is_esc(key)) {  // the field shows its text again
            if (editor.text() != initial) editor.show_instead(initial);
            return;
        }
        if (ends_edit(key)) break;
    }
    result = editor.text();
}

void edit_labels(PlotHeader& header) {
    std::array<std::string, kFieldCount> fields;
    // On a terminal of fewer rows the form does without its empty rows (below
    // the title, and above the key line) first, so that its title, heading,
    // every label row and its key line stay in view.
    constexpr int kEmptyRows[] = {24, 23, 4, 3, 2};
    screen::give_up_rows_first(kEmptyRows);
    draw_form(header, fields);
    run_form(fields);
    screen::give_up_rows_first({});
    screen::window(1, 1, screen::kColumns, screen::kRows);
    screen::clear();
    store_labels(header, fields);
}

void remove_blanks(std::string& text) { std::erase(text, ' '); }

void title_line(std::string_view text) {
    screen::window(1, 1, screen::kColumns, screen::kRows);
    screen::clear();
    screen::text_attr(kTitleAttr);
    screen::go_to(1, 1);
    framing_line(text, 80);
    screen::text_attr(kFormAttr);
    screen::window(1, kWorkTop, screen::kColumns, screen::kRows);
}

void bottom_line(std::string_view text) {
    screen::window(1, 1, screen::kColumns, screen::kRows);
    screen::text_attr(kTitleAttr);
    screen::go_to(1, screen::kRows);
    framing_line(text, 79);  // column 80 of the last row would scroll the screen
    screen::text_attr(kFormAttr);
    screen::window(1, kWorkTop, screen::kColumns, screen::kRows - 1);
}

void copy_body(TextFile& input, TextFile& output) {
    do output.write_line(input.read_line());
    while (!input.eof());
}
