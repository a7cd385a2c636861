#include "xy2circ/polar.h"

#include <cctype>
#include <cmath>
#include <string>

#include "common/dialogue.h"
#include "common/numtext.h"
#include "common/platform/console.h"
#include "common/platform/exit.h"
#include "common/platform/files.h"
#include "common/platform/keyboard.h"
#include "common/plotfile.h"
#include "common/real6.h"
#include "common/realfmt.h"

namespace {

// Held to full extended precision.
constexpr long double kPi = 3.14159265358979324L;
constexpr long double kHalfPi = 1.57079632679489662L;

// The angle is brought into [-pi/4, pi/4] by multiples of pi/2 held in three
// parts whose first two multiply exactly; the library's general reduction is
// far slower and is left for angles beyond about four million.
constexpr long double kTwoOverPi = 0.636619772367581343075535053490057448L;
constexpr long double kHalfPiHi = 0xc90fdaa221p-39L;
constexpr long double kHalfPiMid = 0x34611a6263p-78L;
constexpr long double kHalfPiLo = 0x3145c06e0e689481p-142L;

// Dash patterns of the data curves, eight bits each: 255 is solid, 170 dots.
constexpr int kLinePatterns[8] = {255, 170, 238, 252, 204, 250, 246, 250};

// The lines of a point's two values in the wide real form, written at once.
constexpr std::size_t kValueBytes = scientific_length_max(15, 4) + 2;

char* put_real(char* out, double value) { return TextFile::put_line_end(write_wide(out, value)); }

void write_point(TextFile& output, double x, double y) {
    char lines[2 * kValueBytes];
    char* end = put_real(put_real(lines, x), y);
    output.write(std::string_view(lines, static_cast<std::size_t>(end - lines)));
}
void write_integer(TextFile& output, long long value) { output.write_line(format_integer(value)); }

// Every line the header and the point counts announce must be there.
void require_line(TextFile& input) {
    if (input.eof()) end_with_short_body();
}

void copy_lines(TextFile& input, TextFile& output, int count) {
    for (int i = 0; i < count; ++i) {
        require_line(input);
        output.write_line(input.view_line());
    }
}

bool is_directive(std::string_view line) {
    return !line.empty() && (line[0] == 'B' || line[0] == 'b' || line[0] == 'D' || line[0] == 'd');
}

// The number of the next number line; up to two directive lines before it
// are passed over.
double read_number_line(TextFile& input) {
    std::string_view line;
    for (int skipped = 0;; ++skipped) {
        require_line(input);
        line = input.view_line();
        if (skipped == 2 || !is_directive(line)) break;
    }
    std::string_view rest = line;
    int error;
    double value = take_number(rest, error);
    if (error != 0)
        end_with_error({"Error in input data file: the line", line, "is not a valid number."});
    return value;
}

std::int32_t copy_count(TextFile& input, TextFile& output) {
    std::int32_t count;
    if (!read_integer_line(input, count)) end_with_short_body();
    write_integer(output, count);
    return count;
}

// After a point count of -1: the curve label (x, y and text) copied through,
// then the real point count, written and returned.
std::int32_t copy_label_and_count(TextFile& input, TextFile& output) {
    copy_lines(input, output, 3);
    return copy_count(input, output);
}

std::int32_t copy_point_count(TextFile& input, TextFile& output) {
    std::int32_t count = copy_count(input, output);
    return count == -1 ? copy_label_and_count(input, output) : count;
}

class PolarWriter {
public:
    PolarWriter(TextFile& output, const PolarPlot& plot) : output_(output), plot_(plot) {}

    // The point at radius r and angle theta (degrees when degrees is on).
    void write_polar_point(double r, double theta) {
        if (plot_.degrees) theta = static_cast<double>((kPi * theta) / 180);
        long double sine, cosine;
        sin_cos(orientation(theta), sine, cosine);
        write_point(output_, static_cast<double>(r * sine), static_cast<double>(r * cosine));
    }

    // A radial line's label, shifted left so that the text sits across the
    // line's end; theta in radians.
    void write_label_position(double r, double theta) {
        long double sine, cosine;
        sin_cos(orientation(theta), sine, cosine);
        write_point(output_, static_cast<double>(r * sine - plot_.circles * (0.03L * plot_.step)),
                    static_cast<double>(r * cosine));
    }

    // Angle a and magnitude m of an input point, on the radial scale.
    void convert_point(double a, double m) {
        double v = m;
        if (plot_.logarithmic) {
            // Decibels of amplitudes (F = 20) take the magnitude's absolute
            // value; a zero has no logarithm and goes to the centre, as
            // non-positive values do on the other scales.
            if (m > 0 || (plot_.factor == 20 && m != 0))
                v = static_cast<double>(plot_.factor * decimal_log(Real6(std::fabs(m))).value());
            else
                v = static_cast<double>((plot_.minimum_value / plot_.factor) * plot_.factor);
        }
        double r = static_cast<double>(static_cast<long double>(v) - plot_.minimum_value);
        if (r < 0) r = 0;
        write_polar_point(r, a);
    }

