// Xy2Circ run as a program: the structure of the polar plot it writes, its
// points (exact where no sine or logarithm decides the digits, otherwise
// within a tight tolerance), its dialogue and its refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <sstream>

#include "tests/kit/testkit.h"

namespace {

using testkit::crlf;

// A position on the plot in its own units, with the centre of the polar grid at (0, 0).
struct Point {
    double x, y;
};

// One curve of a scatter-layout body as the plotter reads it.
struct Curve {
    // Set when the curve opens with a -1 line, which brings two coordinates and a text ahead of
    // the point count. The label fields below mean something only when this is true.
    bool labelled = false;
    double label_x = 0, label_y = 0;
    std::string label_text;
    // Whether a -2 line, and a -3 line with its value 1, stood between the label and the count.
    // The tests tell the grid's parts apart by this pair: the four axes have neither, the other
    // radial lines have both, and the circles have only record3.
    bool record2 = false, record3 = false;
    // The count the file announces. parse reads exactly this many points, so it agrees with
    // points.size() whenever parse returns without an exception.
    long count = 0;
    // The whole "dotted N" line after the flag lines, or empty when the curve has none.
    std::string directive;
    std::vector<Point> points;
};

// The header's last line is also the first line of the first curve, so parse reads it twice: once
// into the header and once as the start of curves[0]. When the first curve is labelled, that line
// is the label's -1 and not a count.
struct Plot {
    std::vector<std::string> header;  // up to and including the point count
    std::vector<Curve> curves;
};

// Checks the layout as well as the value: a space or minus, one digit, 14 decimals and a signed
// four-digit exponent, 23 characters in all. A mismatch only records a failure. Text holding no
// number then makes std::stod throw, which ends the test.
double wide(const std::string& line) {
    static const std::regex form(R"([ -]\d\.\d{14}E[+-]\d{4})");
    EXPECT_TRUE(std::regex_match(line, form)) << "not in the wide real form: " << line;
    return std::stod(line);
}

// Parses the output; header_lines is the length of its header.
Plot parse(const std::string& text, std::size_t header_lines) {
    // Tolerates damaged output as far as it can: most mismatches are recorded as failures and
    // parsing goes on, so callers still get the curves that were read. header_lines must be at
    // least 2, because the curve count is taken from the line before the header's last.
    Plot plot;
    EXPECT_TRUE(text.empty() || text.ends_with("\r\n")) << "a line without CR LF";
    auto lines = testkit::split_lines(text);
    if (lines.size() < header_lines) {
        ADD_FAILURE() << "no header";
        return plot;
    }
    plot.header.assign(lines.begin(), lines.begin() + static_cast<long>(header_lines));
    // For a plain header of two lines, {"41", "2"}, this reads 41 curves from index 0 and leaves
    // index 1, the first curve's point count, to be read again below.
    const long curves = std::stol(plot.header[header_lines - 2]);
    std::size_t i = header_lines - 1;  // the first curve's count is the header's
    // Hands out the lines in order. Past the end it records a failure and returns an empty string,
    // which is static so that the returned reference stays valid after the call.
    auto next = [&]() -> const std::string& {
        static const std::string none;
        if (i >= lines.size()) {
            ADD_FAILURE() << "the output ends early";
            return none;
        }
        return lines[i++];
    };
    // Running out of lines between two curves just ends the loop without a failure here. A test
    // that depends on the number of curves therefore has to compare plot.curves.size() itself.
    for (long k = 0; k < curves && i < lines.size(); ++k) {
        Curve c;
        std::string line = next();
        if (line == "-1") {
            c.labelled = true;
            c.label_x = std::stod(next());  // copied labels keep their own form
            c.label_y = std::stod(next());
            c.label_text = next();
            line = next();
        }
        // The optional records are tried once each and in the order -1, -2, -3. A -2 that followed
        // a -3 would be read as the point count. Each branch leaves the following line in line, so
        // that what remains at the end is the count.
        if (line == "-2") c.record2 = true, line = next();
        if (line == "-3") {
            c.record3 = true;
            EXPECT_EQ(next(), "1");
            line = next();
        }
        c.count = std::stol(line);
        EXPECT_EQ(next(), "y");
        EXPECT_EQ(next(), "n");
        // The bounds check comes first because a curve of no points without a directive may be the
        // last thing in the file. The line is only peeked at, and taken when it starts with
        // "dotted "; otherwise it stays for the points.
        if (i < lines.size() && lines[i].rfind("dotted ", 0) == 0) c.directive = next();
        // A count larger than the data does not keep this loop running: next() gives an empty
        // string at the end of the lines and wide() throws on it.
        for (long p = 0; p < c.count; ++p) {
            double x = wide(next());
            c.points.push_back({x, wide(next())});
        }
        plot.curves.push_back(c);
    }
    // Catches output that holds more than its counts announce, such as an extra curve that the
    // header's total leaves out.
    EXPECT_EQ(i, lines.size()) << "lines after the last curve";
    return plot;
}

// args follow the two file names on the command line, so args[0] is the program's third parameter,
// the output type. keys is what is typed at its questions.
testkit::Conversion convert(const std::string& input, const std::vector<std::string>& args,
                            const std::string& keys = "") {
    return testkit::convert("Xy2Circ", input, args, keys);
}

// The worked example: (0, 1) and (90, 0.01) in degrees on the 10 dB scale.
const std::string example = crlf("1\n2\ny\nn\n0\n1\n90\n0.01\n");

// The wide form resolves a value near 48 to about 1e-13, so this tolerance is there for the
// arithmetic and not for lost digits.
constexpr double kTight = 1e-9;

void expect_near(Point p, double x, double y, const std::string& what) {
    EXPECT_NEAR(p.x, x, kTight) << what;
    EXPECT_NEAR(p.y, y, kTight) << what;
}

TEST(Xy2Circ, HelpWithItsPause) {
    testkit::TempDir dir;
    // Without parameters the program prints its help and exits with 1. The pause is expected
    // literally: the eight characters of the prompt, then a carriage return, eight spaces and
    // another carriage return that blank it out.
    auto run = testkit::run("Xy2Circ", {}, "", dir.path());
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.screen,
              crlf("\n"
                   "  Program Xy2Circ\n"
                   "\n"
                   "  This program reads in a file in plot format and writes out another\n"
                   "  file in scatter plot format which will produce a polar plot.  The input\n"
                   "  file should be is scatter format, with the horizontal value indicating\n"
                   "  the angle and the vertical value indicating the magnitude.\n"
                   "\n"
                   "Command syntax:\n"
                   "  Xy2Circ infile outfile output_type min num_circles step [/deg]\n"
                   "\n"
                   "Where\n"
                   "      output_type = 0 - linear scale\n"
                   "                    1 - db scale, *10\n"
                   "                    2 - db scale, *20\n"
                   "                    3 - log scale\n"
                   "      min         = The value of the center circle\n"
                   "      num_circles = The number of circles to mark on the plot\n"
                   "      step        = The step size from circle to circle\n"
                   "      [/deg]      = Option to indicate angles are in degrees\n"
                   "      [/alt]      = Alternate orientation: 0 up, increases clockwise\n"
                   "\n") +
                  "--more--\r        \r" +
                  crlf("The angles are normally 0 degrees to the left, increasing angle counter-\n"
                       "clockwise.  If /alt is used, then 0 degrees is straight up, and the angle\n"
                       "increses clockwise.\n"
                       "\n"));
    // Esc at the pause ends the help there, with exit code 0.
    run = testkit::run("Xy2Circ", {}, "\x1b", dir.path());
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_TRUE(run.screen.ends_with("--more--\r        \r"));
}

