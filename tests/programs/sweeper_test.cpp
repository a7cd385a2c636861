#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/kit/testkit.h"

namespace fs = std::filesystem;

namespace {

const std::string banner = "Sweeper utility    --   Removes all plot.PLT files\r\n";

// The status and removal lines of a transcript, in the order written.
std::vector<std::string> events(const std::string& screen) {
    std::vector<std::string> found;
    std::size_t start = 0;
    while (start < screen.size()) {
        std::size_t end = screen.find_first_of("\r\n", start);
        if (end == std::string::npos) end = screen.size();
        std::string piece = screen.substr(start, end - start);
        if (piece.starts_with("Searching ") || piece.starts_with("Removing "))
            found.push_back(piece);
        start = end + 1;
    }
    return found;
}

// The walk is depth first: each directory's removal comes right after its own
// status line, and everything below a directory comes in one run.
void expect_depth_first(const std::vector<std::string>& ev) {
    for (std::size_t i = 0; i < ev.size(); ++i) {
        if (!ev[i].starts_with("Searching ")) continue;
        std::string dir = ev[i].substr(10);
        std::size_t last = i;
        for (std::size_t k = i + 1; k < ev.size(); ++k) {
            std::string path = ev[k].substr(ev[k].find(' ') + 1);
            if (path.starts_with(dir)) {
                EXPECT_EQ(last, k - 1) << "the subtree of " << dir << " is split at " << ev[k];
                last = k;
            }
        }
        if (i + 1 < ev.size() && ev[i + 1] == "Removing " + dir + "Plot.plt") continue;
        for (std::size_t k = i + 1; k < ev.size(); ++k)
            EXPECT_NE(ev[k], "Removing " + dir + "Plot.plt") << "not right after its status line";
    }
}

// A terminal transcript without its sequences that erase the rest of a line.
std::string without_erasing(const std::string& screen) {
    return std::regex_replace(screen, std::regex("\x1b\\[[0-9]*[XK]"), "");
}

std::set<std::string> with_prefix(const std::vector<std::string>& ev, const std::string& prefix) {
    std::set<std::string> out;
    for (const auto& e : ev)
        if (e.starts_with(prefix)) out.insert(e.substr(prefix.size()));
    return out;
}

// Sweeper run on a tree of plot files, links and files of other names, under
// the settings env.
void expect_the_tree_swept(const std::vector<std::string>& env) {
    testkit::TempDir tmp;
    for (auto d : {"t/A/A1", "t/A/A2", "t/B", "t/.hid", "outside"}) fs::create_directories(tmp / d);
    struct File {
        const char* name;
        std::size_t size;
        bool deleted;
    } files[] = {
        {"t/plot.plt", 1000, true},
        {"t/A/Plot.Plt", 2345, true},
        {"t/A/A1/PLOT.PLT", 10, true},
        {"t/B/plot.plt", 5, true},  // read-only
        {"t/A/A2/plot.plt.bak", 7, false},
        {"t/zove.plt", 7, false},
        {"t/.hid/plot.plt", 7, false},
        {"outside/plot.plt", 7, false},
        {"plot.plt", 7, false},  // beside the start directory, not in it
    };
    for (const File& f : files) tmp.write(f.name, std::string(f.size, 'p'));
    chmod((tmp / "t/B/plot.plt").c_str(), 0444);
    fs::create_directory_symlink(tmp / "outside", tmp / "t/A/out");
    fs::create_directory_symlink(tmp / "t", tmp / "t/A/A2/up");

    // On a terminal, so that every directory's status line shows the order.
    auto r = testkit::run_pty("Sweeper", {"t"}, {}, tmp.path(), env);
    EXPECT_EQ(r.exit_code, 0);
    const std::string screen = without_erasing(r.screen);
    EXPECT_TRUE(screen.starts_with(banner + "\rSearching t/\r")) << screen;
    EXPECT_TRUE(screen.ends_with("\r3360 Bytes recoverd\r\n")) << screen;
    auto ev = events(screen);
    EXPECT_EQ(with_prefix(ev, "Searching "),
              (std::set<std::string>{"t/", "t/A/", "t/A/A1/", "t/A/A2/", "t/B/"}));
    EXPECT_EQ(
        with_prefix(ev, "Removing "),
        (std::set<std::string>{"t/Plot.plt", "t/A/Plot.plt", "t/A/A1/Plot.plt", "t/B/Plot.plt"}));
    expect_depth_first(ev);
    for (const File& f : files) EXPECT_EQ(tmp.exists(f.name), !f.deleted) << f.name;
}

TEST(Sweeper, WalksTheTreeDeletingEveryPlotFile) { expect_the_tree_swept({}); }

// Where the directory listings give no entry types (as on some file systems),
// the walk finds them out and still never enters a link.
TEST(Sweeper, WalksTheSameTreeOnListingsWithoutEntryTypes) {
    expect_the_tree_swept(testkit::untyped_listings());
}

TEST(Sweeper, WalksTreesDeeperThanTheLongestPathTheSystemTakes) {
    testkit::TempDir tmp;
    fs::create_directory(tmp / "t");
    // 40 levels of 120 characters: the deepest paths are about 4,800 bytes.
    testkit::DeepTree tree(tmp / "t", 40, std::string(120, 'd'));
    for (auto [level, size] : {std::pair{1, 100}, {36, 20}, {40, 3}})
        tree.write(level, level == 40 ? "PLOT.PLT" : "plot.plt", std::string(size, 'p'));
    auto r = testkit::run("Sweeper", {"t"}, "", tmp.path());
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_TRUE(r.screen.ends_with("\r123 Bytes recoverd\r\n"))
        << r.screen.substr(r.screen.size() - 60);
    auto ev = events(r.screen);
    EXPECT_EQ(
        with_prefix(ev, "Removing "),
        (std::set<std::string>{"t/" + tree.path(1) + "Plot.plt", "t/" + tree.path(36) + "Plot.plt",
                               "t/" + tree.path(40) + "Plot.plt"}));
    EXPECT_GT(tree.path(36).size(), 4096u);
    for (int level : {1, 36, 40})
        EXPECT_FALSE(tree.exists(level, level == 40 ? "PLOT.PLT" : "plot.plt"));
}

// Each directory's handle is let go once the walk is past it: 60 directories
// are swept under a limit of 40 open files.
TEST(Sweeper, WalksMoreDirectoriesThanItMayHaveFilesOpen) {
    testkit::TempDir tmp;
    for (int i = 0; i < 60; ++i) {
        const std::string d = "t/d" + std::to_string(i);
        fs::create_directories(tmp / d);
        tmp.write(d + "/plot.plt", "12");
    }
    auto r = testkit::run_limited("Sweeper", {"t"}, tmp.path(), RLIMIT_NOFILE, 40);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_TRUE(r.screen.ends_with("\r120 Bytes recoverd\r\n")) << r.screen;
    EXPECT_EQ(with_prefix(events(r.screen), "Removing ").size(), 60u);
    for (int i = 0; i < 60; ++i) EXPECT_FALSE(tmp.exists("t/d" + std::to_string(i) + "/plot.plt"));
}

// A tree far deeper than the limit of open files: every level is swept.
TEST(Sweeper, WalksATreeDeeperThanItMayHaveFilesOpen) {
    testkit::TempDir tmp;
    fs::create_directory(tmp / "t");
    testkit::DeepTree tree(tmp / "t", 300, "level");
    for (int level = 0; level <= 300; ++level) tree.write(level, "plot.plt", "123");
    auto r = testkit::run_limited("Sweeper", {"t"}, tmp.path(), RLIMIT_NOFILE, 64);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_TRUE(r.screen.ends_with("\r903 Bytes recoverd\r\n"))
        << r.screen.substr(r.screen.size() - 60);
    const auto removed = with_prefix(events(r.screen), "Removing ");
    EXPECT_EQ(removed.size(), 301u);
    EXPECT_EQ(removed.count("t/" + tree.path(300) + "Plot.plt"), 1u);
    for (int level = 0; level <= 300; ++level)
        EXPECT_FALSE(tree.exists(level, "plot.plt")) << level;
}

// A directory that cannot be read gets its error line where the walk meets
// it; the walk sweeps the rest, and the run ends with 1 after the total.
TEST(Sweeper, ADirectoryThatCannotBeReadIsReportedAndPassed) {
    testkit::TempDir tmp;
    for (auto d : {"t/a", "t/locked/inner", "t/z"}) fs::create_directories(tmp / d);
    for (auto f : {"t/plot.plt", "t/a/plot.plt", "t/locked/plot.plt", "t/locked/inner/plot.plt",
                   "t/z/plot.plt"})
        tmp.write(f, "12");
    // The walk takes the subdirectories in listing order.
    std::string expected = banner + "\rRemoving t/Plot.plt\r\n";
    for (const auto& entry : fs::directory_iterator(tmp / "t")) {
        std::string name = entry.path().filename().string();
        if (!entry.is_directory()) continue;
        expected += name == "locked"
                        ? "\rError: the directory t/locked/ cannot be read (Permission denied).\r\n"
                        : "\rRemoving t/" + name + "/Plot.plt\r\n";
    }
    expected += "\r6 Bytes recoverd\r\n";
    testkit::hand_to_unprivileged_user(tmp.path());
    chmod((tmp / "t/locked").c_str(), 0);
    auto r = testkit::run_prepared("Sweeper", {"t"}, tmp.path(), {testkit::as_unprivileged_user});
    if (r.exit_code == 125) GTEST_SKIP() << "cannot run as an unprivileged user";
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.screen, expected);
    chmod((tmp / "t/locked").c_str(), 0755);
    EXPECT_TRUE(tmp.exists("t/locked/plot.plt"));
    EXPECT_TRUE(tmp.exists("t/locked/inner/plot.plt"));
    EXPECT_FALSE(tmp.exists("t/z/plot.plt"));
}