    void data_curves(TextFile& input, std::int32_t curves, std::int32_t points) {
        for (std::int32_t i = 1; i <= curves; ++i) {
            output_.write_line("y");
            output_.write_line("n");
            for (int flag = 0; flag < 2; ++flag) {
                require_line(input);
                input.skip_line();
            }
            if (i > 1) output_.write_line("dotted " + format_integer(kLinePatterns[(i - 1) % 8]));
            for (std::int32_t k = 0; k < points; ++k) {
                double angle = read_number_line(input);
                double magnitude = read_number_line(input);
                convert_point(angle, magnitude);
            }
            if (i < curves) points = copy_point_count(input, output_);
        }
    }

    // 36 radial lines every 10 degrees, labelled every 30, then the circles.
    void grid() {
        plot_.degrees = false;
        const std::int32_t n = plot_.circles;
        const long double step = plot_.step;
        const double length = static_cast<double>(1.2L * (n * step));
        for (int k = 0; k < 36; ++k) {
            const double theta = static_cast<double>((kPi * (10 * k)) / 180);
            if (k % 3 == 0) {
                output_.write_line("-1");
                write_label_position(static_cast<double>(1.05L * length), theta);
                write_integer(output_, 10 * k);
            }
            if (k % 9 != 0) {
                output_.write_line("-2");
                output_.write_line("-3");
                output_.write_line("1");
            }
            output_.write_line("2");
            output_.write_line("y");
            output_.write_line("n");
            write_polar_point(0, theta);
            write_polar_point(length, theta);
        }
        for (std::int32_t c = 1; c <= n; ++c) {
            output_.write_line("-1");
            write_point(output_, static_cast<double>(n * (0.01L * step)),
                        static_cast<double>(n * (0.03L * step) + c * step));
            output_.write_line(
                format_fixed(static_cast<double>(plot_.minimum_value + c * step), 1));
            output_.write_line("-3");
            output_.write_line("1");
            output_.write_line("361");
            output_.write_line("y");
            output_.write_line("n");
            const double radius = static_cast<double>(c * step);
            for (int a = 0; a <= 360; ++a)
                write_polar_point(radius, static_cast<double>((kPi * a) / 180));
        }
    }

private:
    double orientation(double theta) const {
        return plot_.alternate ? theta : static_cast<double>(kHalfPi - theta);
    }

    TextFile& output_;
    PolarPlot plot_;
};

}  // namespace

void sin_cos(long double x, long double& sine, long double& cosine) {
    if (!(std::fabs(x) < 0x1p22L)) {
        sine = std::sin(x);
        cosine = std::cos(x);
        return;
    }
    long double quarters = x * kTwoOverPi;
    auto k = static_cast<long long>(quarters + (quarters < 0 ? -0.5L : 0.5L));
    long double r = ((x - k * kHalfPiHi) - k * kHalfPiMid) - k * kHalfPiLo;
    long double s = std::sin(r), c = std::cos(r);
    switch (k & 3) {
    case 0: sine = s, cosine = c; break;
    case 1: sine = c, cosine = -s; break;
    case 2: sine = -s, cosine = -c; break;
    default: sine = -c, cosine = s; break;
    }
}

bool set_scale(PolarPlot& plot, std::int32_t output_type) {
    switch (output_type) {
    case 0: plot.logarithmic = false; return true;
    case 1: plot.logarithmic = true, plot.factor = 10; return true;
    case 2: plot.logarithmic = true, plot.factor = 20; return true;
    case 3: plot.logarithmic = true, plot.factor = 1; return true;
    default: return false;
    }
}

void scan_options(PolarPlot& plot, int first_parameter) {
    for (int n = first_parameter; n <= param_count(); ++n) {
        for (char c : param_str(n)) {
            if (c == 'd' || c == 'D') plot.degrees = true;
            if (c == 'a' || c == 'A') plot.alternate = true;
        }
    }
}

void ask_overwrite(std::string_view name) {
    con::write(name);
    con::write(" already exists.  Overwrite? (y or n): ");
    for (;;) {
        std::string answer = kbd::read_line();
        char c = answer.empty()
                     ? ' '
                     : static_cast<char>(std::toupper(static_cast<unsigned char>(answer[0])));
        if (c == 'Y') return;
        if (c == 'N') end_with_error("Program halted.");
        con::write("Please enter y or n: ");
    }
}

void convert_to_polar(TextFile& input, TextFile& output, PolarPlot plot) {
    PlotHeader header = read_new_header(input);
    const std::int32_t curves = header.line_count;
    std::int32_t points = header.point_count;
    header.line_count = static_cast<std::int32_t>(std::int64_t{curves} + 36 + plot.circles);
    write_header(output, header);
    if (points == -1) points = copy_label_and_count(input, output);
    PolarWriter writer(output, plot);
    writer.data_curves(input, curves, points);
    writer.grid();
}
