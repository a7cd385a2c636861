#include "install_files.h"

#include <string_view>

#include "platform/files.h"

namespace {

constexpr std::string_view SCREENS[] = {"cga", "ega", "hercules", "vga"};
constexpr std::string_view PRINTERS[] = {"epson", "prowriter", "laserjet", "laserjet3", "epson24"};
constexpr std::string_view PORTS[] = {"com1", "com2", "lpt1", "lpt2", "lpt3"};
constexpr int special_port = 6;

// Entry n (from 1) of a name table; empty outside it.
template <std::size_t N>
std::string name_of(const std::string_view (&table)[N], int n) {
    if (n < 1 || n > static_cast<int>(N)) return {};
    return std::string(table[n - 1]);
}

std::string port_text(int port, const std::string& special_command) {
    return port == special_port ? special_command : name_of(PORTS, port);
}

std::string number(int value) { return std::to_string(value); }
std::string character(char c) { return std::string(1, c); }

Lines header_bat(const Settings& s, std::string_view header_file) {
    return {"fmtpick " + s.PATH_NAME + std::string(header_file)};
}

// One text file variable serves every file, each closed before the next.
TextFile PFILE;

void write_file(const std::string& name, const Lines& lines) {
    PFILE.assign(name);
    PFILE.rewrite();
    for (const std::string& line : lines) PFILE.write_line(line);
    PFILE.close();
}

}  // namespace

// The plotter is started the same way whether or not MATH_COPROCESSOR says a
// coprocessor is present.
Lines PLOT_BAT_LINES(const Settings&) {
    return {"Echo off", "shift", "plotter %0 %1 %2 %3 %4 %5 %6 %7 %8 %9", "printout"};
}

Lines TWO_D_BAT_LINES(const Settings& s) { return header_bat(s, "Std_2d.hdr"); }
Lines THREE_D_BAT_LINES(const Settings& s) { return header_bat(s, "Std_3d.hdr"); }
Lines SCATTER_BAT_LINES(const Settings& s) { return header_bat(s, "Std_scat.hdr"); }

Lines ENVIRON_LINES(const Settings& s) {
    return {
        name_of(SCREENS, s.SCREEN_TYPE),
        name_of(PRINTERS, s.SCREEN_DUMP_PRINTER),
        port_text(s.SCREEN_DUMP_PORT, s.SCREEN_DUMP_SPECIAL_COMMAND),
        number(s.FOREGROUND_COLOR),
        number(s.BACKGROUND_COLOR),
        name_of(PRINTERS, s.HIRES_PRINTER),
        port_text(s.HIRES_PORT, s.HIRES_SPECIAL_COMMAND),
        number(s.HORIZONTAL_PIXELS),
        number(s.VERTICAL_PIXELS),
        number(s.DENSITY),
        number(s.LINE_THICKNESS_LOW),
        number(s.LINE_THICKNESS_HIGH),
        number(s.CHARACTER_SIZE_LOW),
        number(s.CHARACTER_SIZE_HIGH),
        character(s.PERSPECTIVE_TEXT_LOW),
        character(s.PERSPECTIVE_TEXT_HIGH),
        character(s.PERSPECTIVE_HEADER),
        number(s.HEADER_SIZE),
        character(s.ORIENTATION),
        character(s.DISK_FILE),
        character(s.SPECIAL_FONT),
        s.FONT_FILE_NAME1,
        s.FONT_FILE_NAME2,
        character(s.DISK_BUFFER),
    };
}

std::string file_bytes(const Lines& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    return bytes;
}

void WRITE_BATCH_FILES(const Settings& s) {
    write_file(s.PATH_NAME + "Plot.bat", PLOT_BAT_LINES(s));
    write_file(s.PATH_NAME + "Two_d.bat", TWO_D_BAT_LINES(s));
    write_file(s.PATH_NAME + "Three_d.bat", THREE_D_BAT_LINES(s));
    write_file(s.PATH_NAME + "Scatter.bat", SCATTER_BAT_LINES(s));
}

void WRITE_ENVIRON(const Settings& s) { write_file("Environ.par", ENVIRON_LINES(s)); }
