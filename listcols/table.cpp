#include "table.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "numtext.h"
#include "platform/files.h"
#include "plotfile.h"
#include "realfmt.h"

void FormatTable::reset() {
    for (int i = 0; i < kPairs; ++i) {
        slots[2 * i] = 8;
        slots[2 * i + 1] = 3;
    }
}

void FormatTable::fill(std::string format) {
    std::size_t k = 0;
    for (;;) {
        int error;
        double number = next_number(format, error);
        if (error == 0 && k < slots.size()) {
            double rounded = std::nearbyint(number);  // halves to the even neighbour
            rounded = std::clamp(rounded, double(std::numeric_limits<std::int16_t>::min()),
                                 double(std::numeric_limits<std::int16_t>::max()));
            slots[k++] = static_cast<std::int16_t>(rounded);
        }
        if (error != 0 || format.empty()) break;
    }
}

int FormatTable::width(int column) const { return column <= kPairs ? slots[2 * column - 2] : 8; }
int FormatTable::decimals(int column) const { return column <= kPairs ? slots[2 * column - 1] : 3; }

std::string format_value(double value, int width, int decimals) {
    constexpr int kMaxDigits = 18;
    std::string text;
    if (decimals < 0)
        text = format_scientific(value, std::clamp(width - 8, 2, kMaxDigits), 4);
    else if (std::fabs(value) >= 1e36)
        text = format_scientific(value, kMaxDigits, 4);
    else
        text = format_fixed(value, std::min(decimals, kMaxDigits));
    return right_align(std::move(text), width);
}

void write_table(TextFile& input, const PlotHeader& header, const FormatTable& format,
                 TextFile& output) {
    const std::int32_t rows = header.point_count;
    const std::int32_t columns = header.line_count;
    if (rows <= 0) return;

    // One reading position per block of the body: row j of the table is item
    // j of every block, so each position moves on by one item per row and the
    // input is read twice in all, whatever the number of rows. The first
    // reading only finds where the blocks begin and that the body holds all
    // of them; the numbers are converted (and an invalid one reported) on the
    // second.
    std::vector<std::uint64_t> starts;
    for (std::int32_t i = 0; i < columns; ++i) {
        starts.push_back(input.tell());
        if (input.skip_number_lines(rows) != rows) end_with_short_body();
    }
    const std::size_t buffer =
        std::clamp<std::size_t>((8u << 20) / std::max<std::size_t>(starts.size(), 1), 64, 1 << 16);
    std::vector<TextFile> blocks(starts.size());
    for (std::size_t i = 0; i < starts.size(); ++i) blocks[i].open_view(input, starts[i], buffer);

    std::string line;  // one row of the table, reused
    for (std::int32_t j = 0; j < rows; ++j) {
        line.clear();
        for (std::int32_t i = 0; i < columns; ++i) {
            double value = read_real_line(blocks[static_cast<std::size_t>(i)]);
            line += format_value(value, format.width(i + 1), format.decimals(i + 1));
            line += "     ";
        }
        output.write_line(line);
    }
}
