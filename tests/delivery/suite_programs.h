// The programs of the suite as a user meets them: the command line each
// one's usage block and man page give, and what it takes besides.
#pragma once

#include <cstdio>
#include <ostream>
#include <string>
#include <sys/wait.h>

#include "tests/kit/testkit.h"

namespace suite {

struct Program {
    const char* name;
    const char* command_line;
    // The parameter that shows the program's own help screen ("" none at
    // all), and the exit code after it; null for a program without one.
    const char* help_screen_parameter;
    int help_screen_exit;
    const char* command;  // the lower-case name it is installed under
    bool takes_keys;      // keys beyond lines of answers (a KEYS section)
};

// GoogleTest finds the printer of a parameter by this name.
// NOLINTNEXTLINE(readability-identifier-naming)
inline void PrintTo(const Program& p, std::ostream* os) { *os << p.name; }

inline const Program programs[] = {
    {"Vec_Grid", "Vec_Grid Infile Outfile [/dB dBfactor dBmin dBmax]", "", 1, "vec_grid", true},
    {"Xy2Circ", "Xy2Circ infile outfile output_type min num_circles step [/deg] [/alt]", "", 1,
     "xy2circ", true},
    {"Put_Label", "Put_Label InputFile OutputFile", "", 1, "put_label", true},
    {"Col2Xy", "Col2Xy InFile OutFile [pairing indicators]", "", 1, "col2xy", true},
    {"ListCols", "ListCols InFile OutFile", "", 1, "listcols", false},
    {"Img_Pack", "Img_Pack File [/s /d /o]", "", 1, "img_pack", true},
    {"Img_Unpk", "Img_Unpk File", "", 1, "img_unpk", true},
    {"Install", "Install", nullptr, 0, "plot_install", true},
    {"Raw_Demo", "Raw_Demo", nullptr, 0, "raw_demo", false},
    {"Sweeper", "Sweeper [pathname]", "?", 0, "sweeper", false},
    {"Dat2Svg", "Dat2Svg InFile [OutFile] [/e] [/lx] [/ly] [/g] [/s WIDTHxHEIGHT]", "", 1,
     "dat2svg", false},
    {"Dat2Csv", "Dat2Csv InFile [OutFile] [/t] [/w] [/c]", "", 1, "dat2csv", false},
};

// Runs a shell command line; its standard output (and standard error, with
// 2>&1 in the line) and its exit code.
inline testkit::Run shell(const std::string& command) {
    testkit::Run run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.screen.append(buffer, n);
    int status = pclose(pipe);
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

inline std::string quoted(const std::string& path) { return "'" + path + "'"; }

inline bool have_command(const std::string& name) {
    return shell("command -v " + name + " >/dev/null 2>&1").exit_code == 0;
}

}  // namespace suite
