#include "vec_grid/arrows.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "common/dialogue.h"
#include "common/numtext.h"
#include "common/platform/files.h"
#include "common/plotfile.h"
#include "common/realfmt.h"

namespace {

// The most real parts of a row held in memory while its imaginary parts are
// read.
constexpr std::int64_t kMaxHeldRow = 1 << 16;

// Calls visit(row, column, re, im) for every element, row by row, with the
// values as read (not yet 6-byte reals). A row's
// real parts are read and held, then its imaginary parts, so that each line
// is read once; a row too wide to hold is read through two positions that go
// through the body together: one reads the real parts of a row and passes
// over its imaginary parts, the other passes over the real parts and reads
// the imaginary ones, so memory does not grow with the matrix, however wide.
// A body that ends before the last element ends the program; after a
// remembered failure (the numbers then read as nothing) the pass just stops.
template <typename Visit>
void for_each_element(TextFile& input, MatrixShape shape, Visit visit) {
    const std::int32_t rows = shape.lines / 2;
    const std::int64_t columns = shape.columns;
    auto fail = [] {
        if (io::remembered() == 0) end_with_short_body();
    };
    if (columns <= kMaxHeldRow) {
        std::vector<double> real_parts(static_cast<std::size_t>(columns));
        for (std::int32_t r = 1; r <= rows; ++r) {
            // All the real parts must be there before the first that is not
            // a number is reported, where its element comes.
            std::int64_t invalid = columns;
            for (std::int64_t j = 0; j < columns; ++j) {
                const NumberLine line =
                    take_real_line(input, real_parts[static_cast<std::size_t>(j)]);
                if (line == NumberLine::kMissing) return fail();
                if (line == NumberLine::kInvalid && invalid == columns) invalid = j;
            }
            for (std::int32_t j = 1; j <= shape.columns; ++j) {
                if (j - 1 == invalid) return report_invalid_number(input);
                double im;
                if (!read_real_line(input, im)) return fail();
                visit(r, j, real_parts[static_cast<std::size_t>(j - 1)], im);
            }
        }
        return;
    }
    TextFile real_parts;
    real_parts.open_view(input, input.tell(), 1 << 16);
    for (std::int32_t r = 1; r <= rows; ++r) {
        if (input.skip_number_lines(columns) != columns) return fail();
        for (std::int32_t j = 1; j <= shape.columns; ++j) {
            double re, im;
            if (!read_real_line(real_parts, re) || !read_real_line(input, im)) return fail();
            visit(r, j, re, im);
        }
        if (r < rows) real_parts.skip_number_lines(columns);
    }
}

// The lines of one value in the short real form.
char* put_value(char* out, Real6 value) {
    return TextFile::put_line_end(write_short(out, value.value()));
}

char* put_text(char* out, std::string_view text) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

}  // namespace

Real6 vector_magnitude(Real6 re, Real6 im) { return sqrt(re * re + im * im); }

Real6 largest_magnitude(TextFile& input, MatrixShape shape) {
    // The square root, rounded once, never decreases as its argument grows:
    // the root of the largest square is the largest magnitude, one root in all.
    // The square in 6-byte reals is only worked out where the square of the
    // values as read comes within 1e-9 of the largest so far (once that is
    // above 1e-20): each rounding to 40 bits moves a square by about 1e-12
    // of it, and one that underflows only gets smaller, so no other can be
    // larger.
    Real6 largest_square = 0.0;
    double largest_near = 0;
    for_each_element(input, shape,
                     [&](std::int32_t, std::int32_t, double re_value, double im_value) {
                         const double near = re_value * re_value + im_value * im_value;
                         if (largest_near > 1e-20 && near < largest_near * (1 - 1e-9)) return;
                         largest_near = std::max(largest_near, near);
                         const Real6 re = re_value, im = im_value;
                         Real6 square = re * re + im * im;
                         if (square > largest_square) largest_square = square;
                     });
    return sqrt(largest_square);
}

Real6 arrow_scale(const DecibelScale& decibels, Real6 largest) {
    if (decibels.on) return 0.5;
    return largest == Real6(0.0) ? Real6(1.0) : Real6(0.5) / largest;
}

void write_arrows(TextFile& input, MatrixShape shape, Real6 scale, const DecibelScale& decibels,
                  TextFile& output) {
    const std::int32_t rows = shape.lines / 2;
    // Spread over equal distances (a square plot) the arrows keep their
    // angles; the longest spans half the spacing of the larger dimension.
    const Real6 larger = std::max(rows, shape.columns);
    const Real6 sx = (Real6(shape.columns) * scale) / larger;
    const Real6 sy = ((Real6(shape.lines) * scale) / larger) / Real6(2);
    const Real6 quarter = 0.25, barb = 0.075;
    const Real6 span = decibels.maximum - decibels.minimum;
    bool first = true;
    for_each_element(
        input, shape, [&](std::int32_t r, std::int32_t j, double re_value, double im_value) {
            Real6 re = re_value, im = im_value;
            if (decibels.on) {
                // The length becomes 0 at or below the minimum, 1 at or above the
                // maximum; the direction stays.
                Real6 m = vector_magnitude(re, im);
                Real6 v = m > Real6(0.0) ? decibels.factor * decimal_log(m) : decibels.minimum;
                if (v > decibels.maximum) v = decibels.maximum;
                if (v < decibels.minimum) v = decibels.minimum;
                v = v - decibels.minimum;
                if (m != Real6(0.0)) {
                    re = ((re / m) * v) / span;
                    im = ((im / m) * v) / span;
                }
            }
            // The whole arrow, with the point count that goes before every
            // arrow but the first, is built in one buffer and written at once.
            char text[3 + 6 + 10 * (scientific_length_max(11, 2) + 2)];
            char* end = put_text(text, first ? "y\r\nn\r\n" : "5\r\ny\r\nn\r\n");
            first = false;
            const Real6 x0 = j, y0 = rows - r + 1;
            const Real6 dx = re * sx, dy = im * sy, p = re * sy, q = im * sx;
            const Real6 tip_x = x0 + dx, tip_y = y0 + dy;
            end = put_value(put_value(end, x0), y0);
            end = put_value(put_value(end, tip_x), tip_y);
            end = put_value(end, tip_x - (quarter * dx - barb * q));
            end = put_value(end, tip_y - (quarter * dy + barb * p));
            end = put_value(put_value(end, tip_x), tip_y);
            end = put_value(end, tip_x - (quarter * dx + barb * q));
            end = put_value(end, tip_y - (quarter * dy - barb * p));
            output.write(std::string_view(text, static_cast<std::size_t>(end - text)));
        });
}
