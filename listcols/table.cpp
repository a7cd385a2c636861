#include "listcols/table.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "common/numtext.h"
#include "common/platform/files.h"
#include "common/plotfile.h"
#include "common/realfmt.h"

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

namespace {

// The most digits of a value: decimals of the fixed form, digits of the
// scientific one.
constexpr int kMaxDigits = 18;

}  // namespace

char* write_value(char* out, double value, int width, int decimals) {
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

namespace {

// The bytes of a row when no value is longer than its field: each field and
// its five blanks, then the line end. Zero when some field is shorter than
// any value it can hold (the scientific form takes width - 8 digits but at
// least 2; the fixed form at least one digit, and the point before its
// decimals).
std::uint64_t fixed_row_bytes(const FormatTable& format, std::int32_t columns) {
    auto fits = [&](int column) {
        const int width = format.width(column), decimals = format.decimals(column);
        if (decimals < 0) return width >= 2 + 8;
        return width >= (decimals == 0 ? 1 : std::min(decimals, kMaxDigits) + 2);
    };
    std::uint64_t bytes = 2;
    const std::int32_t given = std::min<std::int32_t>(columns, FormatTable::kPairs);
    for (int i = 1; i <= given; ++i) {
        if (!fits(i)) return 0;
        bytes += static_cast<std::uint64_t>(format.width(i)) + 5;
    }
    // Every column after the format table's has the same field.
    if (columns > given) {
        if (!fits(given + 1)) return 0;
        bytes += static_cast<std::uint64_t>(columns - given) *
                 (static_cast<std::uint64_t>(format.width(given + 1)) + 5);
    }
    return bytes;
}

// The most rows written each through a writing position of its own.
constexpr std::int32_t kMaxRowPositions = 1024;

// Writes the table in one reading of the body, when every row takes
// row_bytes: the place of every value is then known, and each row is written
// through a writing position of its own while the blocks are read in turn.
// False when a value is longer than its field, a number is invalid or the
// body ends early; what was written is then wrong, and nothing is reported.
bool write_rows_in_one_pass(TextFile& input, std::int32_t rows, std::int32_t columns,
                            const FormatTable& format, std::uint64_t row_bytes, TextFile& output) {
    TextFile body;
    body.open_view(input, input.tell(), 1 << 16);
    const std::size_t buffer =
        std::clamp<std::size_t>((8u << 20) / static_cast<std::size_t>(rows), 4096, 1 << 16);
    std::vector<TextFile> row_views(static_cast<std::size_t>(rows));
    const std::uint64_t start = output.tell();
    for (std::size_t j = 0; j < row_views.size(); ++j)
        row_views[j].open_output_view(output, start + row_bytes * j, buffer);

    std::string field;
    bool whole = true;
    for (std::int32_t i = 0; i < columns && whole; ++i) {
        const int width = format.width(i + 1), decimals = format.decimals(i + 1);
        const bool last = i + 1 == columns;
        field.resize(
            std::max(field.size(), static_cast<std::size_t>(value_length_max(width)) + 5 + 2));
        for (TextFile& row : row_views) {
            double value;
            if (take_real_line(body, value) != NumberLine::kRead) {
                whole = false;
                break;
            }
            char* end = write_value(field.data(), value, width, decimals);
            if (end - field.data() != width) {
                whole = false;
                break;
            }
            end = std::copy_n("     ", 5, end);
            if (last) end = TextFile::put_line_end(end);
            row.write(std::string_view(field.data(), static_cast<std::size_t>(end - field.data())));
        }
    }
    for (TextFile& row : row_views) row.close();
    return whole;
}

// Writes the table row by row. One reading position per block of the body:
// row j of the table is item j of every block, so each position moves on by
// one item per row and the input is read twice in all, whatever the number
// of rows. The first reading only finds where the blocks begin and that the
// body holds all of them; the numbers are converted (and an invalid one
// reported) on the second.
void write_rows_by_blocks(TextFile& input, std::int32_t rows, std::int32_t columns,
                          const FormatTable& format, TextFile& output) {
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

}  // namespace

void write_table(TextFile& input, const PlotHeader& header, const FormatTable& format,
                 TextFile& output) {
    const std::int32_t rows = header.point_count;
    const std::int32_t columns = header.line_count;
    if (rows <= 0) return;
    // Few rows: each written through its own position in one reading, when
    // every value fits its field. When one does not, the output is begun
    // again and written row by row, which also reports an invalid number or
    // a short body as it always does.
    if (rows <= std::min(columns, kMaxRowPositions) && output.writes_at_offsets()) {
        if (const std::uint64_t row_bytes = fixed_row_bytes(format, columns); row_bytes != 0) {
            if (write_rows_in_one_pass(input, rows, columns, format, row_bytes, output)) return;
            output.rewrite();
            write_header(output, header);
        }
    }
    write_rows_by_blocks(input, rows, columns, format, output);
}
