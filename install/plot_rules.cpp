/*
 * Maps a printer number and its density to plot settings. The recommendations depend on density
 * and special_font alone, so both must be set before they are called. take_defaults keeps to that
 * order: it resets the font, sets the density, chooses the font again by printer, and only then
 * works out thicknesses and sizes.
 */
#include "install/plot_rules.h"

namespace {

// The value for a density of at most 100, at most 250, and above.
int by_density(int density, int low, int middle, int high) {
    // The limits belong to the lower band: 100 gives low, 101 and 250 give middle, 251 gives high.
    return density <= 100 ? low : density <= 250 ? middle : high;
}

std::int16_t small(int value) { return static_cast<std::int16_t>(value); }

// Taken without asking, the header is smaller at middle densities than the
// question recommends.
int default_header_size(const Settings& s) {
    return has_special_font(s) ? 1 : by_density(s.density, 1, 2, 4);
}

}  // namespace

bool has_special_font(const Settings& s) { return s.special_font == 'y' || s.special_font == 'Y'; }

bool is_laserjet(int printer) { return printer == 3 || printer == 4; }

int fixed_density(int printer) {
    switch (printer) {
    case 1: return 120;  // Epson
    case 2: return 100;  // C. Itoh Prowriter
    case 5: return 180;  // Epson 24 pin
    default: return 0;
    }
}

int recommended_line_width(const Settings& s) { return by_density(s.density, 1, 1, 2); }

int recommended_character_size(const Settings& s) {
    return has_special_font(s) ? 1 : by_density(s.density, 1, 2, 3);
}

int recommended_header_size(const Settings& s) {
    return has_special_font(s) ? 1 : by_density(s.density, 1, 3, 4);
}

void take_defaults(Settings& s) {
    s.orientation = 'h';
    s.special_font = 'N';
    s.font_file_name1.clear();
    s.font_file_name2.clear();
    // The default case serves the LaserJets, 3 and 4.
    switch (s.hires_printer) {
    case 1: s.horizontal_pixels = 778, s.vertical_pixels = 960; break;
    case 2: s.horizontal_pixels = 728, s.vertical_pixels = 728; break;
    case 5: s.horizontal_pixels = 1792, s.vertical_pixels = 1216; break;
    default: s.horizontal_pixels = 2400, s.vertical_pixels = 2100; break;
    }
    // The LaserJets need their own value here because fixed_density returns 0 for them.
    s.density = small(is_laserjet(s.hires_printer) ? 300 : fixed_density(s.hires_printer));
    // Must come before the size rules below, which return 1 once special_font is 'Y'.
    if (s.hires_printer >= 3) {  // the LaserJets and the 24-pin printer
        s.special_font = 'Y';
        s.font_file_name1 = s.font_file_name2 = "GAR12RB0.USP";
    }
    s.line_thickness_low = 1;
    // For printer 1, density 120 without a special font gives thickness 1, character size 2 and
    // header size 2. For printer 3, density 300 with the font gives 2, 1 and 1.
    s.line_thickness_high = small(recommended_line_width(s));
    s.character_size_low = 1;
    s.character_size_high = small(recommended_character_size(s));
    s.header_size = small(default_header_size(s));
    s.perspective_text_low = 'n';
    s.perspective_text_high = 'y';
    s.perspective_header = 'n';
    s.disk_file = 'y';
}