// Into a pipe or a file the status line is left out: only the removals and
// the total, each a whole line.
TEST(Sweeper, OffATerminalNoStatusLine) {
    testkit::TempDir tmp;
    fs::create_directories(tmp / "t/a/b");
    fs::create_directories(tmp / "t/c");
    tmp.write("t/a/b/PLOT.PLT", "1234");
    auto r = testkit::run("Sweeper", {"t"}, "", tmp.path());
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.screen, banner + "\rRemoving t/a/b/Plot.plt\r\n\r4 Bytes recoverd\r\n");
}

TEST(Sweeper, TotalCountsFilesBeyondTwoGigabytes) {
    testkit::TempDir tmp;
    fs::create_directories(tmp / "t/big");
    for (auto [name, size] :
         {std::pair{"t/plot.plt", 3ull << 30}, {"t/big/PLOT.plt", 2ull << 30}}) {
        tmp.write(name, "");
        ASSERT_EQ(truncate((tmp / name).c_str(), static_cast<off_t>(size)), 0);  // sparse
    }
    auto r = testkit::run("Sweeper", {"t/"}, "", tmp.path());
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_TRUE(r.screen.ends_with("\r5368709120 Bytes recoverd\r\n")) << r.screen;
}

TEST(Sweeper, UsageAndStartPaths) {
    testkit::TempDir tmp;
    tmp.write("plot.plt", "12345");
    std::string here = fs::canonical(tmp.path()).string() + "/";
    struct Case {
        std::vector<std::string> args;
        std::string screen;
        bool deleted;
    } cases[] = {
        {{"?", "more"},
         banner + "\r\nUsage:    sweeper [pathname]\r\n"
                  " pathname  - directory to start searching through\r\n"
                  "             the directory (and all subdirectories) are searched for\r\n"
                  "             ZOVE.PLT files and the files found are deleted\r\n",
         false},
        {{"missing"}, banner + "\r0 Bytes recoverd\r\n", false},
        {{""}, banner + "\rRemoving Plot.plt\r\n\r5 Bytes recoverd\r\n", true},
        {{}, banner + "\rRemoving " + here + "Plot.plt\r\n\r5 Bytes recoverd\r\n", true},
    };
    for (const Case& c : cases) {
        auto r = testkit::run("Sweeper", c.args, "", tmp.path());
        std::string what = c.args.empty() ? "no parameter" : "parameter '" + c.args[0] + "'";
        EXPECT_EQ(r.exit_code, 0) << what;
        EXPECT_EQ(r.screen, c.screen) << what;
        EXPECT_EQ(tmp.exists("plot.plt"), !c.deleted) << what;
        tmp.write("plot.plt", "12345");
    }
}

