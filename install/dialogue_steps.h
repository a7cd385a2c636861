// The installer's dialogue: the screens and questions that fill in the
// settings, the ways the answers are read, and the rules by which values are
// recommended or filled in by printer and density.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "install/settings.h"

// The blue background of every screen.
void start_screen();
// A new screen: cleared, with the title in a box across the top rows.
void header_screen(std::string_view title);
// The middle row of a title box: the title centred between the box sides.
std::string header_middle(std::string_view title);
void display_color_options();

void title_screen();
// path_name from the current directory; false when the installer's own
// program file is not there, so this is not the graphics directory.
bool in_graphics_directory(Settings& s);

void ask_screen_type(Settings& s);
void get_foreground_and_background_colors(Settings& s);
void ask_screen_dump_printer(Settings& s);
void ask_hires_printer(Settings& s);
void ask_disk_paging(Settings& s);
// True when the user wants to answer the plot questions rather than take the
// defaults.
bool wants_plot_questions(Settings& s);
void ask_plot_parameters(Settings& s);
void closing_screen();
