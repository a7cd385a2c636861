// Vec_Grid run as a program: arrow curves compared byte for byte where the
// 6-byte arithmetic is exact at eleven digits, numerically where a logarithm
// decides them; its options, refusals and failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "tests/kit/testkit.h"

namespace {

using testkit::crlf;

testkit::Conversion convert(const std::string& input, const std::vector<std::string>& options = {},
                            const std::string& keys = "") {
    return testkit::convert("Vec_Grid", input, options, keys);
}

// The curve of one element: its count line (absent for the first curve), the
// flag lines and five points given as ten short-form numbers.
std::string curve(bool first, const std::vector<const char*>& numbers) {
    std::string text = first ? "" : "5\n";
    text += "y\nn\n";
    for (const char* n : numbers) text += std::string(n) + "\n";
    return text;
}

struct Point {
    double x, y;
};

// The five points of every curve, read back from the output (after a header
// of header_lines lines).
std::vector<std::vector<Point>> arrows(const std::string& output, std::size_t header_lines) {
    std::istringstream in(output);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        EXPECT_TRUE(line.ends_with("\r")) << line;
        line.pop_back();
        lines.push_back(line);
    }
    std::vector<std::vector<Point>> result;
    std::size_t i = header_lines;
    while (i < lines.size()) {
        if (!result.empty()) {
            EXPECT_EQ(lines[i++], "5");
        }
        EXPECT_EQ(lines.at(i++), "y");
        EXPECT_EQ(lines.at(i++), "n");
        std::vector<Point> points;
        for (int p = 0; p < 5; ++p, i += 2) {  // .at: a short file fails the test
            EXPECT_EQ(lines.at(i).size(), 17u) << lines.at(i);
            points.push_back({std::stod(lines.at(i)), std::stod(lines.at(i + 1))});
        }
        result.push_back(points);
    }
    return result;
}

// The arrow of the drawing rule: tail, tip, barb, tip, barb.
std::vector<Point> arrow(double x0, double y0, double dx, double dy, double p, double q) {
    double tx = x0 + dx, ty = y0 + dy;
    return {{x0, y0},
            {tx, ty},
            {tx - (0.25 * dx - 0.075 * q), ty - (0.25 * dy + 0.075 * p)},
            {tx, ty},
            {tx - (0.25 * dx + 0.075 * q), ty - (0.25 * dy - 0.075 * p)}};
}

void expect_arrow(const std::vector<Point>& got, const std::vector<Point>& want, double tolerance) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t k = 0; k < got.size(); ++k) {
        EXPECT_NEAR(got[k].x, want[k].x, tolerance) << "point " << k + 1;
        EXPECT_NEAR(got[k].y, want[k].y, tolerance) << "point " << k + 1;
    }
}

TEST(VecGrid, HelpWithItsPause) {
    testkit::TempDir dir;
    auto run = testkit::run("Vec_Grid", {}, "", dir.path());
    EXPECT_EQ(run.exit_code, 1);
    const std::string pause =
        "   Vec_Grid Infile Outfile /dB 20 -40 40\r\n--more--\r        \r\r\n";
    EXPECT_EQ(run.screen.rfind("Program Vec_Grid:\r\n\r\nThis program creates a plot file", 0), 0u);
    EXPECT_NE(run.screen.find("   Vec_Grid Infile Outfile [/dB dBfactor dBmin dBmax]\r\n\r\n"),
              std::string::npos);
    EXPECT_NE(run.screen.find(
                  "on the screen).  For example,\r\n\r\n" + pause +
                  "would create a plot file, named Outfile.dat, from data in Infile.dat,\r\n"),
              std::string::npos);
    EXPECT_TRUE(run.screen.ends_with(
        "file that exceed dBmax will be clipped to dBmax.\r\n\r\n"
        "Note that the angle of the displayed vectors is dependent on the dimensions\r\n"
        "of the resulting plot.  The vector angles should be approximately correct\r\n"
        "for a square plot; if the plot is twice as long as it is high, then the\r\n"
        "vector angles will be distorted accordingly.  For printed plots, the plot\r\n"
        "dimensions may be set using the /HS option, or by changing the vertical and\r\n"
        "horizontal pixels using PARMTOOL.  For screen plots, the plotted area\r\n"
        "should be approximately square, and no adjustments should be necessary.\r\n"
        "This program is intended for showing trends within a matrix, and not for\r\n"
        "exhibiting precise vector angle and magnitude information.\r\n"));
    EXPECT_EQ(std::count(run.screen.begin(), run.screen.end(), '\n'),
              40);  // 41 items, one the pause
}

