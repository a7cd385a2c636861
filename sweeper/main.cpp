// Sweeper: deletes the plot output files (plot.plt, in any letter case) of a
// directory tree and reports how many bytes were freed.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "common/platform/console.h"
#include "common/platform/dirsearch.h"
#include "common/platform/exit.h"
#include "common/platform/files.h"
#include "common/platform/screen.h"
#include "common/platform/terminal.h"
#include "common/program_help.h"
#include "common/program_start.h"

namespace {

constexpr std::string_view kBanner[] = {"Sweeper utility    --   Removes all plot.PLT files"};
constexpr std::string_view kUsageLines[] = {
    "Usage:    sweeper [pathname]",
    " pathname  - directory to start searching through",
    "             the directory (and all subdirectories) are searched for",
    "             ZOVE.PLT files and the files found are deleted",
};
constexpr UsageItem kParameters[] = {
    {"pathname", "the directory whose tree is swept (default: the current one)"},
    {"'?'", "show the usage and delete nothing (quoted, for the shell)"},
};
constexpr UsageItem kExitCodes[] = {
    {"0", "the tree was swept, or the usage was shown"},
    {"1",
     "a directory of the tree could not be read (its error line names it); the rest was swept"},
    {"N", "Runtime error N of a plot file that cannot be deleted (5 access denied)"},
};
constexpr Usage kUsage{"Sweeper [pathname]", kParameters, kExitCodes};

std::int64_t total_size = 0;
bool all_read = true;

// On a terminal the status line goes out as the walk goes, but not more often
// than the eye can follow.
void show_progress() {
    using Clock = std::chrono::steady_clock;
    static Clock::time_point last;
    auto now = Clock::now();
    if (now - last < std::chrono::milliseconds(50)) return;
    last = now;
    con::flush();
}

// Shows the directory being searched (on a terminal only: the status line is
// rewritten in place) and deletes its plot file: the first entry of its
// listing named plot.plt, whatever its letter case. A directory that cannot
// be read gets its error line in place of the status line.
void search_directory(const dir::WalkDirectory& directory,
                      const std::vector<dir::WalkEntry>& plots) {
    const std::string& path = directory.path;
    if (term::output_is_tty()) {
        con::write("\rSearching ");
        con::write(path);
        screen::clear_eol();
        show_progress();
    }
    if (directory.error != 0) {
        con::write("\r");
        con::line(directory.error_line());
        all_read = false;
    }

    dir::SearchRec plot;
    if (plots.empty() || dir::entry_status(directory, plots.front(), plot) != 0) return;
    con::write("\rRemoving ");
    con::write(path);
    con::line("Plot.plt");
    std::string name = path + plot.name;  // the file as it is named, whatever its case
    if (int code = binary::delete_file(binary::FileAt{directory.handle(), plot.name}))
        fatal_error(code, "deleting " + name);
    total_size += static_cast<std::int64_t>(plot.size);
}

void show_usage() {
    con::end_line();
    con::lines(kUsageLines);
}

}  // namespace

int main(int argc, char** argv) {
    answer_help_and_version(argc, argv, "Sweeper", {kBanner, kUsageLines}, kUsage);
    start_program(argc, argv);
    con::lines(kBanner);
    std::string start = argc > 1 ? argv[1] : dos::current_directory();
    if (argc > 1 && start == "?") {
        show_usage();
        end_program(0);
    }
    // The walk appends names to the path directly, so it must end in "/". An
    // empty path is the current directory as it stands; with a "/" it would be
    // the root.
    if (!start.empty() && start.back() != '/') start += '/';

    // The walk enters every subdirectory but links to directories: they may
    // lead out of the tree or round it. It goes by directory handles, so that
    // no length of the whole path stops it; the shown paths are never cut
    // either, since a cut path would name other files than the ones found.
    total_size = 0;
    dir::walk_tree(start, "plot.plt", dir::kAnyAttribute, true, search_directory);

    con::write("\r");
    con::write(std::to_string(total_size));
    con::write(" Bytes recoverd");
    screen::clear_eol();
    con::end_line();
    end_program(all_read ? 0 : 1);
}
