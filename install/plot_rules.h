// The rules by which the installer recommends plot settings, and the
// settings it takes when the user skips the plot questions, by the
// high-resolution printer and its density.
#pragma once

#include "install/settings.h"

bool has_special_font(const Settings& s);
bool is_laserjet(int printer);
// The density a printer prints at; 0 for the LaserJets, whose density the
// user chooses.
int fixed_density(int printer);

// The recommendations shown with the high-resolution questions, by density
// and special_font.
int recommended_line_width(const Settings& s);
int recommended_character_size(const Settings& s);
int recommended_header_size(const Settings& s);

// Every plot setting as taken without asking, by hires_printer.
void take_defaults(Settings& s);
