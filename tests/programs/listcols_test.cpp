// ListCols run as a program: scripted format strings, output compared byte for byte.
#include <cmath>
#include <gtest/gtest.h>

#include "common/platform/files.h"
#include "common/plotfile.h"
#include "listcols/table.h"
#include "tests/kit/testkit.h"

namespace {

using testkit::crlf;

const std::string two_lines = crlf("2\n3\n1.5\n2.25\n-3\n10\n20\n30.125\n");

struct Listing {
    testkit::Run run;
    std::string table;
};

Listing list(const std::string& input, const std::string& keys,
             std::vector<std::string> args = {"in", "out"}) {
    testkit::TempDir dir;
    dir.write("in.dat", input);
    Listing l{testkit::run("ListCols", args, keys, dir.path()), dir.read("out.dat")};
    return l;
}

TEST(ListCols, HelpWithoutParameters) {
    testkit::TempDir dir;
    auto run = testkit::run("ListCols", {}, "", dir.path());
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.screen.find("\r\nProgram ListCols: Make a table from a plot file\r\n"),
              std::string::npos);
    EXPECT_NE(run.screen.find("The calling format is: ListCols InFile OutFile\r\n\r\n"),
              std::string::npos);
}

TEST(ListCols, FormatStrings) {
    struct Case {
        const char* format;
        const char* rows;
    };
    const Case cases[] = {
        {"5 2 6 4", " 1.50     10.0000     \n 2.25     20.0000     \n-3.00     30.1250     \n"},
        // Enter at once: column 1 gets width 0 and keeps 3 decimals.
        {"", "1.500       10.000     \n2.250       20.000     \n-3.000       30.125     \n"},
        {"5", "1.500       10.000     \n2.250       20.000     \n-3.000       30.125     \n"},
        // Text between numbers is skipped; 1-2 ends the list, so column 2
        // gets width 9 and keeps 3 decimals.
        {"w=4,d=1; 9 x 1-2 7 7",
         " 1.5        10.000     \n 2.3        20.000     \n-3.0        30.125     \n"},
        {"6 -1 23 -1",
         " 1.5E+0000      1.00000000000000E+0001     \n"
         " 2.3E+0000      2.00000000000000E+0001     \n"
         "-3.0E+0000      3.01250000000000E+0001     \n"},
        // Halves round to the even neighbour: width 8 with 2 decimals.
        {"8.5 2.5",
         "    1.50       10.000     \n    2.25       20.000     \n   -3.00       30.125     \n"},
    };
    for (const auto& c : cases) {
        auto l = list(two_lines, std::string(c.format) + "\n");
        EXPECT_EQ(l.run.exit_code, 0) << c.format;
        EXPECT_EQ(l.table, crlf(std::string("2\n3\n") + c.rows)) << c.format;
    }
}

TEST(ListCols, DialogueAndPrompts) {
    testkit::TempDir dir;
    dir.write("in.dat", two_lines);
    auto run = testkit::run("ListCols", {}, "", dir.path());  // help only
    run = testkit::run("ListCols", {"in"}, "out\n 5 2   6 4    8 2 \n", dir.path());
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.screen.rfind("Enter the output file name: \r\n", 0), 0u);
    EXPECT_NE(run.screen.find(" 5 2   6 4    8 2    4 1   5 0   6 2 \r\n"), std::string::npos);
    EXPECT_TRUE(run.screen.ends_with("Enter the format string:\r\n"));
    EXPECT_EQ(
        dir.read("out.dat"),
        crlf("2\n3\n 1.50     10.0000     \n 2.25     20.0000     \n-3.00     30.1250     \n"));
}

TEST(ListCols, ValuesAndShapes) {
    // -0.001 with 2 decimals, 1234.5 in scientific form with 2 digits, a zero,
    // a large value.
    auto l = list(crlf("-1\nT\nU\n3\n2\n-0.001\n5\n1234.5\n6\n1e40\n0\n"), "5 2 6 -1 4 1\n");
    EXPECT_EQ(l.run.exit_code, 0);
    EXPECT_EQ(l.table, crlf("-1\nT\nU\n3\n2\n"
                            "-0.00      1.2E+0003      1.00000000000000003E+0040     \n"
                            " 5.00      6.0E+0000      0.0     \n"));
    // Point count 0: only the header copy.
    l = list(crlf("4\n0\n"), "\n");
    EXPECT_EQ(l.table, crlf("4\n0\n"));
}

