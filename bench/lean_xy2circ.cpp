// Xy2Circ's benchmark job done plainly: scatter curves of (angle in degrees,
// magnitude) points on the 10 dB scale moved to their polar positions, then
// 36 radial lines and the range circles, every value in the wide real form.
// The sine and cosine are the program's own extended ones, the logarithm the
// 6-byte real's: they define the output.
// Usage: lean_xy2circ IN OUT MIN CIRCLES STEP
#include <cmath>

#include "bench/lean.h"
#include "common/real6.h"
#include "common/realfmt.h"
#include "xy2circ/polar.h"

namespace {

// Converts the curves in one pass, writing each point as soon as it is read, and then draws the
// polar grid from the command line values alone. Curve points, radial lines and circles all go
// through point, which turns a radius and an angle into an x and a y line. The number of sets is
// written first, so the loops below must produce exactly that many. Intermediate results are kept
// in long double and narrowed to double at fixed places, which affects the digits written.
constexpr long double kPi = 3.14159265358979324L;
constexpr long double kHalfPi = 1.57079632679489662L;

// Taking the sine and cosine of the complement swaps their roles: the sine gives x and the cosine
// gives y. An angle of 0 therefore lies on the positive x axis and 90 degrees on the positive y
// axis.
void point(lean::Output& out, double r, double theta) {
    long double sine, cosine;
    sin_cos(static_cast<double>(kHalfPi - theta), sine, cosine);
    char* p = out.room(2 * (kWideLength + 2));
    p = lean::Output::end_line(write_wide(p, static_cast<double>(r * sine)));
    out.wrote(lean::Output::end_line(write_wide(p, static_cast<double>(r * cosine))));
}

double radians(double degrees) { return static_cast<double>((kPi * degrees) / 180); }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) return 1;
    const double minimum = std::atof(argv[3]), step = std::atof(argv[5]);
    const int circles = std::atoi(argv[4]);
    const std::string data = lean::read_all(argv[1]);
    lean::Lines in(data);
    static lean::Output out(argv[2]);
    for (int i = 0; i < 3; ++i) out.line(in.next());
    const int curves = static_cast<int>(in.number());
    out.line(std::to_string(curves + 36 + circles));
    // The first curve's count is taken here and later ones inside the loop. The view points into
    // data, which must outlive it.
    std::string_view count = in.next();
    for (int c = 1; c <= curves; ++c) {
        if (c > 1) count = in.next();
        out.line(count);
        out.line("y");
        out.line("n");
        // These two input lines are dropped, since the y and n written above stand in their place.
        in.next();
        in.next();
        if (c > 1) {
            constexpr int kPatterns[8] = {255, 170, 238, 252, 204, 250, 246, 250};
            // Curve 2 takes index 1, which is 170, and curve 9 wraps round to index 0, which is
            // 255.
            out.line("dotted " + std::to_string(kPatterns[(c - 1) % 8]));
        }
        const long points = std::strtol(count.data(), nullptr, 10);
        for (long k = 0; k < points; ++k) {
            const double a = in.number(), m = in.number();
            // A magnitude of zero or less has no logarithm and takes the minimum, which puts it at
            // the centre. With a minimum of -30, magnitude 0.01 gives -20 and so radius 10.
            const double v = m > 0 ? static_cast<double>(10.0L * decimal_log(Real6(m)).value())
                                   : static_cast<double>((minimum / 10.0L) * 10.0L);
            double r = static_cast<double>(static_cast<long double>(v) - minimum);
            // Values below the minimum go to the centre, as a negative radius would put them on
            // the opposite side.
            if (r < 0) r = 0;
            point(out, r, radians(a));
        }
    }
    const long double n = circles, s = step;
    // With 4 circles of step 10 the lines are 48 long, reaching past the outer circle at 40, and
    // the angle labels stand at radius 50.4.
    const double length = static_cast<double>(1.2L * (n * s));
    for (int k = 0; k < 36; ++k) {
        const double theta = radians(10 * k);
        // Every third line, that is every 30 degrees, gets a label with its angle.
        if (k % 3 == 0) {
            long double sine, cosine;
            sin_cos(static_cast<double>(kHalfPi - theta), sine, cosine);
            const double r = static_cast<double>(1.05L * length);
            out.line("-1");
            char* p = out.room(2 * (kWideLength + 2));
            p = lean::Output::end_line(
                write_wide(p, static_cast<double>(r * sine - n * (0.03L * s))));
            out.wrote(lean::Output::end_line(write_wide(p, static_cast<double>(r * cosine))));
            out.line(std::to_string(10 * k));
        }
        // The lines at 0, 90, 180 and 270 degrees go without these three codes.
        if (k % 9 != 0) out.text("-2\r\n-3\r\n1\r\n");
        out.text("2\r\ny\r\nn\r\n");
        point(out, 0, theta);
        point(out, length, theta);
    }
    for (int c = 1; c <= circles; ++c) {
        out.line("-1");
        char* p = out.room(2 * (kWideLength + 2) + fixed_length_max(1) + 2);
        p = lean::Output::end_line(write_wide(p, static_cast<double>(n * (0.01L * s))));
        p = lean::Output::end_line(write_wide(p, static_cast<double>(n * (0.03L * s) + c * s)));
        // The label gives the level the circle stands for: with minimum -40 and step 10, circle 3
        // has radius 30 and is labelled -10.0.
        out.wrote(lean::Output::end_line(write_fixed(p, static_cast<double>(minimum + c * s), 1)));
        out.text("-3\r\n1\r\n361\r\ny\r\nn\r\n");
        // Both 0 and 360 degrees are written, which closes the circle and makes up the 361 points
        // announced above.
        for (int a = 0; a <= 360; ++a) point(out, static_cast<double>(c * s), radians(a));
    }
}
