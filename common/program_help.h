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

// Called first in main. HELP is the program's help screen, page by page.
void answer_help_and_version(int argc, char** argv, std::string_view name,
                             std::initializer_list<HelpLines> help, const Usage& usage);

// The suite's name and its version, as --version writes them.
std::string_view suite_name();
std::string_view suite_version();
