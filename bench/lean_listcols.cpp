// ListCols' benchmark job done plainly: the table of a linear plot file with
// every value in a field of one width and one number of decimals.
// Usage: lean_listcols IN OUT WIDTH DECIMALS
#include <vector>

#include "bench/lean.h"
#include "common/realfmt.h"

int main(int argc, char** argv) {
    if (argc != 5) return 1;
    const int width = std::atoi(argv[3]), decimals = std::atoi(argv[4]);
    const std::string data = lean::read_all(argv[1]);
    lean::Lines in(data);
    static lean::Output out(argv[2]);
    for (int i = 0; i < 3; ++i) out.line(in.next());
    const std::string_view lines = in.next(), points = in.next();
    out.line(lines);
    out.line(points);
    const std::size_t n = std::strtoul(lines.data(), nullptr, 10);
    const std::size_t m = std::strtoul(points.data(), nullptr, 10);
    std::vector<double> values(n * m);
    for (double& v : values) v = in.number();
    for (std::size_t j = 0; j < m; ++j) {
        for (std::size_t i = 0; i < n; ++i) {
            char* start = out.room(fixed_length_max(decimals) + width + 5 + 2);
            char* end = align_right(start, write_fixed(start, values[i * m + j], decimals), width);
            out.wrote(lean::Output::put(end, "     "));
        }
        out.wrote(lean::Output::end_line(out.room(2)));
    }
}
