// What the 80 x 25 model (screen.cpp) and its terminal view (screen_view.cpp)
// share: the model's state, which the view reads to draw it, and the view's
// side of each change of the model, called after the model has changed.
#pragma once

#include <cstdint>

#include "common/platform/screen.h"

namespace screen {

struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = kNormalAttr;
};

// The model.
extern Cell cells[kRows][kColumns];
extern int wx1, wy1, wx2, wy2;  // window, absolute
extern int cx, cy;              // cursor, absolute
extern std::uint8_t current;
extern bool cursor_hidden;

bool whole_screen();

namespace view {

void clear();      // the window was cleared
void clear_eol();  // the cursor's row from the cursor on
void cursor_shown();
// A CR, an LF, a bell and a character put at the cursor; the LF before the
// model's cursor moves down.
void carriage_return();
void line_feed();
void bell();
void character(unsigned char c);
void scroll();  // the window scrolled up one row
// The model was copied (drawing moves to the alternate screen), or a copy was
// put back (drawing leaves it).
void saved();
void restored();
void reset();

}  // namespace view
}  // namespace screen
