// The man pages of man/: one per program, rendered by groff without a single
// warning, with the sections a reader looks for, and a synopsis and exit
// status that are those of the program's usage block.
#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>

#include "tests/delivery/suite_programs.h"

namespace fs = std::filesystem;

namespace {

using suite::Program;

std::string page_of(const Program& p) { return std::string(SOURCE_DIR) + "/man/" + p.name + ".1"; }

// The page as plain text, one string per line; WIDE renders each paragraph on
// one line, so that no word is broken.
std::vector<std::string> rendered(const std::string& page, bool wide = false) {
    auto run = suite::shell("groff -man -Tascii -P-cbou " + std::string(wide ? "-rLL=5000n " : "") +
                            suite::quoted(page) + " 2>/dev/null");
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

// An exit code and what it stands for.
using ExitCodes = std::vector<std::pair<std::string, std::string>>;

// The "Exit status:" entries of --help, each entry's wrapped lines joined.
ExitCodes usage_exit_codes(const std::string& help) {
    ExitCodes codes;
    std::istringstream in(help.substr(std::min(help.find("\nExit status:\n"), help.size())));
    std::smatch match;
    for (std::string line; std::getline(in, line);) {
        if (std::regex_match(line, match, std::regex("  (\\S+)  (\\S.*)")))
            codes.emplace_back(match[1], match[2]);
        else if (!codes.empty() && std::regex_match(line, match, std::regex(" {4,}(\\S.*)")))
            codes.back().second.append(1, ' ').append(match[1].str());
    }
    return codes;
}

// The entries of the page's EXIT STATUS section: the tag, and its paragraph.
ExitCodes page_exit_codes(const std::vector<std::string>& wide_lines) {
    ExitCodes codes;
    std::smatch match;
    for (const std::string& line : section(wide_lines, "EXIT STATUS"))
        if (std::regex_match(line, match, std::regex("(\\S+) (.*)")))
            codes.emplace_back(match[1], match[2]);
    return codes;
}

// The page names the usage block's exit codes in its order, and each entry
// opens with the usage block's words (as a sentence: upper-case first letter,
// full stop); what follows the full stop adds detail.
TEST_P(ManPage, ExitStatusIsTheUsageBlocks) {
    const Program& p = GetParam();
    auto help = testkit::run(p.name, {"--help"}, "", fs::temp_directory_path().string(), 5);
    const ExitCodes usage = usage_exit_codes(help.screen);
    const ExitCodes page = page_exit_codes(rendered(page_of(p), true));
    ASSERT_FALSE(usage.empty()) << help.screen;
    ASSERT_EQ(page.size(), usage.size()) << p.name;
    for (std::size_t i = 0; i < usage.size(); ++i) {
        EXPECT_EQ(page[i].first, usage[i].first) << p.name;
        const std::string& words = usage[i].second;
        std::string sentence(1,
                             static_cast<char>(std::toupper(static_cast<unsigned char>(words[0]))));
        sentence.append(words, 1).push_back('.');
        EXPECT_TRUE(page[i].second == sentence || page[i].second.starts_with(sentence + " "))
            << p.name << " " << usage[i].first << ":\n  page:  " << page[i].second
            << "\n  usage: " << sentence;
    }
}

INSTANTIATE_TEST_SUITE_P(, ManPage, ::testing::ValuesIn(suite::programs),
                         [](const auto& test) { return std::string(test.param.name); });

// The program pages name the page of the plot data file.
TEST_P(ManPage, SeeAlsoNamesThePlotDataPage) {
    auto see_also = section(rendered(page_of(GetParam())), "SEE ALSO");
    ASSERT_FALSE(see_also.empty());
    EXPECT_NE(see_also.back().find("plot_data(5)"), std::string::npos) << see_also.back();
}

// Every page in man/ belongs to a program of the suite, but for the page of
// the plot data file.
TEST(ManPages, NoPageWithoutItsProgram) {
    for (const auto& entry : fs::directory_iterator(std::string(SOURCE_DIR) + "/man")) {
        if (entry.path().filename() == "plot_data.5") continue;
        std::string name = entry.path().stem().string();
        bool known = false;
        for (const Program& p : suite::programs) known = known || name == p.name;
        EXPECT_TRUE(known && entry.path().extension() == ".1") << entry.path();
    }
}

class PlotDataPage : public ::testing::Test {
protected:
    void SetUp() override {
        if (!suite::have_command("groff"))
            GTEST_SKIP() << "groff is not installed (package groff-base): man pages not checked";
    }
    static std::string page() { return std::string(SOURCE_DIR) + "/man/plot_data.5"; }
};

TEST_F(PlotDataPage, RendersWithoutWarningsWithItsSections) {
    auto run = suite::shell("groff -man -ww -z " + suite::quoted(page()) + " 2>&1");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.screen, "");
    auto lines = rendered(page());
    for (const char* name : {"NAME", "DESCRIPTION", "TEXT RULES", "HEADER", "LAYOUTS",
                             "CURVE RECORDS AND DIRECTIVES", "BINARY FORM", "EXAMPLES", "SEE ALSO"})
        EXPECT_FALSE(section(lines, name).empty()) << "plot_data(5) has no " << name;
}

// The files of the page's examples, typed as they stand there, are what the
// text around them says: Dat2Csv lists their data.
TEST_F(PlotDataPage, ExamplesAreFilesTheSuiteReads) {
    std::vector<std::string> files;
    bool inside = false;
    for (const std::string& line : rendered(page())) {
        if (!line.empty() && line[0] != ' ') inside = line == "EXAMPLES";
        if (!inside) continue;
        bool example = line.starts_with("              ");  // deeper than the text
        if (example && line.size() > 14) {
            if (files.empty() || files.back().ends_with("\n\n")) files.emplace_back();
            files.back() += line.substr(14) + "\n";
        } else if (!files.empty() && !files.back().ends_with("\n\n")) {
            files.back() += "\n";
        }
    }
    ASSERT_EQ(files.size(), 2u);
    testkit::TempDir work;
    const std::vector<std::string> tables = {
        "line,index,value\n1,1,1\n1,2,4\n1,3,9\n2,1,2\n2,2,3\n2,3,5\n",
        "curve,label,point,x,y\n1,,1,0,0\n1,,2,1,1\n1,,3,2,0\n"};
    for (std::size_t i = 0; i < files.size(); ++i) {
        testkit::write_file(work / "example.dat", files[i]);
        auto run = testkit::run("Dat2Csv", {"example.dat", "example.csv"}, "", work.path(), 5);
        EXPECT_EQ(run.exit_code, 0) << run.screen;
        EXPECT_EQ(testkit::read_file(work / "example.csv"), testkit::crlf(tables[i])) << files[i];
    }
}

}  // namespace
