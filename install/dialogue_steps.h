// The installer's dialogue: the screens and questions that fill in the
// settings, the ways the answers are read, and the rules by which values are
// recommended or filled in by printer and density.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "settings.h"

// Screen elements, 80 characters each: the top and bottom lines of a title
// box, and blanks.
extern std::string UPPER, LOWER, SPACES;

// Blue background, and the screen elements built.
void START_SCREEN();
// A new screen: cleared, with the title in a box across the top rows.
void HEADER(std::string_view title);
// The middle row of a title box: the title centred between the box sides.
std::string header_middle(std::string_view title);
void DISPLAY_COLOR_OPTIONS();

void TITLE_SCREEN();
// PATH_NAME from the current directory; false when the installer's own
// program file is not there, so this is not the graphics directory.
bool IN_GRAPHICS_DIRECTORY(Settings& s);

void ASK_SCREEN_TYPE(Settings& s);
void GET_FOREGROUND_AND_BACKGROUND_COLORS(Settings& s);
void ASK_SCREEN_DUMP_PRINTER(Settings& s);
void ASK_HIRES_PRINTER(Settings& s);
void ASK_DISK_PAGING(Settings& s);
// True when the user wants to answer the plot questions rather than take the
// defaults.
bool ASK_SKIP(Settings& s);
void ASK_PLOT_PARAMETERS(Settings& s);
void CLOSING_SCREEN();

