// Everything the installer asks or works out, as it is written to the
// package's settings file.
#pragma once

#include <cstdint>
#include <string>

struct Settings {
    std::string path_name;  // the graphics directory, ending with "/"
    char math_coprocessor = 'y';

    std::int16_t screen_type = 1;  // 1 CGA, 2 EGA, 3 HGC, 4 VGA
    std::uint8_t foreground_color = 1;
    std::uint8_t background_color = 0;

    // Printers 1 to 5, ports 1 to 6; port 6 sends the plot with a command of
    // the user's, kept as "Special " followed by that command.
    std::int16_t screen_dump_printer = 1;
    std::int16_t screen_dump_port = 3;
    std::string screen_dump_special_command;
    std::int16_t hires_printer = 1;
    std::int16_t hires_port = 3;
    std::string hires_special_command;

    std::string disk_buffer_line;
    char disk_buffer = 'N';  // paging drive A to M, or N for none
    char skip = 'y';

    char orientation = 'h';
    std::int16_t horizontal_pixels = 0;
    std::int16_t vertical_pixels = 0;
    std::int16_t density = 0;  // dots per inch
    char special_font = 'N';
    std::string font_file_name1;  // font of the plot label
    std::string font_file_name2;  // font of everything else
    std::int16_t line_thickness_low = 1;
    std::int16_t line_thickness_high = 1;
    std::int16_t character_size_low = 1;
    std::int16_t character_size_high = 1;
    char perspective_text_low = 'n';
    char perspective_text_high = 'y';
    char perspective_header = 'n';
    std::int16_t header_size = 1;
    char disk_file = 'y';
};
