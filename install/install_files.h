// The files an installation leaves in the graphics directory: the batch files
// that run the plotter and pick the standard headers, and the settings file
// read by the package's plotting programs. Each file is a list of lines,
// written with CR LF line ends.
#pragma once

#include <string>
#include <vector>

#include "install/settings.h"

using Lines = std::vector<std::string>;

Lines plot_bat_lines(const Settings& s);
Lines two_d_bat_lines(const Settings& s);
Lines three_d_bat_lines(const Settings& s);
Lines scatter_bat_lines(const Settings& s);
Lines environ_lines(const Settings& s);

// The bytes of a text file holding these lines.
std::string file_bytes(const Lines& lines);

// Plot.bat, Two_d.bat, Three_d.bat and Scatter.bat under path_name, then
// Environ.par in the current directory. A file that cannot be created or
// written ends the program with the fatal error line; the files finished
// before it stay.
void write_batch_files(const Settings& s);
void write_environ(const Settings& s);
