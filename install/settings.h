// Everything the installer asks or works out, as it is written to the
// package's settings file.
#pragma once

#include <cstdint>
#include <string>

struct Settings {
    std::string PATH_NAME;  // the graphics directory, ending with "/"
    char MATH_COPROCESSOR = 'y';

    std::int16_t SCREEN_TYPE = 1;  // 1 CGA, 2 EGA, 3 HGC, 4 VGA
    std::uint8_t FOREGROUND_COLOR = 1;
    std::uint8_t BACKGROUND_COLOR = 0;

    // Printers 1 to 5, ports 1 to 6; port 6 sends the plot with a command of
    // the user's, kept as "Special " followed by that command.
    std::int16_t SCREEN_DUMP_PRINTER = 1;
    std::int16_t SCREEN_DUMP_PORT = 3;
    std::string SCREEN_DUMP_SPECIAL_COMMAND;
    std::int16_t HIRES_PRINTER = 1;
    std::int16_t HIRES_PORT = 3;
    std::string HIRES_SPECIAL_COMMAND;

    std::string DISK_BUFFER_LINE;
    char DISK_BUFFER = 'N';  // paging drive A to M, or N for none
    char SKIP = 'y';

    char ORIENTATION = 'h';
    std::int16_t HORIZONTAL_PIXELS = 0;
    std::int16_t VERTICAL_PIXELS = 0;
    std::int16_t DENSITY = 0;  // dots per inch
    char SPECIAL_FONT = 'N';
    std::string FONT_FILE_NAME1;  // font of the plot label
    std::string FONT_FILE_NAME2;  // font of everything else
    std::int16_t LINE_THICKNESS_LOW = 1;
    std::int16_t LINE_THICKNESS_HIGH = 1;
    std::int16_t CHARACTER_SIZE_LOW = 1;
    std::int16_t CHARACTER_SIZE_HIGH = 1;
    char PERSPECTIVE_TEXT_LOW = 'n';
    char PERSPECTIVE_TEXT_HIGH = 'y';
    char PERSPECTIVE_HEADER = 'n';
    std::int16_t HEADER_SIZE = 1;
    char DISK_FILE = 'y';
};
