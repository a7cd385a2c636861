// --help and --version as a program's only parameter: plain text on standard
// output and exit code 0, with nothing asked, cleared or written; any other
// command line is the program's as before.
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/delivery/suite_programs.h"
#include "tests/kit/testkit.h"

namespace fs = std::filesystem;

namespace {

using suite::Program;

// The lines of a console transcript as they stay on the screen: a carriage
// return inside a line starts it again (the pauses overwrite their prompt).
std::vector<std::string> screen_lines(const std::string& screen) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < screen.size()) {
        std::size_t end = screen.find("\r\n", start);
        if (end == std::string::npos) end = screen.size();
        std::string line = screen.substr(start, end - start);
        if (auto cr = line.rfind('\r'); cr != std::string::npos) line.erase(0, cr + 1);
        out.push_back(line);
        start = end + 2;
    }
    return out;
}

std::vector<std::string> plain_lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

class EveryProgram : public ::testing::TestWithParam<Program> {};

TEST_P(EveryProgram, HelpIsPlainTextAndEndsWithZero) {
    const Program& p = GetParam();
    testkit::TempDir dir;
    auto run = testkit::run(p.name, {"--help"}, "", dir.path(), 5);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.screen.find_first_of("\r\x1b"), std::string::npos)
        << "carriage returns or control sequences in:\n"
        << run.screen;
    EXPECT_EQ(run.screen.find("--more--"), std::string::npos);
    EXPECT_EQ(run.screen.find("Hit any key"), std::string::npos);
    auto lines = plain_lines(run.screen);
    for (const auto& line : lines) EXPECT_LE(line.size(), 79u) << line;
    const std::string usage = std::string("Usage: ") + p.command_line;
    EXPECT_NE(std::find(lines.begin(), lines.end(), usage), lines.end()) << run.screen;
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Exit status:"), lines.end());
    for (const char* option : {"  --help ", "  --version "})
        EXPECT_NE(run.screen.find(option), std::string::npos) << option;
    EXPECT_TRUE(fs::is_empty(dir.path())) << "--help wrote a file";
}

// The usage block's texts are wrapped at the last word that fits in 79
// columns: no line of a text could have taken the first word of the line
// that goes on with it.
TEST_P(EveryProgram, HelpTextsWrapAtTheLastWordThatFits) {
    const Program& p = GetParam();
    testkit::TempDir dir;
    auto lines = plain_lines(testkit::run(p.name, {"--help"}, "", dir.path(), 5).screen);
    auto usage = std::find(lines.begin(), lines.end(), std::string("Usage: ") + p.command_line);
    ASSERT_NE(usage, lines.end());
    for (auto line = usage; line + 1 != lines.end(); ++line) {
        const std::string& next = *(line + 1);
        // A text goes on indented under itself; a name too long for its
        // column stands alone on its line, its text below it.
        const bool goes_on =
            next.starts_with("    ") && next.find_first_not_of(' ') != std::string::npos;
        const bool has_text = line->starts_with("    ") || line->find("  ", 2) != std::string::npos;
        if (!goes_on || !has_text) continue;
        const std::size_t start = next.find_first_not_of(' ');
        const std::string word = next.substr(start, next.find(' ', start) - start);
        EXPECT_GT(line->size() + 1 + word.size(), 79u) << *line << "\n" << next;
    }
}

// The --help text holds the help screen the program shows on its own (started
// without parameters; Sweeper with ?), line for line, the pauses answered.
TEST_P(EveryProgram, HelpHoldsTheHelpScreen) {
    const Program& p = GetParam();
    if (!p.help_screen_parameter) GTEST_SKIP() << p.name << " has no help screen of its own";
    testkit::TempDir dir;
    std::vector<std::string> args;
    if (*p.help_screen_parameter) args.push_back(p.help_screen_parameter);
    auto screen = testkit::run(p.name, args, "    ", dir.path(), 5);
    ASSERT_EQ(screen.exit_code, p.help_screen_exit);
    auto help = testkit::run(p.name, {"--help"}, "", dir.path(), 5);
    auto help_lines = plain_lines(help.screen);
    std::size_t at = 0, compared = 0;
    for (const std::string& line : screen_lines(screen.screen)) {
        if (line.empty()) continue;
        auto found = std::find(help_lines.begin() + static_cast<long>(at), help_lines.end(), line);
        ASSERT_NE(found, help_lines.end()) << "not in --help, or out of order: " << line;
        at = static_cast<std::size_t>(found - help_lines.begin()) + 1;
        ++compared;
    }
    EXPECT_GE(compared, 4u);
}

TEST_P(EveryProgram, VersionIsOneLineOfTheSuitesVersion) {
    const Program& p = GetParam();
    testkit::TempDir dir;
    auto run = testkit::run(p.name, {"--version"}, "", dir.path(), 5);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.screen, std::string(p.name) + " (Plot Suite) " + PROJECT_VERSION + "\n");
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

INSTANTIATE_TEST_SUITE_P(, EveryProgram, ::testing::ValuesIn(suite::programs),
                         [](const auto& test) { return std::string(test.param.name); });

// Only the one parameter counts: with another beside it, or spelled as a
// path, --help is the program's parameter as it always was.
TEST(HelpParameter, OtherwiseItIsAFileName) {
    testkit::TempDir dir;
    dir.write("--help", testkit::crlf("1\n2\n1.5\n-3\n"));
    auto run = testkit::run("ListCols", {"./--help", "table.txt"}, "5 1\n", dir.path());
    EXPECT_EQ(run.exit_code, 0) << run.screen;
    EXPECT_EQ(dir.read("table.txt"), testkit::crlf("1\n2\n  1.5     \n -3.0     \n"));

    dir.write("--help.dat", testkit::crlf("1\n2\n1.5\n-3\n"));  // .dat is added to --help
    run = testkit::run("ListCols", {"--help", "table2.txt"}, "\n", dir.path());
    EXPECT_EQ(run.exit_code, 0) << run.screen;
    EXPECT_TRUE(dir.exists("table2.txt"));

    // Sweeper --help shows its help and keeps the plot file of a directory
    // named --help; ./--help sweeps that directory.
    fs::create_directory(dir / "sweep");
    fs::create_directory(dir / "sweep/--help");
    dir.write("sweep/--help/plot.plt", "12345");
    run = testkit::run("Sweeper", {"--help"}, "", dir / "sweep");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_TRUE(dir.exists("sweep/--help/plot.plt"));
    run = testkit::run("Sweeper", {"./--help"}, "", dir / "sweep");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_NE(run.screen.find("5 Bytes recoverd"), std::string::npos) << run.screen;
    EXPECT_FALSE(dir.exists("sweep/--help/plot.plt"));
}

// The programs that take no parameters still do their work when given
// anything else, as before.
TEST(HelpParameter, RawDemoIgnoresOtherParameters) {
    testkit::TempDir dir;
    auto run = testkit::run("Raw_Demo", {"--help", "x"}, "", dir.path());
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(testkit::read_file(dir / "Raw_Demo.dat").size(), 344u);
}

}  // namespace
