// Editing one line in place on the screen, the overwrite question for output
// files, and the copy of the whole screen that a full-screen program puts back
// when it ends.
#pragma once

#include <string>
#include <string_view>

#include "common/platform/keyboard.h"  // KeyPair

// The next key that can begin an edit: an ordinary key, or Home, Left, Right,
// End, Ins or Del. Other extended keys are dropped.
KeyPair get_edit_key();

// A text edited in place on the screen from the cursor position where the
// editor is made. The screen position follows the text's index, wrapping at
// the window's width. Insert mode starts off (overwrite).
class LineEditor {
public:
    LineEditor(std::string text, std::size_t max_length);
    const std::string& text() const { return text_; }
    // Ins, Left, Right, Home, End and Del (27 with their scan codes) and
    // Backspace edit; Enter, Ctrl-Z and other extended keys do nothing; every
    // other key is typed. A character that would make the text longer than its maximum
    // is not taken.
    void apply(KeyPair k);
    // Shows other text in place of the edited one (blanking what is left of
    // the longer) and puts the cursor at the start; the edit itself is kept.
    void show_instead(const std::string& other);

private:
    void place(std::size_t index);
    void written_up_to(std::size_t index);
    void redraw();
    void type(char c);

    std::string text_;
    std::size_t max_length_;
    int x0_, y0_;  // start, relative to the window
    std::size_t pos_ = 0;
    bool insert_ = false;
};

// Writes prompt and line, then lets the user edit the line in place (at most
// 80 characters): Left, Right, Home, End, Ins (insert or overwrite), Del and
// Backspace. Enter takes the edit; so do Ctrl-Q and Ctrl-X, except as the
// first key, where they leave line unchanged, as Esc always does.
void edit_line(std::string_view prompt, std::string& line);

// When a file of that name exists, asks whether to overwrite it; on "n" the
// user edits the name, and the question is asked again while the new name
// exists too.
void confirm_overwrite(std::string& name);

// Keep a copy of the screen (cells, window and cursor) and put it back.
void save_screen();
void restore_screen();
