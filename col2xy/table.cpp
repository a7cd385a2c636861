#include "table.h"

#include <algorithm>

#include "numtext.h"
#include "platform/files.h"
#include "realfmt.h"
#include "shell_escape.h"

int count_columns(std::string row) {
    int count = 0;
    for (;;) {
        int error;
        next_number_strict(row, error);
        if (error != 0) return count;
        ++count;
    }
}

void split_row(std::string row, Values& values, int& count) {
    count = 0;
    while (count < kMaxValues) {
        int error;
        double value = next_number_strict(row, error);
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

// Every pass reads the input from its start to its end, one row at a time,
// offering the shell escape before each row.
template <typename Row>
void each_row(TextFile& input, Row row) {
    input.reset();
    do {
        dos_shell_option();
        row(input.read_line());
    } while (!input.eof());
}

int table_width(TextFile& input) {
    int width = 0;
    each_row(input,
             [&](std::string row) { width = std::max(width, count_columns(std::move(row))); });
    return width;
}

DataRows data_rows(TextFile& input, int width) {
    DataRows rows;
    each_row(input, [&](std::string row) {
        if (count_columns(row) != width) return;
        rows.last = std::move(row);
        ++rows.count;
    });
    return rows;
}

void write_set(TextFile& input, int width, std::int64_t points, int x_column, int y_column,
               TextFile& output) {
    output.write_line(format_integer(points));
    output.write_line("y");
    output.write_line("n");
    static Values values;
    each_row(input, [&](std::string row) {
        int count;
        split_row(std::move(row), values, count);
        if (count != width) return;
        output.write_line(format_wide(values[static_cast<std::size_t>(x_column)].value()));
        output.write_line(format_wide(values[static_cast<std::size_t>(y_column)].value()));
    });
}
