// Col2Xy's view of a free-form text table: a row is a whole line, and its
// numbers are those that next_number_strict takes from it until the first that
// fails; the table's width is the largest count of any row, and only rows of
// that width hold data. The passes over the input and the scatter sets they
// write.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/real6.h"

class TextFile;

constexpr int kMaxValues = 4096;
constexpr int kMaxIndicators = 8;

// The numbers of the current row, indexed from 1.
using Values = std::array<Real6, kMaxValues + 1>;

// The number of numbers of the row; counting stops at kMaxValues + 1.
int count_columns(std::string_view row);
void split_row(std::string_view row, Values& values, int& count);

// Which columns form the sets: the indicators taken in pairs (x column,
// y column), or with none given columns 1 and 2, 3 and 4, and so on.
struct Pairing {
    std::array<std::int32_t, kMaxIndicators> indicators{};
    int given = 0;  // 0, 2, 4, 6 or 8

    int sets(int width) const;  // width div 2, at most the pairs given
    int x_column(int set) const { return column(2 * set - 1); }  // set from 1
    int y_column(int set) const { return column(2 * set); }

private:
    int column(int n) const { return given == 0 ? n : indicators[static_cast<std::size_t>(n - 1)]; }
};

// The indicators, in order, that name no column of a table of that width.
std::vector<std::int32_t> missing_columns(const Pairing& pairing, int width);

struct TableSurvey {
    int width = 0;          // the largest column count of any row
    std::int64_t rows = 0;  // the number of rows of that width
    std::string first_row;  // the text of the first of them
};
// The survey pass: the input read from its start, an empty input being one
// empty row. A row of more than kMaxValues numbers ends the program.
TableSurvey survey_table(TextFile& input);

// Writes the sets, each its point count, the flag lines "y" and "n", then the
// x and y column of every data row, each value in the wide real form. Every
// set is written in the same pass over the input when the output takes
// writes at any offset; otherwise the input is read once per set.
void write_sets(TextFile& input, const TableSurvey& table, const Pairing& pairing,
                TextFile& output);
