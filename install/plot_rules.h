// The rules by which the installer recommends plot settings, and the
// settings it takes when the user skips the plot questions, by the
// high-resolution printer and its density.
#pragma once

#include "settings.h"

bool HAS_SPECIAL_FONT(const Settings& s);
bool IS_LASERJET(int printer);
// The density a printer prints at; 0 for the LaserJets, whose density the
// user chooses.
int FIXED_DENSITY(int printer);

// The recommendations shown with the high-resolution questions, by DENSITY
// and SPECIAL_FONT.
int RECOMMENDED_LINE_WIDTH(const Settings& s);
int RECOMMENDED_CHARACTER_SIZE(const Settings& s);
int RECOMMENDED_HEADER_SIZE(const Settings& s);

// Every plot setting as taken without asking, by HIRES_PRINTER.
void TAKE_DEFAULTS(Settings& s);