TEST(ListCols, ValuesAtTheEdgesOfTheForms) {
    // Negative zero, a negative value that rounds to zero, 1E36 and the double
    // just below it, and 2^64, in the fixed form and in scientific form.
    const std::string items = "-0\n-0.0004\n1e36\n%\n-1E36\n18446744073709551616\n";
    std::string input = "2\n6\n" + items + items;
    input.replace(input.find('%'), 1, "999999999999999894846684784341549056");
    input.replace(input.find('%'), 1, "0.5");
    auto l = list(crlf(input), "8 3 10 -1\n");
    EXPECT_EQ(l.run.exit_code, 0);
    EXPECT_EQ(l.table, crlf("2\n6\n"
                            "   0.000     -0.0E+0000     \n"
                            "  -0.000     -4.0E-0004     \n"
                            " 1.00000000000000004E+0036      1.0E+0036     \n"
                            "999999999999999894846684784341549056.000      5.0E-0001     \n"
                            "-1.00000000000000004E+0036     -1.0E+0036     \n"
                            "18446744073709551616.000      1.8E+0019     \n"));
}

TEST(ListColsFormats, NumbersRoundHalvesToEven) {
    struct Case {
        const char* format;
        int width1, decimals1, width2, decimals2;
    };
    const Case cases[] = {
        {"8.5 2.5", 8, 2, 8, 3},     {"9.5 3.5 10.5 -0.5", 10, 4, 10, 0},
        {"-2.5 -1.5", -2, -2, 8, 3}, {"1.4999 2.5001", 1, 3, 8, 3},
        {"0.5", 0, 3, 8, 3},
    };
    for (const Case& c : cases) {
        FormatTable table;
        table.fill(c.format);
        EXPECT_EQ(table.width(1), c.width1) << c.format;
        EXPECT_EQ(table.decimals(1), c.decimals1) << c.format;
        EXPECT_EQ(table.width(2), c.width2) << c.format;
        EXPECT_EQ(table.decimals(2), c.decimals2) << c.format;
    }
}

TEST(ListColsFormats, ValuesAtTheLimitsOfTheForms) {
    struct Case {
        double value;
        int width, decimals;
        const char* text;
    };
    const double below_1e36 = std::nextafter(1e36, 0.0);
    const Case cases[] = {
        // From 1E36 on, scientific with 18 digits; below it fixed.
        {1e36, 8, 3, " 1.00000000000000004E+0036"},
        {-1e36, 8, 0, "-1.00000000000000004E+0036"},
        {below_1e36, 8, 0, "999999999999999894846684784341549056"},
        {-below_1e36, 8, 1, "-999999999999999894846684784341549056.0"},
        // Negative zero has no sign in the fixed form, as in the wide form it has.
        {-0.0, 8, 3, "   0.000"},
        {-0.0004, 8, 3, "  -0.000"},
        {-0.0, 10, -1, "-0.0E+0000"},
        // At most 18 decimals.
        {0.5, 0, 18, "0.500000000000000000"},
        {0.5, 0, 19, "0.500000000000000000"},
        // Width - 8 digits, 2 to 18 of them.
        {1234.5, 9, -1, " 1.2E+0003"},
        {1234.5, 10, -1, " 1.2E+0003"},
        {1234.5, 11, -1, " 1.23E+0003"},
        {1.0 / 3, 26, -1, " 3.33333333333333315E-0001"},
        {1.0 / 3, 27, -1, "  3.33333333333333315E-0001"},
        // A width of 0 or less pads nothing.
        {-1.5, 0, 1, "-1.5"},
        {-1.5, -4, 1, "-1.5"},
        {-1.5, 5, 1, " -1.5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(format_value(c.value, c.width, c.decimals), c.text)
            << c.value << " " << c.width << " " << c.decimals;
    }
}

TEST(ListCols, Failures) {
    testkit::TempDir dir;
    auto run = testkit::run("ListCols", {"missing", "out"}, "", dir.path());
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.screen, "Runtime error 2 at opening missing.dat.\r\n");

    auto l = list(crlf("1\n3\n1\nx2\n3\n"), "\n");
    EXPECT_EQ(l.run.exit_code, 106);
    EXPECT_TRUE(l.run.screen.ends_with("Runtime error 106 at reading in.dat.\r\n"));

    // The keyboard input ends before the format string.
    l = list(two_lines, "");
    EXPECT_EQ(l.run.exit_code, 1);
    EXPECT_TRUE(l.run.screen.ends_with("Error: the keyboard input has ended.\r\n"));
}

TEST(ListCols, SameFileIsRefusedBeforeAnythingIsTouched) {
    testkit::TempDir dir;
    dir.write("in.dat", two_lines);
    for (auto args : std::vector<std::vector<std::string>>{
             {"in", "in.dat"}, {"in.dat", dir / "in.dat"}, {"in", "./in.dat"}}) {
        auto run = testkit::run("ListCols", args, "\n", dir.path());
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_EQ(run.screen, "Error: the input file cannot be the same as the output file.\r\n");
        EXPECT_EQ(dir.read("in.dat"), two_lines);
    }
}