TEST(VecGrid, OneElementOnTheLinearScaleWithTheHeaderCopied) {
    // 3 + 4i: S = 0.1, M = 1, SX = SY = 0.1. The header's records come back
    // (its reals in the wide form); the skip block is dropped.
    auto c = convert(crlf("-1\ntitle\nsub\n-3\n1\n2\n3\n4\n-5\nskip\nEnd\n2\n1\n3\n4\n"));
    ASSERT_EQ(c.run.exit_code, 0) << c.run.screen;
    EXPECT_EQ(c.run.screen, "");
    EXPECT_EQ(c.output,
              crlf("-1\ntitle\nsub\n-3\n 1.00000000000000E+0000\n 2.00000000000000E+0000\n"
                   " 3.00000000000000E+0000\n 4.00000000000000E+0000\n1\n5\n" +
                   curve(true, {" 1.0000000000E+00", " 1.0000000000E+00", " 1.3000000000E+00",
                                " 1.4000000000E+00", " 1.2550000000E+00", " 1.2775000000E+00",
                                " 1.3000000000E+00", " 1.4000000000E+00", " 1.1950000000E+00",
                                " 1.3225000000E+00"})));
}

TEST(VecGrid, OneElementInDecibels) {
    // 20 log10 5 = 13.98 dB, 53.98 above -40 out of 80: length 0.6747.
    auto c = convert(crlf("2\n1\n3\n4\n"), {"/dB", "20", "-40", "40"});
    ASSERT_EQ(c.run.exit_code, 0) << c.run.screen;
    auto got = arrows(c.output, 2);
    ASSERT_EQ(got.size(), 1u);
    double length = (20 * std::log10(5.0) + 40) / 80;
    double re = 0.6 * length, im = 0.8 * length;
    expect_arrow(got[0], arrow(1, 1, 0.5 * re, 0.5 * im, 0.5 * re, 0.5 * im), 1e-10);
    EXPECT_NEAR(got[0][1].x, 1.2024, 1e-4);
    EXPECT_NEAR(got[0][1].y, 1.2699, 1e-4);
}

TEST(VecGrid, TwoByThreeMatrix) {
    // Rows (1, 2i, 3+4i) and (-1, -2-2i, 0.5i): the largest magnitude is 5,
    // so S = 0.1; M = 3, SX = S and SY = 2S/3. Row 1 is drawn at the top.
    auto c = convert(crlf("4\n3\n1\n0\n3\n0\n2\n4\n-1\n-2\n0\n0\n-2\n0.5\n"));
    ASSERT_EQ(c.run.exit_code, 0) << c.run.screen;
    EXPECT_TRUE(c.output.starts_with("6\r\n5\r\ny\r\nn\r\n"));
    auto got = arrows(c.output, 2);
    ASSERT_EQ(got.size(), 6u);
    const double re[] = {1, 0, 3, -1, -2, 0}, im[] = {0, 2, 4, 0, -2, 0.5};
    const double sx = 0.1, sy = 0.2 / 3;
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE("element " + std::to_string(k + 1));
        double x0 = k % 3 + 1, y0 = 2 - k / 3;
        expect_arrow(got[static_cast<std::size_t>(k)],
                     arrow(x0, y0, re[k] * sx, im[k] * sy, re[k] * sy, im[k] * sx), 1e-10);
    }
}

