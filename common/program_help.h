// The two parameters every program answers the Linux way when either is its
// only parameter: --help writes the program's help text and a usage block to
// standard output (no screen clearing, no pauses) and --version one line with
// the program's name and the suite's version; both end with exit code 0. Any
// other command line, ./--help included, is left to the program.
#pragma once

#include <initializer_list>
#include <span>
#include <string_view>

// Lines of text as a program shows them on its help screen, one page of it.
using HelpLines = std::span<const std::string_view>;

// One line of the usage block: a parameter, an option or an exit code, and
// what it does.
struct UsageItem {
    std::string_view name;
    std::string_view text;
};

struct Usage {
    std::string_view command_line;          // "ListCols InFile OutFile"
    std::span<const UsageItem> parameters;  // in command-line order
    std::span<const UsageItem> exit_codes;
};

// The exit code of a failed file operation, as the usage block of every
// program that reads and writes plot files lists it last.
constexpr UsageItem kFileOperationFailed{
    "N",
    "Runtime error N of a failed file operation (2 file not found, 3 path not found, 5 access "
    "denied, 101 write error, 106 invalid number)"};

// Called first in main, before anything else is written or read. HELP is the
// text of the program's help screen, page by page (the pages its own help
// screen separates with pauses); the usage block follows it. For example:
//
//   constexpr std::string_view kHelpText[] = {"Program Dat2Svg", ...};
//   constexpr UsageItem kParameters[] = {{"InFile", "the plot data file"}, ...};
//   constexpr UsageItem kExitCodes[] = {{"0", "the picture was written"}, ...};
//   constexpr Usage kUsage{"Dat2Svg InFile [OutFile]", kParameters, kExitCodes};
//   ...
//   answer_help_and_version(argc, argv, "Dat2Svg", {kHelpText}, kUsage);
//
// --help and --version themselves are added to the parameters; texts are
// wrapped to the width of a terminal.
void answer_help_and_version(int argc, char** argv, std::string_view name,
                             std::initializer_list<HelpLines> help, const Usage& usage);

// The suite's name and its version, as --version writes them.
std::string_view suite_name();
std::string_view suite_version();