TEST(ListCols, HeaderRejections) {
    struct Case {
        const char* input;
        const char* message;
    };
    const Case cases[] = {
        {"0\n5\n",
         "The data file contains erroneous information; the number of lines is less\r\n"
         "than 1, and is not a valid plot file \"flag\".\r\n"},
        {"", "than 1, and is not a valid plot file \"flag\".\r\n"},
        {"-2\n1\nicon\n-1\nt\nu\n2\n2\n", "than 1, and is not a valid plot file \"flag\".\r\n"},
        {"-2\n17\n", "\r\nThe data file specifies more than the allowed 16 icon specifiers.\r\n"},
        {"-4\n26\n", "\r\nThe data file specifies more than the allowed 25 text labels.\r\n"},
    };
    for (const auto& c : cases) {
        auto l = list(crlf(c.input), "\n");
        EXPECT_EQ(l.run.exit_code, 1) << c.input;
        EXPECT_TRUE(l.run.screen.ends_with(c.message)) << l.run.screen;
        EXPECT_EQ(l.table, "") << c.input;
    }
}

TEST(ListCols, LoneLineFeedsAndLargeCounts) {
    // A file made on this system with LF line ends, 40000 rows of one column.
    std::string input = "1\n40000\n";
    for (int i = 0; i < 40000; ++i) input += std::to_string(i) + "\n";
    auto l = list(input, "6 0\n");
    EXPECT_EQ(l.run.exit_code, 0);
    EXPECT_TRUE(l.table.starts_with("1\r\n40000\r\n     0     \r\n     1     \r\n     2     \r\n"));
    EXPECT_NE(l.table.find("\r\n 39999     \r\n"), std::string::npos);
    EXPECT_EQ(l.table.size(), std::string("1\r\n40000\r\n").size() + 40000 * 13);
}

TEST(ListCols, FewRowsOfManyColumns) {
    // Three lines of two points, so fewer rows than columns: a value longer
    // than its field, a number too large for the fixed form or an invalid
    // one anywhere in the body gives the same table as row by row.
    struct Case {
        const char* body;
        int exit_code;
        const char* rows;
    };
    const Case cases[] = {
        {"1\n2\n3\n4\n5\n6\n", 0,
         "  1.0        3.000        5.000     \n  2.0        4.000        6.000     \n"},
        {"1\n2\n3\n4\n5\n123456789\n", 0,
         "  1.0        3.000        5.000     \n  2.0        4.000     123456789.000     \n"},
        {"1\n2\n3\n1e36\n5\n6\n", 0,
         "  1.0        3.000        5.000     \n"
         "  2.0      1.00000000000000004E+0036        6.000     \n"},
        // No table at all.
        {"1\n2\n3\n4\n5\nx\n", 106, nullptr},
    };
    for (const Case& c : cases) {
        auto l = list(crlf(std::string("3\n2\n") + c.body), "5 1\n");
        EXPECT_EQ(l.run.exit_code, c.exit_code) << c.body;
        EXPECT_EQ(l.table, c.rows ? crlf(std::string("3\n2\n") + c.rows) : "") << c.body;
    }
}

TEST(ListCols, BodyShorterThanItsHeaderAnnounces) {
    const std::string message =
        "Error: the data file ends before the end of the data its header announces.\r\n";
    struct Case {
        std::string header, body;
        bool complete;
    };
    const Case cases[] = {
        {"1\n3\n", "1\n2\n", false},
        {"2\n2\n", "1\n2\n3\n", false},  // the second block ends early
        {"1\n2\n", "1\n\n\n", false},    // blank lines hold no item
        {"1\n2\n",
         "1\n\x1a"
         "2\n",
         false},  // Ctrl-Z ends the input
        {"1\n2\n", "1\n2", true},
        // Huge counts on a tiny file end at once.
        {"2147483647\n1\n", "7\n", false},
        {"1\n2147483647\n", "7\n", false},
        // Text after the promised items is ignored.
        {"1\n2\n", "1\n2\nnot a number\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header + c.body);
        auto l = list(crlf(c.header + c.body), "8 1\n");
        if (c.complete) {
            EXPECT_EQ(l.run.exit_code, 0);
            EXPECT_EQ(l.table, crlf(c.header + "     1.0     \n     2.0     \n"));
        } else {
            EXPECT_EQ(l.run.exit_code, 1);
            EXPECT_TRUE(l.run.screen.ends_with("Enter the format string:\r\n" + message))
                << l.run.screen;
            EXPECT_EQ(l.table, "");  // no table
        }
    }
}

}  // namespace
