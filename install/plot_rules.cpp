#include "plot_rules.h"

namespace {

// The value for a density of at most 100, at most 250, and above.
int by_density(int density, int low, int middle, int high) {
    return density <= 100 ? low : density <= 250 ? middle : high;
}

std::int16_t small(int value) { return static_cast<std::int16_t>(value); }

// Taken without asking, the header is smaller at middle densities than the
// question recommends.
int default_header_size(const Settings& s) {
    return HAS_SPECIAL_FONT(s) ? 1 : by_density(s.DENSITY, 1, 2, 4);
}

}  // namespace

bool HAS_SPECIAL_FONT(const Settings& s) { return s.SPECIAL_FONT == 'y' || s.SPECIAL_FONT == 'Y'; }

bool IS_LASERJET(int printer) { return printer == 3 || printer == 4; }

int FIXED_DENSITY(int printer) {
    switch (printer) {
    case 1: return 120;  // Epson
    case 2: return 100;  // C. Itoh Prowriter
    case 5: return 180;  // Epson 24 pin
    default: return 0;
    }
}

int RECOMMENDED_LINE_WIDTH(const Settings& s) { return by_density(s.DENSITY, 1, 1, 2); }

int RECOMMENDED_CHARACTER_SIZE(const Settings& s) {
    return HAS_SPECIAL_FONT(s) ? 1 : by_density(s.DENSITY, 1, 2, 3);
}

int RECOMMENDED_HEADER_SIZE(const Settings& s) {
    return HAS_SPECIAL_FONT(s) ? 1 : by_density(s.DENSITY, 1, 3, 4);
}

void TAKE_DEFAULTS(Settings& s) {
    s.ORIENTATION = 'h';
    s.SPECIAL_FONT = 'N';
    s.FONT_FILE_NAME1.clear();
    s.FONT_FILE_NAME2.clear();
    switch (s.HIRES_PRINTER) {
    case 1: s.HORIZONTAL_PIXELS = 778, s.VERTICAL_PIXELS = 960; break;
    case 2: s.HORIZONTAL_PIXELS = 728, s.VERTICAL_PIXELS = 728; break;
    case 5: s.HORIZONTAL_PIXELS = 1792, s.VERTICAL_PIXELS = 1216; break;
    default: s.HORIZONTAL_PIXELS = 2400, s.VERTICAL_PIXELS = 2100; break;
    }
    s.DENSITY = small(IS_LASERJET(s.HIRES_PRINTER) ? 300 : FIXED_DENSITY(s.HIRES_PRINTER));
    if (s.HIRES_PRINTER >= 3) {  // the LaserJets and the 24-pin printer
        s.SPECIAL_FONT = 'Y';
        s.FONT_FILE_NAME1 = s.FONT_FILE_NAME2 = "GAR12RB0.USP";
    }
    s.LINE_THICKNESS_LOW = 1;
    s.LINE_THICKNESS_HIGH = small(RECOMMENDED_LINE_WIDTH(s));
    s.CHARACTER_SIZE_LOW = 1;
    s.CHARACTER_SIZE_HIGH = small(RECOMMENDED_CHARACTER_SIZE(s));
    s.HEADER_SIZE = small(default_header_size(s));
    s.PERSPECTIVE_TEXT_LOW = 'n';
    s.PERSPECTIVE_TEXT_HIGH = 'y';
    s.PERSPECTIVE_HEADER = 'n';
    s.DISK_FILE = 'y';
}
