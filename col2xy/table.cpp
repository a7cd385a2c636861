#include "col2xy/table.h"

#include <algorithm>

#include "common/numtext.h"
#include "common/platform/exit.h"
#include "common/platform/files.h"
#include "common/realfmt.h"
#include "common/shell_escape.h"

int count_columns(std::string_view row) { return count_numbers_strict(row, kMaxValues + 1); }

void split_row(std::string_view row, Values& values, int& count) {
    count = 0;
    while (count < kMaxValues) {
        int error;
        double value = take_number_strict(row, error);
        if (error != 0) return;
        values[static_cast<std::size_t>(++count)] = Real6(value);
    }
}

int Pairing::sets(int width) const {
    int pairs = width / 2;
    return given == 0 ? pairs : std::min(pairs, given / 2);
}

std::vector<std::int32_t> missing_columns(const Pairing& pairing, int width) {
    std::vector<std::int32_t> missing;
    for (int i = 0; i < pairing.given; ++i) {
        std::int32_t column = pairing.indicators[static_cast<std::size_t>(i)];
        if (column < 1 || column > width) missing.push_back(column);
    }
    return missing;
}

// Every pass reads the input from its start to its end, one whole row at a
// time, offering the shell escape before each row.
template <typename Row>
void each_row(TextFile& input, Row row) {
    input.reset();
    do {
        dos_shell_option();
        row(input.view_line(TextFile::kNoLimit));
    } while (!input.eof());
}

TableSurvey survey_table(TextFile& input) {
    TableSurvey table;
    bool first = true;
    each_row(input, [&](std::string_view row) {
        int count = count_columns(row);
        if (count > kMaxValues)
            end_with_error("Error: a row of the input file holds more than 4096 numbers.");
        if (first || count > table.width) {
            table.width = count;
            table.rows = 0;
            table.first_row.assign(row);
            first = false;
        }
        if (count == table.width) ++table.rows;
    });
    return table;
}

namespace {

// One point line pair of a set: the x and y values in the wide real form.
constexpr std::size_t kPointBytes = 2 * (kWideLength + 2);

void write_point(TextFile& output, const Values& values, int x_column, int y_column) {
    char line[kPointBytes];
    char* end = TextFile::put_line_end(
        write_wide(line, values[static_cast<std::size_t>(x_column)].value()));
    end =
        TextFile::put_line_end(write_wide(end, values[static_cast<std::size_t>(y_column)].value()));
    output.write(std::string_view(line, static_cast<std::size_t>(end - line)));
}

std::string set_heading(std::int64_t points) { return format_integer(points) + "\r\ny\r\nn\r\n"; }

// One pass over the input writing the sets first to first + count - 1 (from
// 1), set k into writers[k - first].
void write_sets_in_one_pass(TextFile& input, const TableSurvey& table, const Pairing& pairing,
                            int first, std::vector<TextFile*> writers) {
    static Values values;
    each_row(input, [&](std::string_view row) {
        int count;
        split_row(row, values, count);
        if (count != table.width) return;
        for (std::size_t i = 0; i < writers.size(); ++i) {
            int set = first + static_cast<int>(i);
            write_point(*writers[i], values, pairing.x_column(set), pairing.y_column(set));
        }
    });
}

}  // namespace

void write_sets(TextFile& input, const TableSurvey& table, const Pairing& pairing,
                TextFile& output) {
    const int sets = pairing.sets(table.width);
    const std::string heading = set_heading(table.rows);
    if (!output.writes_at_offsets()) {
        for (int k = 1; k <= sets; ++k) {
            output.write(heading);
            write_sets_in_one_pass(input, table, pairing, k, {&output});
        }
        return;
    }
    // Every point takes the same number of bytes, so each set begins at a
    // known offset and all of them are written in the same pass, each
    // through its own writing position.
    const std::uint64_t set_bytes =
        heading.size() + kPointBytes * static_cast<std::uint64_t>(table.rows);
    const std::size_t buffer =
        std::clamp<std::size_t>((8u << 20) / std::max(sets, 1), 4096, 1 << 16);
    std::vector<TextFile> views(static_cast<std::size_t>(sets));
    std::vector<TextFile*> writers;
    const std::uint64_t start = output.tell();
    for (int k = 0; k < sets; ++k) {
        TextFile& view = views[static_cast<std::size_t>(k)];
        view.open_output_view(output, start + set_bytes * static_cast<std::uint64_t>(k), buffer);
        view.write(heading);
        writers.push_back(&view);
    }
    write_sets_in_one_pass(input, table, pairing, 1, writers);
    for (TextFile& view : views) view.close();
}
