/*
 * Turns the settings into lists of lines and writes each list as a text file. The functions ending
 * in _lines only build text, while write_file does the output for the batch files and Environ.par
 * alike. The batch files use nothing from the settings but path_name, so they can be written
 * before the questions are answered. Environ.par needs the finished answers, whose numbers become
 * names through the tables here.
 */
#include "install/install_files.h"

#include <string_view>

#include "common/platform/files.h"

namespace {

// The order is the numbering of screen_type, counted from 1: type 3 gives "hercules". Moving an
// entry changes what existing numbers mean.
constexpr std::string_view kScreens[] = {"cga", "ega", "hercules", "vga"};
constexpr std::string_view kPrinters[] = {"epson", "prowriter", "laserjet", "laserjet3", "epson24"};
constexpr std::string_view kPorts[] = {"com1", "com2", "lpt1", "lpt2", "lpt3"};
// One past the end of kPorts, so name_of alone would give an empty name for it.
constexpr int kSpecialPort = 6;

// Entry n (from 1) of a name table; empty outside it.
template <std::size_t N>
std::string name_of(const std::string_view (&table)[N], int n) {
    // Checked before the subtraction below, since n = 0 would otherwise index in front of the
    // table.
    if (n < 1 || n > static_cast<int>(N)) return {};
    return std::string(table[n - 1]);
}

// Port 3 gives "lpt1"; port 6 gives the stored command unchanged.
std::string port_text(int port, const std::string& special_command) {
    return port == kSpecialPort ? special_command : name_of(kPorts, port);
}

// The int parameter widens the one-byte colours, so colour 1 is written as the digit "1" and not
// as a control character.
std::string number(int value) { return std::to_string(value); }
std::string character(char c) { return std::string(1, c); }

// The name is joined on without a separator, which relies on path_name ending with "/".
Lines header_bat(const Settings& s, std::string_view header_file) {
    return {"fmtpick " + s.path_name + std::string(header_file)};
}

void write_file(const std::string& name, const Lines& lines) {
    ReplacementFile file(name);
    for (const std::string& line : lines) file.file().write_line(line);
    file.commit();
}

}  // namespace

// The plotter is started the same way whether or not math_coprocessor says a
// coprocessor is present.
Lines plot_bat_lines(const Settings&) {
    // After shift, %0 holds the first argument of the batch file, so %0 to %9 pass on ten
    // arguments where %1 to %9 would pass nine.
    return {"Echo off", "shift", "plotter %0 %1 %2 %3 %4 %5 %6 %7 %8 %9", "printout"};
}

Lines two_d_bat_lines(const Settings& s) { return header_bat(s, "Std_2d.hdr"); }
Lines three_d_bat_lines(const Settings& s) { return header_bat(s, "Std_3d.hdr"); }
Lines scatter_bat_lines(const Settings& s) { return header_bat(s, "Std_scat.hdr"); }

Lines environ_lines(const Settings& s) {
    // A value is known only by its position among these 24 lines. An empty font name therefore
    // still takes its line, and a new setting placed in the middle would shift all that follow.
    return {
        name_of(kScreens, s.screen_type),
        name_of(kPrinters, s.screen_dump_printer),
        port_text(s.screen_dump_port, s.screen_dump_special_command),
        number(s.foreground_color),
        number(s.background_color),
        name_of(kPrinters, s.hires_printer),
        port_text(s.hires_port, s.hires_special_command),
        number(s.horizontal_pixels),
        number(s.vertical_pixels),
        number(s.density),
        number(s.line_thickness_low),
        number(s.line_thickness_high),
        number(s.character_size_low),
        number(s.character_size_high),
        character(s.perspective_text_low),
        character(s.perspective_text_high),
        character(s.perspective_header),
        number(s.header_size),
        character(s.orientation),
        character(s.disk_file),
        character(s.special_font),
        s.font_file_name1,
        s.font_file_name2,
        character(s.disk_buffer),
    };
}

std::string file_bytes(const Lines& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    return bytes;
}

void write_batch_files(const Settings& s) {
    write_file(s.path_name + "Plot.bat", plot_bat_lines(s));
    write_file(s.path_name + "Two_d.bat", two_d_bat_lines(s));
    write_file(s.path_name + "Three_d.bat", three_d_bat_lines(s));
    write_file(s.path_name + "Scatter.bat", scatter_bat_lines(s));
}

void write_environ(const Settings& s) { write_file("Environ.par", environ_lines(s)); }
