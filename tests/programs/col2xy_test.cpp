// Col2Xy run as a program on small tables; the output compared byte for byte.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

#include "common/realfmt.h"
#include "tests/kit/testkit.h"

namespace {

using testkit::crlf;

testkit::Conversion convert(const std::string& table,
                            const std::vector<std::string>& indicators = {}) {
    return testkit::convert("Col2Xy", table, indicators);
}

// A set as written: its point count, the flags, then the points.
std::string set(const std::vector<double>& xy) {
    std::string text = format_integer(static_cast<long long>(xy.size() / 2)) + "\ny\nn\n";
    for (double v : xy) text += format_wide(v) + "\n";
    return text;
}

const std::string five_columns = crlf(
    "Measured on the bench\n"
    "  freq   gain   phase   noise   temp\n"
    "  1      2      3       4       5\n"
    "  6      7      8       9       10\n"
    "  11     12     13      14      15\n");

TEST(Col2Xy, ColumnsPairedByDefaultAndByIndicators) {
    struct Case {
        std::string table;
        std::vector<std::string> indicators;
        std::string sets;
    };
    const std::string six_columns = crlf("1 2 3 4 5 6\n7 8 9 10 11 12\n");
    const Case cases[] = {
        {"1 2\r\n3 4\r\n5 6\r\n", {}, "1\n" + set({1, 2, 3, 4, 5, 6})},
        // Title and headings hold fewer numbers; column 5 has no partner.
        {five_columns, {}, "2\n" + set({1, 2, 6, 7, 11, 12}) + set({3, 4, 8, 9, 13, 14})},
        {five_columns, {"5", "1"}, "1\n" + set({5, 1, 10, 6, 15, 11})},
        // Four pairs given, but a width of 5 holds only two sets.
        {five_columns,
         {"1", "2", "1", "3", "1", "4", "1", "5"},
         "2\n" + set({1, 2, 6, 7, 11, 12}) + set({1, 3, 6, 8, 11, 13})},
        {six_columns,
         {"3", "5", "4", "2", "1", "6"},
         "3\n" + set({3, 5, 9, 11}) + set({4, 2, 10, 8}) + set({1, 6, 7, 12})},
        // Hexadecimal integer text is an indicator too.
        {six_columns, {"$6", "+1"}, "1\n" + set({6, 1, 12, 7})},
    };
    for (const auto& c : cases) {
        auto r = convert(c.table, c.indicators);
        SCOPED_TRACE(c.table + " with " + std::to_string(c.indicators.size()) + " indicators");
        EXPECT_EQ(r.run.exit_code, 0);
        EXPECT_EQ(r.run.screen, "");
        EXPECT_EQ(r.output, crlf(c.sets));
    }
}

TEST(Col2Xy, RowsAreTheNumbersUpToTheFirstThatFails) {
    struct Case {
        const char* row;  // a row between two rows of three numbers
        bool is_data;
        std::vector<double> point;  // columns 1 and 2 when it is
    };
    const Case cases[] = {
        {"1.5, 2.5; 3", true, {1.5, 2.5}},
        {"x=-.5 y=2E; z=1e-3", true, {-0.5, 2}},
        {"1 2 abc 3", true, {1, 2}},
        {"1 2-3 4", false, {}},      // 2-3 is no number and ends the row
        {"1 2", false, {}},          // a value missing
        {"1 2 3 4-", true, {1, 2}},  // the broken fourth token ends the row at three
        {"", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        auto r = convert(crlf(std::string("10 20 30\n") + c.row + "\n40 50 60\n"));
        std::vector<double> points{10, 20};
        points.insert(points.end(), c.point.begin(), c.point.end());
        points.insert(points.end(), {40, 50});
        EXPECT_EQ(r.run.exit_code, 0);
        EXPECT_EQ(r.output, crlf("1\n" + set(points)));
    }
}

// The values rounded to 40 significant bits and written with 15 digits.
TEST(Col2Xy, ValuesAreHeldAsSixByteReals) {
    struct Case {
        const char* table;
        std::vector<const char*> values;
    } cases[] = {
        {"0.1 123456789.123456789\n-2.5E-3 1e-40\n",
         {" 1.00000000000023E-0001", " 1.23456789123413E+0008", "-2.50000000000128E-0003",
          " 0.00000000000000E+0000"}},
        // The largest doubles become the largest value of 40 bits, whose wide
        // form reads back (kept as they were, they were written as
        // 1.79769313486232E+0308, past the double range).
        {"1 1.7976931348623157E308\n2 -1.7976931348623155E308\n",
         {" 1.00000000000000E+0000", " 1.79769313486068E+0308", " 2.00000000000000E+0000",
          "-1.79769313486068E+0308"}},
    };
    for (const Case& c : cases) {
        auto r = convert(crlf(c.table));
        EXPECT_EQ(r.run.exit_code, 0) << c.table;
        std::string expected = "1\r\n2\r\ny\r\nn\r\n";
        for (const char* v : c.values) expected += std::string(v) + "\r\n";
        EXPECT_EQ(r.output, expected) << c.table;
    }
}

TEST(Col2Xy, LineEndsAndTheEndOfTheInput) {
    // Lone LFs end lines too; a Ctrl-Z ends the input; the last line needs no end.
    auto r = convert(
        "1 2\n3 4\r\n5 6\x1a"
        "7 8\r\n");
    EXPECT_EQ(r.output, crlf("1\n" + set({1, 2, 3, 4, 5, 6})));
    r = convert("1 2\r\n3 4");
    EXPECT_EQ(r.output, crlf("1\n" + set({1, 2, 3, 4})));
}

TEST(Col2Xy, CountsBeyondSixteenBits) {
    std::string table;
    for (int i = 0; i < 40000; ++i) table += "1 2\r\n";
    auto r = convert(table);
    EXPECT_EQ(r.run.exit_code, 0);
    EXPECT_EQ(r.output.substr(0, 16), "1\r\n40000\r\ny\r\nn\r\n");
    EXPECT_EQ(r.output.size(), 16 + 80000 * 25u);
}

TEST(Col2Xy, IndicatorErrors) {
    struct Case {
        std::vector<std::string> indicators;
        std::string screen;
    };
    const std::string odd =
        "Error in command line: the number of \"pairing indicators\" is not\r\neven.\r\n";
    const Case cases[] = {
        {{"1"}, odd},
        {{"1", "2", "3"}, odd},
        {{"1", "2", "3", "4", "5", "1", "2", "3", "4", "5"}, odd},  // more than 8
        {{"1", "7"}, "Error: column 7 does not exist in the input file.\r\n"},
        // Every failing indicator is reported, below 1 as well as beyond the width.
        {{"9", "1", "0", "-3"},
         "Error: column 9 does not exist in the input file.\r\n"
         "Error: column 0 does not exist in the input file.\r\n"
         "Error: column -3 does not exist in the input file.\r\n"},
        // Not integer text: the warning, then the value 0 is no column.
        {{"1", "x2"},
         "Warning!  Error in command line parameter  4\r\n"
         "Error: column 0 does not exist in the input file.\r\n"},
        // Indicators are 16-bit: 32767 and -32768 are numbers, one beyond is not.
        {{"1", "32767"}, "Error: column 32767 does not exist in the input file.\r\n"},
        {{"-32768", "1"}, "Error: column -32768 does not exist in the input file.\r\n"},
        {{"1", "32768"},
         "Warning!  Error in command line parameter  4\r\n"
         "Error: column 0 does not exist in the input file.\r\n"},
        {{"-32769", "1"},
         "Warning!  Error in command line parameter  3\r\n"
         "Error: column 0 does not exist in the input file.\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        auto r = convert(crlf("1 2 3 4 5 6\n7 8 9 10 11 12\n"), c.indicators);
        EXPECT_EQ(r.run.exit_code, 1);
        EXPECT_EQ(r.run.screen, c.screen);
        EXPECT_FALSE(r.output_exists);
    }
}

TEST(Col2Xy, WidthDiagnosis) {
    const std::string advice =
        " columns.  Since Col2Xy keys on the maximum\r\n"
        "number of columns found in any row, it is possible that one extraneous\r\n"
        "row is causing trouble.  Inspect the data file for this kind of problem.\r\n"
        "\r\n"
        "The maximum number of columns was found on the following line:\r\n";
    struct Case {
        std::string table;
        std::string screen_tail;
    };
    const Case cases[] = {
        {crlf("Title\n1 2\n3 4 5 6\n7 8\n"), "4" + advice + "3 4 5 6\r\n"},
        {"", "0" + advice + "\r\n"},
    };
    for (const auto& c : cases) {
        auto r = convert(c.table);
        EXPECT_EQ(r.run.exit_code, 1);
        EXPECT_EQ(r.run.screen,
                  "Error: only one row of data was detected in the input data file.\r\n"
                  "That row has " +
                      c.screen_tail);
        EXPECT_EQ(r.output, "");
    }
}

TEST(Col2Xy, TablesWithoutTwoNumbersInARowAreRefused) {
    struct Case {
        std::string table;
        std::vector<std::string> indicators;
    };
    const Case cases[] = {
        {crlf("Years\n1891-1900\n1901-1910\n1911-1920\n"), {}},  // width 0
        {crlf("one column\n1\n2\n3\n"), {}},                     // width 1
        {crlf("1\n2\n3\n"), {"1", "1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        auto r = convert(c.table, c.indicators);
        EXPECT_EQ(r.run.exit_code, 1);
        EXPECT_EQ(
            r.run.screen,
            "Error: no row of the input file holds two numbers, so no data set can be formed.\r\n");
        EXPECT_FALSE(r.output_exists);
    }
}

TEST(Col2Xy, RowsAreTakenWhole) {
    // A table of 60 columns, its rows far longer than 255 characters: 30 sets.
    std::string table = "Wide table\r\n";
    std::vector<std::vector<double>> sets(30);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 60; ++column) {
            double v = row * 1000 + column + 0.125;
            table += "  " + std::to_string(v);
            sets[static_cast<std::size_t>(column / 2)].push_back(v);
        }
        table += "\r\n";
    }
    std::string expected = "30\n";
    for (const auto& s : sets) expected += set(s);
    auto r = convert(table);
    EXPECT_EQ(r.run.exit_code, 0);
    EXPECT_EQ(r.output, crlf(expected));

    // The width diagnosis shows the whole line.
    std::string row;
    for (int column = 1; column <= 200; ++column) row += std::to_string(column) + ".5 ";
    r = convert("heading\r\n" + row + "\r\n");
    EXPECT_EQ(r.run.exit_code, 1);
    EXPECT_TRUE(r.run.screen.starts_with(
        "Error: only one row of data was detected in the input data file.\r\n"
        "That row has 200 columns."));
    EXPECT_TRUE(r.run.screen.ends_with("\r\n" + row + "\r\n"));

    // 4096 numbers are a row; 4097 are refused, wherever the row is.
    auto numbers = [](int count) {
        std::string text;
        for (int i = 1; i <= count; ++i) text += std::to_string(i) + " ";
        return text + "\r\n";
    };
    r = convert(numbers(4096) + numbers(4096));
    EXPECT_EQ(r.run.exit_code, 0);
    EXPECT_TRUE(r.output.starts_with("2048\r\n2\r\ny\r\nn\r\n"));
    EXPECT_EQ(r.output.size(), 6 + 2048 * (9 + 4 * 25u));
    for (const std::string& too_wide :
         {numbers(4097) + numbers(2), numbers(2) + numbers(2) + numbers(4097)}) {
        r = convert(too_wide);
        EXPECT_EQ(r.run.exit_code, 1);
        EXPECT_EQ(r.run.screen, "Error: a row of the input file holds more than 4096 numbers.\r\n");
        EXPECT_EQ(r.output, "");
    }
}

TEST(Col2Xy, SetsWrittenIntoAPipe) {
    // An output that takes no writes at an offset gets the same sets.
    testkit::TempDir dir;
    dir.write("table.dat", five_columns);
    ASSERT_EQ(mkfifo((dir / "out.dat").c_str(), 0600), 0);
    std::string piped;
    std::thread reader([&] { piped = testkit::read_file(dir / "out.dat"); });
    auto run = testkit::run("Col2Xy", {"table", "out"}, "", dir.path());
    reader.join();
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(piped, crlf("2\n" + set({1, 2, 6, 7, 11, 12}) + set({3, 4, 8, 9, 13, 14})));
}

TEST(Col2Xy, HelpAndFiles) {
    testkit::TempDir dir;
    auto run = testkit::run("Col2Xy", {"only-one"}, "x", dir.path());
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.screen.rfind("Program Col2Xy:  Read Table Scatter\r\n\r\n\r\n", 0), 0u);
    EXPECT_NE(run.screen.find("as: \"3 5  4 2  1 6\", then the third and fifth columns will be\r\n"
                              "Hit any key to continue...\r"
                              "the x and y coordinates of the first set, columns 4 and 2 will\r\n"),
              std::string::npos);
    EXPECT_NE(
        run.screen.find("data set.  Up to 4096 columns are allowed, though the \"pairing\r\n"),
        std::string::npos);
    EXPECT_TRUE(run.screen.ends_with("columns will be ignored.\r\n"));
    EXPECT_EQ(testkit::run("Col2Xy", {}, "", dir.path()).screen, run.screen);

    // The same file as input and output is refused before anything is written.
    dir.write("t.dat", "1 2\r\n3 4\r\n");
    run = testkit::run("Col2Xy", {"t", "./t.dat"}, "", dir.path());
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.screen, "Error: the input file cannot be the same as the output file.\r\n");
    EXPECT_EQ(dir.read("t.dat"), "1 2\r\n3 4\r\n");

    // A missing input ends the run before the output is created.
    run = testkit::run("Col2Xy", {"missing", "out"}, "", dir.path());
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.screen, "Runtime error 2 at opening missing.dat.\r\n");
    EXPECT_FALSE(dir.exists("out.dat"));

