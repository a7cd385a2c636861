// The files an installation leaves in the graphics directory: the batch files
// that run the plotter and pick the standard headers, and the settings file
// read by the package's plotting programs. Each file is a list of lines,
// written with CR LF line ends.
#pragma once

#include <string>
#include <vector>

#include "settings.h"

using Lines = std::vector<std::string>;

Lines PLOT_BAT_LINES(const Settings& s);
Lines TWO_D_BAT_LINES(const Settings& s);
Lines THREE_D_BAT_LINES(const Settings& s);
Lines SCATTER_BAT_LINES(const Settings& s);
Lines ENVIRON_LINES(const Settings& s);

// The bytes of a text file holding these lines.
std::string file_bytes(const Lines& lines);

// Plot.bat, Two_d.bat, Three_d.bat and Scatter.bat under PATH_NAME, then
// Environ.par in the current directory. A file that cannot be created or
// written ends the program with the fatal error line; the files finished
// before it stay.
void WRITE_BATCH_FILES(const Settings& s);
void WRITE_ENVIRON(const Settings& s);
