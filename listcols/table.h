// The table of ListCols: a linear plot data file printed with one row per
// item position and one column per line of the plot file.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "common/plotfile.h"
#include "common/realfmt.h"

class TextFile;

// Field width and decimals of every column: 1024 pairs, each 8 and 3 until
// the format string says otherwise.
struct FormatTable {
    static constexpr int kPairs = 1024;
    std::array<std::int16_t, 2 * kPairs> slots;

    FormatTable() { reset(); }
    void reset();
    // Fills the slots from a free-form list of numbers: width 1, decimals 1,
    // width 2, ... until a token is not a number or the string is used up.
    void fill(std::string format);
    int width(int column) const;     // column from 1; beyond 1024: 8
    int decimals(int column) const;  // beyond 1024: 3
};

// One value in a field of the given width: fixed-point with the given
// decimals (at most 18; scientific with 18 digits from 1E36 on), or
// scientific with width - 8 digits (2 to 18) when decimals is negative.
// write_value puts it at out, which has room for value_length_max(width)
// characters, and returns the end of what it wrote.
char* write_value(char* out, double value, int width, int decimals);
std::string format_value(double value, int width, int decimals);
constexpr int value_length_max(int width) {
    return width > fixed_length_max(18) ? width : fixed_length_max(18);
}

// Writes the table rows of the body that follows the header in input (which
// is positioned at the first line of the body) into output.
void write_table(TextFile& input, const PlotHeader& header, const FormatTable& format,
                 TextFile& output);