TEST(Xy2Circ, WorkedExampleInBothOrientations) {
    // The header's 41 curves are the one data curve, 36 radial lines and 4 circles, and they are
    // checked in that order. A magnitude of 1 is 0 dB, 40 above the centre's -40, so its radius is
    // 40; 0.01 is -20 dB and gives radius 20.
    for (bool alternate : {false, true}) {
        SCOPED_TRACE(alternate ? "/alt" : "normal");
        std::vector<std::string> args{"1", "-40", "4", "10", "/deg"};
        if (alternate) args.push_back("/alt");
        auto c = convert(example, args);
        ASSERT_EQ(c.run.exit_code, 0) << c.run.screen;
        EXPECT_EQ(c.run.screen, "");
        Plot plot = parse(c.output, 2);
        EXPECT_EQ(plot.header, (std::vector<std::string>{"41", "2"}));
        ASSERT_EQ(plot.curves.size(), 41u);

        // Rotates a point of the normal orientation into the alternate one.
        auto at = [&](double x, double y) { return alternate ? Point{y, x} : Point{x, y}; };
        // Swapping x and y is all that at() does for /alt: angle 0 moves from (1, 0) to (0, 1),
        // which is up, and 90 degrees from (0, 1) to (1, 0), which is right, so angles grow
        // clockwise.
        const Curve& data = plot.curves[0];
        EXPECT_FALSE(data.labelled);
        EXPECT_EQ(data.directive, "");
        ASSERT_EQ(data.points.size(), 2u);
        expect_near(data.points[0], at(40, 0).x, at(40, 0).y, "0 dB");
        expect_near(data.points[1], at(0, 20).x, at(0, 20).y, "-20 dB");

        // Radial lines of length R = 48; labels every 30 degrees at radius
        // 50.4, shifted by 1.2 to the left in both orientations.
        for (int k = 0; k < 36; ++k) {
            const Curve& line = plot.curves[1 + static_cast<std::size_t>(k)];
            SCOPED_TRACE("radial line " + std::to_string(10 * k));
            // k counts steps of 10 degrees, so k % 3 == 0 picks the multiples of 30 that carry a
            // label, and k % 9 == 0 picks the axes at 0, 90, 180 and 270, which lack the -2 and -3
            // records. A line at 30 degrees has a label and both records.
            double t = M_PI * k / 18;
            EXPECT_EQ(line.labelled, k % 3 == 0);
            EXPECT_EQ(line.record2, k % 9 != 0);
            EXPECT_EQ(line.record3, k % 9 != 0);
            ASSERT_EQ(line.count, 2);
            Point end = at(48 * std::cos(t), 48 * std::sin(t));
            expect_near(line.points[0], 0, 0, "centre");
            expect_near(line.points[1], end.x, end.y, "end");
            if (line.labelled) {
                Point label = at(50.4 * std::cos(t), 50.4 * std::sin(t));
                // The shift is applied after at(), to x alone; putting it inside would move the
                // label down instead of left under /alt.
                EXPECT_NEAR(line.label_x, label.x - 1.2, kTight);
                EXPECT_NEAR(line.label_y, label.y, kTight);
                EXPECT_EQ(line.label_text, std::to_string(10 * k));
            }
        }

        // Circles of radius 10..40 labelled with their values, the label at
        // the top of the circle whatever the orientation.
        const char* texts[] = {"-30.0", "-20.0", "-10.0", "0.0"};
        for (int n = 1; n <= 4; ++n) {
            const Curve& circle = plot.curves[36 + static_cast<std::size_t>(n)];
            SCOPED_TRACE("circle " + std::to_string(n));
            EXPECT_TRUE(circle.labelled);
            EXPECT_EQ(circle.label_text, texts[n - 1]);
            EXPECT_DOUBLE_EQ(circle.label_x, 0.4);
            EXPECT_DOUBLE_EQ(circle.label_y, 1.2 + 10 * n);
            EXPECT_FALSE(circle.record2);
            EXPECT_TRUE(circle.record3);
            // One point per degree from 0 to 360, so the index is the angle. The last point
            // repeats the first to close the circle.
            ASSERT_EQ(circle.points.size(), 361u);
            for (int a = 0; a <= 360; a += 45) {
                Point p = at(10 * n * std::cos(M_PI * a / 180), 10 * n * std::sin(M_PI * a / 180));
                expect_near(circle.points[static_cast<std::size_t>(a)], p.x, p.y, "on the circle");
            }
            expect_near(circle.points[360], circle.points[0].x, circle.points[0].y, "closed");
        }
    }
}

