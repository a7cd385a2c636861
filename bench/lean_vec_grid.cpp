// Vec_Grid's benchmark job done plainly: every element of a complex matrix
// as an arrow of five points on the linear scale, in 6-byte reals, each value
// written in the short real form.
// Usage: lean_vec_grid IN OUT
#include <algorithm>
#include <vector>

#include "bench/lean.h"
#include "common/real6.h"
#include "common/realfmt.h"

// Reads the matrix whole before writing any arrow, since the scale depends on its largest
// magnitude. One number is taken from each input line, and a row of real parts is followed by the
// row of its imaginary parts, which re and im pick out of the flat vector. Each element then
// becomes one set of five points, written row by row through the shared output buffer.
int main(int argc, char** argv) {
    if (argc != 3) return 1;
    const std::string data = lean::read_all(argv[1]);
    lean::Lines in(data);
    static lean::Output out(argv[2]);
    for (int i = 0; i < 3; ++i) out.line(in.next());
    const int lines = static_cast<int>(in.number()), columns = static_cast<int>(in.number());
    const int rows = lines / 2;
    std::vector<Real6> values(static_cast<std::size_t>(lines) * static_cast<std::size_t>(columns));
    for (Real6& v : values) v = in.number();
    // With 3 columns, element (1, 2) has its real part at index 2 * 3 + 2 = 8 and its imaginary
    // part at 3 * 3 + 2 = 11.
    auto re = [&](int r, int j) { return values[static_cast<std::size_t>((2 * r) * columns + j)]; };
    auto im = [&](int r, int j) {
        return values[static_cast<std::size_t>((2 * r + 1) * columns + j)];
    };

    Real6 largest = 0.0;
    for (int r = 0; r < rows; ++r)
        for (int j = 0; j < columns; ++j)
            largest = std::max(largest, sqrt(re(r, j) * re(r, j) + im(r, j) * im(r, j)));
    // A matrix of zeros takes the scale 1, which avoids dividing by zero. A largest magnitude of 4
    // gives 0.125, so in a square matrix the longest arrow spans half a grid step.
    const Real6 scale = largest == Real6(0.0) ? Real6(1.0) : Real6(0.5) / largest;
    const Real6 larger = std::max(rows, columns);
    const Real6 sx = (Real6(columns) * scale) / larger;
    const Real6 sy = ((Real6(lines) * scale) / larger) / Real6(2);
    const Real6 quarter = 0.25, barb = 0.075;

    out.line(std::to_string(static_cast<long long>(rows) * columns));
    out.line("5");
    for (int r = 0; r < rows; ++r) {
        for (int j = 0; j < columns; ++j) {
            const Real6 x0 = j + 1, y0 = rows - r;
            const Real6 dx = re(r, j) * sx, dy = im(r, j) * sy, p = re(r, j) * sy,
                        q = im(r, j) * sx;
            const Real6 tip_x = x0 + dx, tip_y = y0 + dy;
            // The path is base, tip, barb, tip, other barb. (-q, p) is the element turned by a
            // right angle, so each barb ends a quarter of the shaft back and 0.075 to one side.
            const Real6 points[10] = {x0,
                                      y0,
                                      tip_x,
                                      tip_y,
                                      tip_x - (quarter * dx - barb * q),
                                      tip_y - (quarter * dy + barb * p),
                                      tip_x,
                                      tip_y,
                                      tip_x - (quarter * dx + barb * q),
                                      tip_y - (quarter * dy - barb * p)};
            // The longer heading takes 9 bytes. The first set uses the shorter one because its
            // count of 5 is already written above.
            char* o = out.room(9 + 10 * (kShortLength + 2));
            o = lean::Output::put(o, r == 0 && j == 0 ? "y\r\nn\r\n" : "5\r\ny\r\nn\r\n");
            for (Real6 v : points) o = lean::Output::end_line(write_short(o, v.value()));
            out.wrote(o);
        }
    }
}
