// Col2Xy's row reader on any text: the survey of the table (its width, the
// rows of that width) agrees with the rows split one by one, and the sets
// written from it (every set in one pass through its own writing position)
// read back as the columns of those rows.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "col2xy/table.h"
#include "common/numtext.h"
#include "fuzz/support.h"

namespace {

// The rows of the input as every pass reads them, each split into numbers.
std::vector<std::vector<Real6>> split_rows(TextFile& input) {
    std::vector<std::vector<Real6>> rows;
    auto values = std::make_unique<Values>();
    input.reset();
    do {
        std::string_view row = input.view_line(TextFile::kNoLimit);
        int count = 0;
        split_row(row, *values, count);
        fuzz::expect(count == std::min(count_columns(row), kMaxValues),
                     "count_columns and split_row count otherwise");
        rows.emplace_back(values->begin() + 1, values->begin() + 1 + count);
    } while (!input.eof());
    return rows;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::scratch_file("table.txt", data, size);
    const std::string sets_path = fuzz::scratch_path("sets.dat");
    TextFile input(path);
    TableSurvey table;
    int code = fuzz::exit_code_of([&] { table = survey_table(input); });
    std::vector<std::vector<Real6>> rows = split_rows(input);
    std::size_t widest = 0;
    for (const auto& row : rows) widest = std::max(widest, row.size());
    if (code != -1) {
        fuzz::expect(code == 1 && widest == kMaxValues,
                     "the survey ended with exit code " + std::to_string(code));
        return 0;
    }
    fuzz::expect(table.width == static_cast<int>(widest),
                 "the table's width is not its widest row");
    std::vector<const std::vector<Real6>*> data_rows;
    for (const auto& row : rows)
        if (row.size() == widest) data_rows.push_back(&row);
    fuzz::expect(table.rows == static_cast<std::int64_t>(data_rows.size()),
                 "the survey counts the rows of its width otherwise");
    if (table.width < 2) return 0;

    const Pairing pairing;  // columns 1 and 2, 3 and 4, ...
    code = fuzz::exit_code_of([&] {
        TextFile output(sets_path);
        output.rewrite();
        write_sets(input, table, pairing, output);
        output.close();
    });
    fuzz::expect(code == -1, "the sets were not written: exit code " + std::to_string(code));

    code = fuzz::exit_code_of([&] {
        TextFile sets(sets_path);
        sets.reset();
        for (int set = 1; set <= pairing.sets(table.width); ++set) {
            fuzz::expect(read_integer_line(sets) == table.rows, "a set's point count is wrong");
            fuzz::expect(sets.read_line() == "y" && sets.read_line() == "n", "a set's flags");
            for (const auto* row : data_rows) {
                const Real6 x = read_real_line(sets), y = read_real_line(sets);
                fuzz::expect(x == (*row)[static_cast<std::size_t>(pairing.x_column(set) - 1)] &&
                                 y == (*row)[static_cast<std::size_t>(pairing.y_column(set) - 1)],
                             "a point of a set does not read back as its row's values");
            }
        }
        fuzz::expect(sets.eof(), "the sets go on after their points");
    });
    fuzz::expect(code == -1,
                 "the sets written do not read back: exit code " + std::to_string(code));
    return 0;
}