TEST(Xy2Circ, RadiansAndTheOptionScan) {
    // Without /deg the angle is in radians.
    auto c = convert(crlf("1\n1\ny\nn\n3.14159\n1\n"), {"0", "0", "1", "1"});
    ASSERT_EQ(c.run.exit_code, 0);
    Plot plot = parse(c.output, 2);
    // One data curve, 36 radial lines and one circle.
    ASSERT_EQ(plot.curves.size(), 38u);
    // 3.14159 falls short of pi by about 2.7e-6, which shows up in y, so the tight tolerance
    // cannot be used here.
    EXPECT_NEAR(plot.curves[0].points[0].x, -1, 1e-5);
    EXPECT_NEAR(plot.curves[0].points[0].y, 0, 1e-5);

    // /radians holds a 'd' and an 'a': degrees and the alternate orientation.
    c = convert(crlf("1\n1\ny\nn\n90\n1\n"), {"0", "0", "1", "1", "/radians"});
    plot = parse(c.output, 2);
    expect_near(plot.curves[0].points[0], 1, 0, "90 degrees, clockwise from up");

    // Options count only after six parameters: /deg is taken for the output
    // type (a warning, then 0), and the rest is asked for.
    c = convert(crlf("1\n1\ny\nn\n90\n1\n"), {"/deg"}, "0\n1\n1\n");
    // The three typed answers set the inner circle to 0 and both the number of circles and the
    // step to 1. With output type 0 the magnitude 1 is the radius, and since /deg was used up as a
    // parameter, 90 is taken in radians.
    ASSERT_EQ(c.run.exit_code, 0) << c.run.screen;
    EXPECT_EQ(c.run.screen,
              "Warning!  Error in command line parameter  3\r\n"
              "Enter the inner circle value: Enter the number of circles: Enter the step size: ");
    plot = parse(c.output, 2);
    expect_near(plot.curves[0].points[0], std::cos(90.0), std::sin(90.0), "90 radians");
}