TEST(VecGrid, DotsForZerosAndDecibelClipping) {
    // A matrix of zeros on the linear scale: S = 1, every curve a dot.
    auto c = convert(crlf("4\n3\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n"));
    ASSERT_EQ(c.run.exit_code, 0);
    auto got = arrows(c.output, 2);
    ASSERT_EQ(got.size(), 6u);
    for (int k = 0; k < 6; ++k) {
        for (Point p : got[static_cast<std::size_t>(k)]) {
            EXPECT_EQ(p.x, k % 3 + 1);
            EXPECT_EQ(p.y, 2 - k / 3);
        }
    }

    // Decibels between -40 and 0: a zero is a dot, 10 (20 dB) is clipped to
    // the longest arrow, 0.001 (-60 dB) is a dot. M = 3, SX = 0.5, SY = 1/6.
    c = convert(crlf("2\n3\n0\n10\n0.001\n0\n0\n0\n"), {"/dB", "20", "-40", "0"});
    ASSERT_EQ(c.run.exit_code, 0);
    const char* one = " 1.0000000000E+00";
    EXPECT_EQ(
        c.output,
        crlf("3\n5\n" + curve(true, {one, one, one, one, one, one, one, one, one, one}) +
             curve(false, {" 2.0000000000E+00", one, " 2.5000000000E+00", one, " 2.3750000000E+00",
                           " 9.8750000000E-01", " 2.5000000000E+00", one, " 2.3750000000E+00",
                           " 1.0125000000E+00"}) +
             curve(false, {" 3.0000000000E+00", one, " 3.0000000000E+00", one, " 3.0000000000E+00",
                           one, " 3.0000000000E+00", one, " 3.0000000000E+00", one})));
}

TEST(VecGrid, OptionsAndTheirErrors) {
    struct Case {
        std::vector<std::string> options;
        const char* screen;
    };
    const Case cases[] = {
        {{"/dbx"}, "Error in optional parameters.\r\n"},
        {{"dB", "20", "40", "40"},
         "Error: the minimum dB value must be less than the maximum dB value.\r\n"},
        {{"/DB", "20", "40", "-40"},
         "Error: the minimum dB value must be less than the maximum dB value.\r\n"},
    };
    for (const auto& c : cases) {
        auto run = convert(crlf("2\n1\n3\n4\n"), c.options);
        EXPECT_EQ(run.run.exit_code, 1) << c.screen;
        EXPECT_EQ(run.run.screen, c.screen);
        EXPECT_FALSE(run.output_exists);
    }

    // /db alone: the factor and the limits are asked for.
    auto run = convert(crlf("2\n1\n3\n4\n"), {"/db"}, "20\n-40\n40\n");
    EXPECT_EQ(run.run.exit_code, 0);
    EXPECT_EQ(run.run.screen, "Enter the dB factor: Enter the dB minimum: Enter the dB maximum: ");
    auto got = arrows(run.output, 2);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_NEAR(got[0][1].x, 1.2024, 1e-4);
}

TEST(VecGrid, InputFaults) {
    // An odd line count: no output.
    auto c = convert(crlf("3\n1\n1\n2\n3\n"));
    EXPECT_EQ(c.run.exit_code, 1);
    EXPECT_EQ(c.run.screen,
              "Error: the number of lines in the input data file is not even,\r\n"
              "as it should be for a complex data file.\r\n");
    EXPECT_FALSE(c.output_exists);

    // A body value that is not a number, here in the imaginary parts: met in
    // the first pass, reported before anything is written.
    c = convert(crlf("2\n2\n1\n2\n3\nfour\n"));
    EXPECT_EQ(c.run.exit_code, 106);
    EXPECT_EQ(c.run.screen, "Runtime error 106 at reading in.dat.\r\n");
    EXPECT_EQ(c.output, "");

    // A missing input: the output is not created.
    testkit::TempDir dir;
    auto run = testkit::run("Vec_Grid", {"missing", "out"}, "", dir.path());
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.screen, "Runtime error 2 at reading missing.dat.\r\n");
    EXPECT_FALSE(dir.exists("out.dat"));

    // The same file as input and output.
    dir.write("in.dat", crlf("2\n1\n3\n4\n"));
    run = testkit::run("Vec_Grid", {"in", "./in.dat"}, "", dir.path());
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.screen, "Error: the input file cannot be the same as the output file.\r\n");
    EXPECT_EQ(dir.read("in.dat"), crlf("2\n1\n3\n4\n"));
}

