// The header of a plot data file: optional flag records (-1 titles, -2 icon
// specifiers, -3 four values, -4 text labels, -5 a skip block), each at most
// once and in that order, then the line count and the point count.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "common/real6.h"

class TextFile;

struct TextLabel {
    std::string text;
    Real6 x;
    Real6 y;
};

struct PlotHeader {
    static constexpr int kMaxIcons = 16;
    static constexpr int kMaxLabels = 25;

    bool has_titles = false;
    std::string title_1, title_2;
    bool has_icons = false;
    std::int32_t icon_count = 0;
    std::array<std::string, kMaxIcons> icons;  // specifiers 1..16 at 0..15
    bool has_values = false;
    std::array<Real6, 4> values;
    std::int32_t line_count = 0;
    std::int32_t point_count = 0;
    std::array<TextLabel, kMaxLabels> labels;  // slots 1..25 at 0..24
    std::int32_t label_count = 0;
    bool has_skip_block = false;
};

void clear_header(PlotHeader& header);

// Reads the header from a file positioned at its start and leaves the file at
// the first line of the body. Returns only for a valid header; otherwise it
// writes what is wrong and ends the program with exit code 1.
void read_header(TextFile& file, PlotHeader& header);

// The items of a plot data file one after the other, as the header reader
// takes them. The text form holds one item a line; the binary form holds
// 4-byte records (binplot.h).
class PlotItemReader {
public:
    virtual ~PlotItemReader() = default;
    virtual std::int32_t integer_item() = 0;  // a flag or a count; 0 at the end
    virtual double real_item() = 0;           // 0 at the end
    virtual std::string text_item() = 0;      // its first 255 characters; empty at the end
    virtual bool at_end() = 0;
};

// read_header for items of either form.
void read_header_items(PlotItemReader& items, PlotHeader& header);
// A header cleared, then read from file as read_header does.
PlotHeader read_new_header(TextFile& file);
// Ends the program with exit code 1 and the message that the data file ends
// before the end of the data its header announces.
[[noreturn]] void end_with_short_body();

// Writes the header; the skip block is never written.
void write_header(TextFile& file, const PlotHeader& header);