TEST(Sweeper, APlotFileThatCannotBeDeletedEndsTheRun) {
    testkit::TempDir tmp;
    fs::create_directories(tmp / "t/Plot.plt");
    auto r = testkit::run("Sweeper", {"t/"}, "", tmp.path());
    EXPECT_EQ(r.exit_code, 5);
    EXPECT_EQ(r.screen, banner +
                            "\rRemoving t/Plot.plt\r\n"
                            "Runtime error 5 at deleting t/Plot.plt.\r\n");
}

TEST(Sweeper, OnATerminalTheStatusLineIsRewrittenInPlace) {
    testkit::TempDir tmp;
    fs::create_directories(tmp / "t/a");
    tmp.write("t/a/plot.plt", "123");
    auto r = testkit::run_pty("Sweeper", {"t"}, {}, tmp.path());
    EXPECT_EQ(r.exit_code, 0);
    // Each status line and the total line clear the rest of their screen line.
    const std::regex erase("\x1b\\[[0-9]*[XK]");
    std::string marked = std::regex_replace(r.screen, erase, "#");
    EXPECT_EQ(marked, banner +
                          "\rSearching t/#\rSearching t/a/#"
                          "\rRemoving t/a/Plot.plt\r\n\r3 Bytes recoverd#\r\n")
        << r.screen;
}

}  // namespace