TEST(VecGrid, BodyShorterThanItsHeaderAnnounces) {
    // Found in the first pass: nothing is written.
    for (const char* input : {"2\n2\n3\n4\n", "2\n2\n1\n2\n3\n", "4\n1\n1\n2\n", "2\n1\n1\n\n\n",
                              "2\n1\n1\n\0322\n",  // a Ctrl-Z (octal 32) ends it
                              // Huge counts on a tiny file end at once.
                              "2147483646\n1\n1\n2\n", "2\n2147483647\n1\n2\n"}) {
        SCOPED_TRACE(input);
        auto c = convert(crlf(input));
        EXPECT_EQ(c.run.exit_code, 1);
        EXPECT_EQ(c.run.screen,
                  "Error: the data file ends before the end of the data its header announces.\r\n");
        EXPECT_FALSE(c.output_exists);
    }
    // Text after the last element is ignored.
    auto complete = convert(crlf("2\n1\n3\n4\n"));
    auto longer = convert(crlf("2\n1\n3\n4\nmore text\n"));
    EXPECT_EQ(longer.run.exit_code, 0);
    EXPECT_EQ(longer.output, complete.output);
    EXPECT_EQ(arrows(complete.output, 2).size(), 1u);
}

TEST(VecGrid, AValueThatIsNoNumberInAShortBody) {
    // A row's real parts that end early make a short body, whatever they
    // hold; otherwise the first value that is not a number is reported, even
    // where the imaginary parts end before it. Nothing is written.
    const std::string short_body =
        "Error: the data file ends before the end of the data its header announces.\r\n";
    const std::string invalid = "Runtime error 106 at reading in.dat.\r\n";
    struct Case {
        const char* input;
        int exit_code;
        const std::string& screen;
    };
    const Case cases[] = {
        {"2\n2\nx\n", 1, short_body},         {"2\n2\n1\nx\n3\n", 106, invalid},
        {"2\n2\nx\n2\n", 106, invalid},       {"4\n1\nx\n1\n", 106, invalid},
        {"2\n3\n1\nx\n3\n4\n", 106, invalid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        auto got = convert(crlf(c.input));
        EXPECT_EQ(got.run.exit_code, c.exit_code);
        EXPECT_EQ(got.run.screen, c.screen);
        EXPECT_EQ(got.output, "");
    }
}

TEST(VecGrid, PointCountBelowOneIsRefused) {
    for (const char* input : {"2\n0\n", "2\n-3\n1\n2\n3\n4\n5\n6\n"}) {
        SCOPED_TRACE(input);
        auto c = convert(crlf(input));
        EXPECT_EQ(c.run.exit_code, 1);
        EXPECT_EQ(c.run.screen,
                  "Error: the number of points in the input data file is less than 1.\r\n");
        EXPECT_FALSE(c.output_exists);
    }
}

TEST(VecGrid, WideMatricesBeyondTheOldLimits) {
    // One row of 40000 columns: more than the old 4096-element rows and more
    // elements than a 16-bit count. Element j is j + 0i.
    const int columns = 40000;
    std::ostringstream input;
    input << "2\r\n" << columns << "\r\n";
    for (int j = 1; j <= columns; ++j) input << j << "\r\n";
    for (int j = 1; j <= columns; ++j) input << "0\r\n";
    auto c = convert(input.str());
    ASSERT_EQ(c.run.exit_code, 0);
    EXPECT_TRUE(c.output.starts_with("40000\r\n5\r\n"));
    auto got = arrows(c.output, 2);
    ASSERT_EQ(got.size(), static_cast<std::size_t>(columns));
    // S = 0.5 / 40000 and M = 40000, so SX = S: the last arrow is 0.5 long.
    // Eleven digits of 40000.5 leave about 1e-6.
    for (int j : {1, 4097, columns}) {
        SCOPED_TRACE("column " + std::to_string(j));
        double dx = j * 0.5 / columns;
        expect_arrow(got[static_cast<std::size_t>(j - 1)], arrow(j, 1, dx, 0, dx / columns, 0),
                     1e-6);
    }
}

}  // namespace
