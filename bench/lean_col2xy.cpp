// Col2Xy's benchmark job done plainly: the columns of a text table taken in
// pairs as the scatter sets of a plot file, each value rounded to a 6-byte
// real and written in the wide real form. Only rows of the table's largest
// count of numbers hold data.
// Usage: lean_col2xy IN OUT
#include <algorithm>
#include <vector>

#include "bench/lean.h"
#include "common/real6.h"
#include "common/realfmt.h"

int main(int argc, char** argv) {
    if (argc != 3) return 1;
    const std::string data = lean::read_all(argv[1]);
    lean::Lines in(data);
    std::vector<double> values;  // the numbers of every row, one row after the other
    std::vector<std::size_t> counts;
    do {
        std::string_view row = in.next();
        const char* p = row.data();
        const char* end = p + row.size();
        std::size_t count = 0;
        for (;;) {
            while (p < end && (*p == ' ' || *p == '\t')) ++p;
            double v;
            auto [after, ec] = std::from_chars(p, end, v);
            if (ec != std::errc() || (after < end && *after != ' ' && *after != '\t')) break;
            values.push_back(Real6(v).value());
            ++count;
            p = after;
        }
        counts.push_back(count);
    } while (!in.done());
    const std::size_t width = *std::max_element(counts.begin(), counts.end());
    const std::size_t rows =
        static_cast<std::size_t>(std::count(counts.begin(), counts.end(), width));
    const std::size_t sets = width / 2;
    static lean::Output out(argv[2]);
    out.line(std::to_string(sets));
    const std::string heading = std::to_string(rows) + "\r\ny\r\nn\r\n";
    for (std::size_t k = 0; k < sets; ++k) {
        out.text(heading);
        const double* row = values.data();
        for (std::size_t count : counts) {
            if (count == width) {
                char* p = out.room(2 * (kWideLength + 2));
                p = lean::Output::end_line(write_wide(p, row[2 * k]));
                out.wrote(lean::Output::end_line(write_wide(p, row[2 * k + 1])));
            }
            row += count;
        }
    }
}