    // Names with an extension keep it.
    run = testkit::run("Col2Xy", {"t.dat", "out.xy"}, "", dir.path());
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(dir.read("out.xy"), crlf("1\n" + set({1, 2, 3, 4})));
}

// The help's pause on a terminal takes the key it waited for, an extended key
// whole: nothing of it is left for the shell once the program has ended.
TEST(Col2Xy, HelpPauseReadsItsKey) {
    for (const char* key : {"q", "\r", "\x1b[A"}) {
        SCOPED_TRACE(testing::PrintToString(key));
        auto run = testkit::run_in_pty_child(
            [] {
                pid_t child = fork();
                if (child == 0) {
                    const std::string program = testkit::program("Col2Xy");
                    execl(program.c_str(), "Col2Xy", static_cast<char*>(nullptr));
                    _exit(127);
                }
                int status = 0;
                waitpid(child, &status, 0);
                // What the terminal still holds, read as a shell would.
                termios mode{};
                tcgetattr(STDIN_FILENO, &mode);
                mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
                mode.c_cc[VMIN] = 0;
                mode.c_cc[VTIME] = 5;
                tcsetattr(STDIN_FILENO, TCSANOW, &mode);
                char left[16];
                ssize_t n = read(STDIN_FILENO, left, sizeof left);
                std::printf("[exit %d, %zd unread]", WEXITSTATUS(status), n);
                std::fflush(stdout);
            },
            {{"Hit any key to continue...", key}});
        EXPECT_NE(run.screen.find("columns will be ignored.\r\n"), std::string::npos);
        EXPECT_TRUE(run.screen.ends_with("[exit 1, 0 unread]"))
            << run.screen.substr(run.screen.size() > 100 ? run.screen.size() - 100 : 0);
    }
}

