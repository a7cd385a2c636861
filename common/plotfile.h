// The header of a plot data file: optional flag records (-1 titles, -2 icon
// specifiers, -3 four values, -4 text labels, -5 a skip block), each at most
// once and in that order, then the line count and the point count.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "real6.h"

class TextFile;

struct TEXT_LABEL {
    std::string TEXT;
    Real6 X;
    Real6 Y;
};

struct PLOT_HEADER {
    static constexpr int max_icons = 16;
    static constexpr int max_labels = 25;

    bool HAS_TITLES = false;
    std::string TITLE_1, TITLE_2;
    bool HAS_ICONS = false;
    std::int32_t ICON_COUNT = 0;
    std::array<std::string, max_icons> ICONS;  // specifiers 1..16 at 0..15
    bool HAS_VALUES = false;
    std::array<Real6, 4> VALUES;
    std::int32_t LINE_COUNT = 0;
    std::int32_t POINT_COUNT = 0;
    std::array<TEXT_LABEL, max_labels> LABELS;  // slots 1..25 at 0..24
    std::int32_t LABEL_COUNT = 0;
    bool HAS_SKIP_BLOCK = false;
};

void CLEAR_HEADER(PLOT_HEADER& header);

// Reads the header from a file positioned at its start and leaves the file at
// the first line of the body. Returns only for a valid header; otherwise it
// writes what is wrong and ends the program with exit code 1.
void READ_HEADER(TextFile& file, PLOT_HEADER& header);

// Writes the header; the skip block is never written.
void WRITE_HEADER(TextFile& file, const PLOT_HEADER& header);