TEST(Xy2Circ, RadialScalesAtTheirEdges) {
    struct Case {
        const char* type;
        const char* min;
        const char* magnitude;
        double radius;
    };
    // The radius is the scaled magnitude less min, and never below 0: type 0 with min 5 turns 7
    // into 2 and 2 into 0. Type 1 turns 100 into 20 dB, hence 60, far outside the two circles and
    // not cut off. Type 2 ignores the sign, so -0.01 and 0.01 are both -40 dB and give 20, while
    // types 1 and 3 put negative magnitudes at the centre.
    const Case cases[] = {
        {"0", "5", "2", 0},       {"0", "5", "7", 2},
        {"0", "-1.5", "-1", 0.5}, {"1", "-40", "0", 0},
        {"1", "-40", "-3", 0},    {"1", "-40", "100", 60},
        {"1", "-40", "1e-5", 0},  {"2", "-60", "-0.01", 20},
        {"2", "-60", "0.01", 20}, {"2", "-60", "0", 0},
        {"3", "0", "1000", 3},    {"3", "0", "-5", 0},
        {"3", "0", "0.5", 0},     {"3", "-2", "0.5", 2 + std::log10(0.5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("type ") + c.type + ", min " + c.min + ", magnitude " +
                     c.magnitude);
        // /alt with the angle 0 puts the radius on y, with x exactly 0.
        auto run = convert(crlf(std::string("1\n1\ny\nn\n0\n") + c.magnitude + "\n"),
                           {c.type, c.min, "2", "1", "/alt"});
        ASSERT_EQ(run.run.exit_code, 0) << run.run.screen;
        Plot plot = parse(run.output, 2);
        ASSERT_FALSE(plot.curves.empty());
        Point p = plot.curves[0].points.at(0);
        EXPECT_EQ(p.x, 0);
        EXPECT_NEAR(p.y, c.radius, kTight);
        // The tolerance above would also accept a tiny remainder; a magnitude at or below the
        // scale's minimum has to land on the centre exactly.
        if (c.radius == 0) {
            EXPECT_EQ(p.y, 0);  // exactly at the centre
        }
    }
}

TEST(Xy2Circ, HeaderLabelsPatternsAndDirectivesCopiedByteForByte) {
    // The header's records, a first curve that begins with a curve label, a
    // second with a label, directive lines before the numbers (three in a
    // row: the third is the number line), and text after the numbers.
    const std::string input = crlf(
        "-1\nTitle\nSubtitle\n-2\n1\nicon line\n-3\n1\n2\n3\n4.5\n-4\n1\n0.5\n0.25\nlabel\n"
        "-5\nskipped\nEnd\n"
        "3\n-1\n1.5\n2.5\nfirst curve\n2\nY\nN\n0\n1\ndotted 204\n0\nd 1\n2\n"
        "-1\n3\n4\nsecond\n1\ny\nn\nD\n0\nb\n3 volts\n"
        "1\ny\nn\n0.0\ndotted 1\nB\ndotted 4\n");
    auto c = convert(input, {"0", "0", "1", "1", "/alt"});
    // What the expected text pins down: the -5 block is dropped, header reals change to the wide
    // form while the curve labels' coordinates keep theirs, and Y and N become lower case. The
    // input's directive lines are not copied. At most two are skipped before a number, so after
    // "dotted 1" and "B" the line "dotted 4" is read as the value 4, just as "3 volts" gives 3.
    ASSERT_EQ(c.run.exit_code, 0) << c.run.screen;
    const std::string expected_start = crlf(
        "-1\nTitle\nSubtitle\n-2\n1\nicon line\n-3\n"
        " 1.00000000000000E+0000\n 2.00000000000000E+0000\n 3.00000000000000E+0000\n"
        " 4.50000000000000E+0000\n-4\n1\n 5.00000000000000E-0001\n 2.50000000000000E-0001\n"
        "label\n40\n-1\n"
        "1.5\n2.5\nfirst curve\n2\ny\nn\n"
        " 0.00000000000000E+0000\n 1.00000000000000E+0000\n"
        " 0.00000000000000E+0000\n 2.00000000000000E+0000\n"
        "-1\n3\n4\nsecond\n1\ny\nn\ndotted 170\n"
        " 0.00000000000000E+0000\n 3.00000000000000E+0000\n"
        "1\ny\nn\ndotted 238\n"
        " 0.00000000000000E+0000\n 4.00000000000000E+0000\n");
    EXPECT_EQ(c.output.substr(0, expected_start.size()), expected_start);
    // The grid follows: 36 lines and one circle.
    Plot plot = parse(c.output, 18);
    // The 18 header lines are 16 lines of records, the curve count 40 and the -1 that opens the
    // first curve's label. The 40 curves are 3 of data, 36 radial lines and 1 circle.
    EXPECT_EQ(plot.curves.size(), 40u);

    // Nine curves: the patterns go round the eight and start again.
    std::string nine = "9\n0\ny\nn\n";
    // Adds curves 2 to 9, all without points, which is enough because the directive follows the
    // flag lines whatever the count. The first curve gets no directive line, yet the ninth gets
    // "dotted 255". The value 250 stands twice in the cycle, so the order matters and not just the
    // set.
    for (int i = 1; i < 9; ++i) nine += "0\ny\nn\n";
    c = convert(crlf(nine), {"0", "0", "0", "1"});
    plot = parse(c.output, 2);
    std::vector<std::string> patterns;
    for (int i = 0; i < 9; ++i)
        patterns.push_back(plot.curves[static_cast<std::size_t>(i)].directive);
    EXPECT_EQ(patterns,
              (std::vector<std::string>{"", "dotted 170", "dotted 238", "dotted 252", "dotted 204",
                                        "dotted 250", "dotted 246", "dotted 250", "dotted 255"}));
}

TEST(Xy2Circ, NoCirclesPutsTheGridAtTheCentre) {
    auto c = convert(example, {"1", "-40", "0", "10", "/deg"});
    ASSERT_EQ(c.run.exit_code, 0);
    Plot plot = parse(c.output, 2);
    EXPECT_EQ(plot.header[0], "37");
    ASSERT_EQ(plot.curves.size(), 37u);
    // With no circles the outer radius is 0, and the radial lines, their labels and the labels'
    // shift to the left all shrink with it. Comparing the hypotenuse with 0 demands that both
    // coordinates are 0, of either sign.
    for (std::size_t k = 1; k < plot.curves.size(); ++k) {
        const Curve& line = plot.curves[k];
        EXPECT_EQ(line.count, 2);
        for (Point p : line.points) EXPECT_EQ(std::hypot(p.x, p.y), 0);
        if (line.labelled) {
            EXPECT_EQ(std::hypot(line.label_x, line.label_y), 0);
        }
    }
}

TEST(Xy2Circ, CurvesLongerThan32767Points) {
    std::ostringstream input;
    input << "1\r\n40000\r\ny\r\nn\r\n";
    // Point i has angle 0 and magnitude i, so on the linear scale from 0 under /alt its y is
    // exactly i. The last point, index 39999, thus shows that the count and the order both
    // survived.
    for (int i = 0; i < 40000; ++i) input << "0\r\n" << i << "\r\n";
    auto c = convert(input.str(), {"0", "0", "1", "1", "/alt"});
    ASSERT_EQ(c.run.exit_code, 0);
    Plot plot = parse(c.output, 2);
    ASSERT_EQ(plot.curves.size(), 38u);
    ASSERT_EQ(plot.curves[0].points.size(), 40000u);
    EXPECT_EQ(plot.curves[0].points[39999].y, 39999);
}

TEST(Xy2Circ, RefusalsBeforeAnyFileIsTouched) {
    struct Case {
        std::vector<std::string> args;
        const char* screen;
    };
    const Case cases[] = {
        {{"in", "out", "4", "0", "1", "1"}, "Error: output type 4 is not valid.\r\n"},
        {{"in", "out", "-1", "0", "1", "1"}, "Error: output type -1 is not valid.\r\n"},
        {{"in", "out", "0", "0", "-1", "1"},
         "Error: the number of circles must not be negative.\r\n"},
        {{"none", "out", "0", "0", "1", "1"},
         "Error: none.dat does not exist.  Program Halted.\r\n"},
        {{"in", "in.dat", "0", "0", "1", "1"},
         "Error: the input file cannot be the same as the output file.\r\n"},
        {{"in", "./in.dat", "0", "0", "1", "1"},
         "Error: the input file cannot be the same as the output file.\r\n"},
    };
    // Each case gets a fresh directory, so an out.dat left by one case cannot hide or fake the
    // result of another. The input is read back as well, since two of the cases name it as the
    // output, once by another spelling of its path.
    for (const auto& c : cases) {
        testkit::TempDir dir;
        dir.write("in.dat", example);
        auto run = testkit::run("Xy2Circ", c.args, "", dir.path());
        EXPECT_EQ(run.exit_code, 1) << c.screen;
        EXPECT_EQ(run.screen, c.screen);
        EXPECT_FALSE(dir.exists("out.dat"));
        EXPECT_EQ(dir.read("in.dat"), example);
    }
}

TEST(Xy2Circ, OverwriteQuestion) {
    testkit::TempDir dir;
    dir.write("in.dat", example);
    dir.write("out.dat", "old");
    const std::vector<std::string> args{"in", "out", "1", "-40", "4", "10", "/deg"};
    // The three runs share one directory and depend on their order: the first must leave "old" in
    // place, the second replaces it, and the third is asked again because the second's output is
    // there. "maybe" and the empty line each bring one more prompt before "no" is accepted.
    auto run = testkit::run("Xy2Circ", args, "maybe\n\nno\n", dir.path());
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.screen,
              "out.dat already exists.  Overwrite? (y or n): Please enter y or n: "
              "Please enter y or n: Program halted.\r\n");
    EXPECT_EQ(dir.read("out.dat"), "old");

    run = testkit::run("Xy2Circ", args, "yes\n", dir.path());
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.screen, "out.dat already exists.  Overwrite? (y or n): ");
    EXPECT_EQ(parse(dir.read("out.dat"), 2).curves.size(), 41u);

    // No answer at all.
    run = testkit::run("Xy2Circ", args, "", dir.path());
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_TRUE(run.screen.ends_with("Error: the keyboard input has ended.\r\n"));
}

