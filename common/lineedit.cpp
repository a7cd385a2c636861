/*
 * Edits a line in place by keeping a text, an index into it and the screen position of its start
 * in step. Keys go through apply, which changes the text and rewrites what is affected; after each
 * write the start row is worked out again, since the window may have scrolled. edit_line runs the
 * key loop on a copy and stores it only when the edit is taken, and confirm_overwrite uses it to
 * ask for another name.
 */
#include "common/lineedit.h"

#include <algorithm>

#include "common/platform/console.h"
#include "common/platform/files.h"
#include "common/platform/keyboard.h"
#include "common/platform/screen.h"

namespace {

constexpr std::size_t kMaxEdit = 80;

bool takes_edit(KeyPair k) {
    return k.key == kbd::kEnter || k.key == kbd::kCtrlQ || k.key == kbd::kCtrlX;
}

// There is one copy for the whole program: a second save replaces the first, and restoring before
// any save does nothing.
screen::Copy saved_screen;
bool screen_saved = false;

}  // namespace

// The text's origin is the cursor position at this moment, so the cursor must already stand on the
// text's first character.
LineEditor::LineEditor(std::string text, std::size_t max_length)
    : text_(std::move(text)),
      max_length_(max_length),
      x0_(screen::where_x()),
      y0_(screen::where_y()) {}

void LineEditor::apply(KeyPair k) {
    if (k.key == kbd::kEsc) {
        switch (k.scan) {
        case kbd::kIns: insert_ = !insert_; break;
        case kbd::kLeft:
            if (pos_ > 0) place(--pos_);
            break;
        case kbd::kRight:
            if (pos_ < text_.size()) place(++pos_);
            break;
        case kbd::kHome: place(pos_ = 0); break;
        case kbd::kEnd: place(pos_ = text_.size()); break;
        case kbd::kDel:
            if (pos_ < text_.size()) {
                text_.erase(pos_, 1);
                redraw();
            }
            break;
        }
    } else if (k.key == kbd::kBackspace) {
        if (pos_ > 0) {
            text_.erase(--pos_, 1);
            redraw();
        }
    } else if (k.key != kbd::kEnter && k.key != kbd::kCtrlZ) {
        // A Ctrl-Z would end the text wherever it is read again: it is no
        // character of an edited text.
        type(static_cast<char>(k.key));
    }
}

void LineEditor::show_instead(const std::string& other) {
    place(0);
    con::write(other);
    if (text_.size() > other.size()) con::write(std::string(text_.size() - other.size(), ' '));
    // The cursor stands after the longer of the two texts, blanks included, so that length gives
    // the start row.
    written_up_to(std::max(text_.size(), other.size()));
    place(0);
}

// With a width of 80 and a start in column 11, index 75 gives offset 85: column 6, one row below
// the start.
void LineEditor::place(std::size_t index) {
    int w = screen::window_width();
    int offset = x0_ - 1 + static_cast<int>(index);
    screen::go_to(offset % w + 1, y0_ + offset / w);
}

// After writing up to index, the start row follows from where the cursor went
// (the window may have scrolled).
void LineEditor::written_up_to(std::size_t index) {
    // The cursor must still stand just after index. If 75 characters from column 11 of bottom row
    // 25 scroll an 80-column window, the cursor is in row 25 again and the start row becomes 25 -
    // 85 / 80 = 24.
    int offset = x0_ - 1 + static_cast<int>(index);
    y0_ = screen::where_y() - offset / screen::window_width();
}

// The text from its start and one blank after it, for the character that went
// away; the cursor then stands at pos_.
void LineEditor::redraw() {
    place(0);
    con::write(text_);
    con::write(" ");
    written_up_to(text_.size() + 1);
    place(pos_);
}

void LineEditor::type(char c) {
    if (insert_) {
        if (text_.size() >= max_length_) return;
        text_.insert(pos_, 1, c);
        con::write(std::string_view(text_).substr(pos_));
        written_up_to(text_.size());
        place(++pos_);
    } else {
        // Overwriting inside the text keeps its length, so a full text can still be changed; only
        // appending is held to the maximum.
        if (pos_ == text_.size()) {
            if (text_.size() >= max_length_) return;
            text_.push_back(c);
        } else {
            text_[pos_] = c;
        }
        con::write_char(c);
        written_up_to(++pos_);
    }
}

KeyPair get_edit_key() {
    for (;;) {
        KeyPair k = read_key_pair();
        switch (k.scan) {
        case kNoScan:
        case kbd::kHome:
        case kbd::kLeft:
        case kbd::kRight:
        case kbd::kEnd:
        case kbd::kIns:
        case kbd::kDel: return k;
        }
    }
}

void edit_line(std::string_view prompt, std::string& line) {
    con::write(prompt);
    con::write(line);
    // The return and the second prompt bring the cursor back to the first character of the line,
    // where the editor takes its origin.
    con::write("\r");
    con::write(prompt);
    LineEditor editor(line.substr(0, kMaxEdit), kMaxEdit);

    KeyPair k = get_edit_key();
    if (is_esc(k)) return;
    if (k.key == kbd::kCtrlQ || k.key == kbd::kCtrlX) return;
    // Enter as the first key changes nothing here and skips the loop, so the line is taken as
    // shown, cut to 80 characters if it was longer.
    editor.apply(k);
    while (k.key != kbd::kEnter) {
        k = read_key_pair();
        if (is_esc(k)) return;
        if (takes_edit(k)) break;
        editor.apply(k);
    }
    line = editor.text();
}

void confirm_overwrite(std::string& name) {
    bool refused;
    do {
        refused = false;
        if (!file_exists(name)) return;
        con::end_line();
        con::write(name);
        con::write(" already exists; overwrite? (y or n) ");
        KeyPair k;
        // Extended keys are passed over even if their key value matches a letter.
        do k = read_key_pair();
        while (k.scan != kNoScan || (k.key != 'y' && k.key != 'Y' && k.key != 'n' && k.key != 'N'));
        con::end_line();
        if (k.key == 'n' || k.key == 'N') {
            refused = true;
            edit_line("Enter a new filename: ", name);
        }
        // Leaving the edit with Esc keeps the old name, which still exists, so the question comes
        // again.
        con::end_line();
    } while (refused && file_exists(name));
}

void save_screen() {
    screen::save(saved_screen);
    screen_saved = true;
}

void restore_screen() {
    if (screen_saved) screen::restore(saved_screen);
}