// Keys typed while Col2Xy reads a table of some length on a terminal.
TEST(Col2Xy, InterruptedOnATerminal) {
    testkit::TempDir dir;
    std::string table = "angle gain angle gain\r\n";
    for (int i = 0; i < 30000; ++i)
        table += std::to_string(i % 360) + " 0.5 " + std::to_string(i) + " -1\r\n";
    dir.write("table.dat", table);
    dir.write("shell", "#!/bin/sh\necho stand-in shell\n");
    chmod((dir / "shell").c_str(), 0755);
    const std::string complete = convert(table).output;
    ASSERT_EQ(complete.substr(0, 16), "2\r\n30000\r\ny\r\nn\r\n");

    struct Case {
        const char* keys;
        std::string shell;
        int exit_code;
        std::string after_menu;
    };
    const std::string go_on = "Continuing program execution...\r\n";
    const std::string leave = "Executing DOS shell; use EXIT to return to program.\r\n";
    const Case cases[] = {
        {"h", "", 1, ""},
        {"xc", "", 0, go_on},
        {"d", dir / "shell", 0, leave + "stand-in shell\n" + go_on},
        {"d", dir / "missing", 0,
         leave + "Error in executing DOS shell: Command.com not found.\r\n" + go_on},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        std::filesystem::remove(dir / "out.dat");
        auto run = testkit::run_pty("Col2Xy", {"table", "out"}, {{"", c.keys}}, dir.path(),
                                    {"SHELL=" + c.shell});
        EXPECT_EQ(run.exit_code, c.exit_code);
        const std::string menu =
            "Enter option: D = Exit to DOS shell\r\n"
            "              H = Halt\r\n"
            "              C = Continue\r\n";
        EXPECT_TRUE(run.screen.ends_with(menu + c.after_menu)) << run.screen;
        if (c.exit_code == 0) {
            EXPECT_EQ(dir.read("out.dat"), complete);
        }
    }
}

TEST(Col2Xy, KeysOffATerminalNeverInterrupt) {
    testkit::TempDir dir;
    dir.write("table.dat", five_columns);
    auto run = testkit::run("Col2Xy", {"table", "out"}, "hdc", dir.path());
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.screen, "");
    EXPECT_EQ(dir.read("out.dat"),
              crlf("2\n" + set({1, 2, 6, 7, 11, 12}) + set({3, 4, 8, 9, 13, 14})));
}

}  // namespace
