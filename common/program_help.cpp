/*
 * Builds the whole help text as one string and writes it in a single call, so nothing here depends
 * on the screen. The program's own pages come first, then the usage line, the parameters with the
 * two common options, and the exit codes. Each two-column list has its column width measured first
 * and is then laid out item by item, with the texts word-wrapped. A command line that is not
 * exactly one of the two options returns to the caller with nothing written.
 */
#include "common/program_help.h"

#include <algorithm>
#include <string>

#include "common/platform/console.h"
#include "common/platform/exit.h"

#ifndef SUITE_NAME
#error "SUITE_NAME and SUITE_VERSION come from the build (CMakeLists.txt)"
#endif

namespace {

constexpr UsageItem kHelpOptions[] = {
    {"--help", "write this help and end"},
    {"--version", "write the program's name and version and end"},
};

constexpr std::size_t kLineWidth = 79;
constexpr std::size_t kWidestName = 14;  // a longer name has its text on the next line

// The words of text, in lines of at most kLineWidth, each indented by indent
// blanks; the first line continues what out already holds on its line.
void add_wrapped(std::string& out, std::string_view text, std::size_t indent, std::size_t column) {
    // True until a word stands on the current line: such a word gets no blank before it and is
    // never moved down, so one too long for the line overruns it.
    bool line_empty = true;
    while (!text.empty()) {
        std::size_t end = text.find(' ');
        std::string_view word = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Blanks in a row give empty words; skipping them leaves a single blank between words.
        if (word.empty()) continue;
        // The 1 is the separating blank: at column 70 a word of 8 letters ends at 79 and stays,
        // one of 9 moves down.
        if (!line_empty && column + 1 + word.size() > kLineWidth) {
            out += '\n';
            out.append(indent, ' ');
            column = indent;
            line_empty = true;
        }
        if (!line_empty) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
        line_empty = false;
    }
    out += '\n';
}

// Items in two columns: the names padded to the widest of all the lists (up
// to kWidestName), the texts wrapped beside them.
void add_items(std::string& out, std::span<const UsageItem> items, std::size_t width) {
    // Two blanks before the name and two after the widest: width 9 puts the texts at column 13,
    // and a name of 6 letters is followed by 5 blanks.
    const std::size_t indent = 2 + width + 2;
    for (const UsageItem& item : items) {
        out += "  ";
        out += item.name;
        if (item.name.size() > width) {
            out += '\n';
            out.append(indent, ' ');
        } else {
            out.append(indent - 2 - item.name.size(), ' ');
        }
        add_wrapped(out, item.text, indent, indent);
    }
}

// Names above the limit are left out, so a single long one does not push every text to the right.
std::size_t widest(std::initializer_list<std::span<const UsageItem>> lists) {
    std::size_t width = 0;
    for (auto items : lists)
        for (const UsageItem& item : items)
            if (item.name.size() <= kWidestName) width = std::max(width, item.name.size());
    return width;
}

std::string help_text(std::string_view name, std::initializer_list<HelpLines> help,
                      const Usage& usage) {
    std::string out;
    for (HelpLines page : help)
        for (std::string_view line : page) {
            out += line;
            out += '\n';
        }
    out += "\nUsage: ";
    out += usage.command_line;
    out += "\n       ";
    out += name;
    out += " --help | --version\n\n";
    // Measured over both lists, so that their texts line up as one column.
    std::size_t width = widest({usage.parameters, kHelpOptions});
    add_items(out, usage.parameters, width);
    add_items(out, kHelpOptions, width);
    out += "\nExit status:\n";
    add_items(out, usage.exit_codes, widest({usage.exit_codes}));
    return out;
}

}  // namespace

std::string_view suite_name() { return SUITE_NAME; }
std::string_view suite_version() { return SUITE_VERSION; }

void answer_help_and_version(int argc, char** argv, std::string_view name,
                             std::initializer_list<HelpLines> help, const Usage& usage) {
    if (argc != 2) return;
    const std::string_view parameter = argv[1];
    if (parameter == "--help") {
        con::write_plain(help_text(name, help, usage));
    } else if (parameter == "--version") {
        con::write_plain(std::string(name) + " (" + std::string(suite_name()) + ") " +
                         std::string(suite_version()) + "\n");
    } else {
        return;
    }
    end_program(0);
}