TEST(Xy2Circ, BadInput) {
    // After the point (0, 1), the two "d" lines are skipped as directives, so "volts" is the third
    // line in a row and has to be a number. The message quotes it on a line of its own.
    auto c = convert(crlf("1\n2\ny\nn\n0\n1\nd\nd\nvolts\n2\n"), {"0", "0", "1", "1"});
    EXPECT_EQ(c.run.exit_code, 1);
    EXPECT_EQ(c.run.screen,
              crlf("Error in input data file: the line\nvolts\nis not a valid number.\n"));

    // The -1 opens a label of three lines, which makes "many" the point count. A bad count ends
    // with runtime error 106, unlike a bad coordinate, which gets the program's own message and
    // exit code 1.
    c = convert(crlf("1\n-1\n1\n2\nlabel\nmany\n"), {"0", "0", "1", "1"});
    EXPECT_EQ(c.run.exit_code, 106);
    EXPECT_EQ(c.run.screen, "Runtime error 106 at reading in.dat.\r\n");

    // A curve count of 0 is neither a count of at least 1 nor one of the negative header flags.
    // Only the end of the message is compared.
    c = convert(crlf("0\n2\n"), {"0", "0", "1", "1"});
    EXPECT_EQ(c.run.exit_code, 1);
    EXPECT_TRUE(c.run.screen.ends_with("than 1, and is not a valid plot file \"flag\".\r\n"));
}

