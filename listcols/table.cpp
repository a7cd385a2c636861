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

char* write_value(char* out, double value, int width, int decimals) {
    constexpr int kMaxDigits = 18;
    char* end;
    if (decimals < 0)
        end = write_scientific(out, value, std::clamp(width - 8, 2, kMaxDigits), 4);
    else if (std::fabs(value) >= 1e36)
        end = write_scientific(out, value, kMaxDigits, 4);
    else
        end = write_fixed(out, value, std::min(decimals, kMaxDigits));
    return align_right(out, end, width);
}

std::string format_value(double value, int width, int decimals) {
    std::string text(static_cast<std::size_t>(value_length_max(width)), '\0');
    text.resize(
        static_cast<std::size_t>(write_value(text.data(), value, width, decimals) - text.data()));
    return text;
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

    // Each row is built in one buffer, reused, and written whole; it grows
    // when a row needs more room than any before.
    std::string line(64, ' ');
    for (std::int32_t j = 0; j < rows; ++j) {
        std::size_t used = 0;
        for (std::int32_t i = 0; i < columns; ++i) {
            const int width = format.width(i + 1);
            const std::size_t room = static_cast<std::size_t>(value_length_max(width)) + 5 + 2;
            if (line.size() - used < room) line.resize(2 * (used + room));
            double value = read_real_line(blocks[static_cast<std::size_t>(i)]);
            char* end = write_value(line.data() + used, value, width, format.decimals(i + 1));
            end = std::copy_n("     ", 5, end);
            used = static_cast<std::size_t>(end - line.data());
        }
        char* end = TextFile::put_line_end(line.data() + used);
        output.write(std::string_view(line.data(), static_cast<std::size_t>(end - line.data())));
    }
}
