// The man pages of man/: one per program, rendered by groff without a single
// warning, with the sections a reader looks for and a synopsis that is the
// program's real command line.
#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>

#include "suite_programs.h"

namespace fs = std::filesystem;

namespace {

using suite::Program;

std::string page_of(const Program& p) { return std::string(SOURCE_DIR) + "/man/" + p.name + ".1"; }

// The page as plain text, one string per line.
std::vector<std::string> rendered(const std::string& page) {
    auto run = suite::shell("groff -man -Tascii -P-cbou " + suite::quoted(page) + " 2>/dev/null");
    std::vector<std::string> lines;
    std::istringstream in(run.screen);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The lines of a section, blanks at both ends and between words squeezed.
std::vector<std::string> section(const std::vector<std::string>& lines, const std::string& name) {
    std::vector<std::string> out;
    bool inside = false;
    for (const std::string& line : lines) {
        bool heading = !line.empty() && line[0] != ' ';
        if (heading) {
            inside = line == name;
            continue;
        }
        if (!inside) continue;
        std::string squeezed = std::regex_replace(line, std::regex("^ +| +$"), "");
        squeezed = std::regex_replace(squeezed, std::regex(" +"), " ");
        if (!squeezed.empty()) out.push_back(squeezed);
    }
    return out;
}

class ManPage : public ::testing::TestWithParam<Program> {
protected:
    void SetUp() override {
        if (!suite::have_command("groff"))
            GTEST_SKIP() << "groff is not installed (package groff-base): man pages not checked";
    }
};

TEST_P(ManPage, RendersWithoutWarnings) {
    const std::string page = page_of(GetParam());
    ASSERT_TRUE(fs::exists(page)) << page;
    auto run = suite::shell("groff -man -ww -z " + suite::quoted(page) + " 2>&1");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.screen, "") << page;
}

TEST_P(ManPage, HasTheSectionsAReaderLooksFor) {
    const Program& p = GetParam();
    auto lines = rendered(page_of(p));
    std::vector<std::string> wanted = {"NAME",  "SYNOPSIS",    "DESCRIPTION", "OPTIONS",
                                       "FILES", "EXIT STATUS", "EXAMPLES",    "SEE ALSO"};
    if (p.takes_keys) wanted.push_back("KEYS");
    for (const std::string& name : wanted)
        EXPECT_FALSE(section(lines, name).empty()) << p.name << " has no " << name;
    auto name = section(lines, "NAME");
    ASSERT_FALSE(name.empty());
    EXPECT_TRUE(name[0].starts_with(std::string(p.name) + ", " + p.command + " - ")) << name[0];
}

// The synopsis is the command line of the program's usage block (the tests of
// --help hold each program to it), followed by the --help and --version form.
TEST_P(ManPage, SynopsisIsTheRealCommandLine) {
    const Program& p = GetParam();
    auto synopsis = section(rendered(page_of(p)), "SYNOPSIS");
    ASSERT_GE(synopsis.size(), 2u);
    EXPECT_EQ(synopsis.front(), p.command_line);
    EXPECT_EQ(synopsis.back(), std::string(p.name) + " --help | --version");
    auto help = testkit::run(p.name, {"--help"}, "", fs::temp_directory_path().string(), 5);
    EXPECT_NE(help.screen.find("\nUsage: " + synopsis.front() + "\n"), std::string::npos)
        << "the usage block of " << p.name << " --help differs from the synopsis";
}

INSTANTIATE_TEST_SUITE_P(, ManPage, ::testing::ValuesIn(suite::programs),
                         [](const auto& test) { return std::string(test.param.name); });

// Every page in man/ belongs to a program of the suite.
TEST(ManPages, NoPageWithoutItsProgram) {
    for (const auto& entry : fs::directory_iterator(std::string(SOURCE_DIR) + "/man")) {
        std::string name = entry.path().stem().string();
        bool known = false;
        for (const Program& p : suite::programs) known = known || name == p.name;
        EXPECT_TRUE(known && entry.path().extension() == ".1") << entry.path();
    }
}

}  // namespace