TEST(Xy2Circ, InputEndingBeforeTheDataItsCountsAnnounce) {
    struct Case {
        const char* input;
        bool complete;
    };
    const Case cases[] = {
        {"2\n2\ny\nn\n0\n", false},           // in the points of a curve
        {"1\n1\ny\nn\n0\nd\n", false},        // after a directive line
        {"2\n1\ny\nn\n0\n1\n", false},        // before the next curve's count
        {"2\n1\ny\nn\n0\n1\n1\ny\n", false},  // in its flag lines
        // A curve of no points still has both flag lines.
        {"1\n0\ny\n", false},
        {"1\n0\n", false},
        {"2\n1\ny\nn\n0\n1\n0\ny\n", false},
        {"2\n1\ny\nn\n0\n1\n-1\n1\n2\n", false},  // in its label
        {"1\n-1\n1\n", false},                    // in the first curve's label
        // Huge counts on a tiny file end at once.
        {"2147483647\n1\ny\nn\n0\n1\n", false},
        {"1\n2147483647\ny\nn\n0\n1\n", false},
        // Text after the last point is ignored.
        {"1\n1\ny\nn\n0\n1\nmore text\n", true},
        {"1\n1\ny\nn\n0\n1", true},
        {"1\n0\ny\nn\n", true},
    };
    // Each input runs with the same linear scale and one circle. A complete one therefore gives 38
    // curves, its own one and 37 of the grid, even where that curve has no points or the last line
    // lacks its line end.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        auto r = convert(crlf(c.input), {"0", "0", "1", "1"});
        if (c.complete) {
            EXPECT_EQ(r.run.exit_code, 0);
            EXPECT_EQ(r.run.screen, "");
            EXPECT_EQ(parse(r.output, 2).curves.size(), 38u);
        } else {
            EXPECT_EQ(r.run.exit_code, 1);
            EXPECT_EQ(
                r.run.screen,
                "Error: the data file ends before the end of the data its header announces.\r\n");
        }
    }
}

}  // namespace
