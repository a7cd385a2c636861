// Shared helpers of the tests: scratch directories and deep trees, running a
// built program (or a library routine in a child) with scripted keyboard
// input or on a pseudo-terminal of any size, reading a terminal run back as
// the screen it draws, and a fixture for the screen model.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/platform/screen.h"

namespace testkit {

struct Run {
    int exit_code = -1;  // -1 when the program did not end by itself
    std::string screen;  // everything the program wrote to standard output
    // On a pseudo-terminal: for each change of its size, how much of screen
    // had come before it.
    std::vector<std::size_t> resized_at;
};

// The size of a pseudo-terminal.
struct TerminalSize {
    int columns = 80;
    int rows = 25;
};

// The full path of a built program (build/bin/NAME).
std::string program(const std::string& name);

// Runs program NAME with ARGS in directory CWD; KEYS is its whole standard
// input (a pipe, so not a terminal). A program still running after
// timeout_seconds is killed and reported with exit code -1. ENV holds extra
// "NAME=value" settings.
Run run(const std::string& name, const std::vector<std::string>& args, const std::string& keys,
        const std::string& cwd, int timeout_seconds = 20, const std::vector<std::string>& env = {});

// The settings (for ENV) under which a program reads directory listings that
// give no entry types, as those of some file systems do: each entry's type
// is unknown until the program asks for the entry's status.
std::vector<std::string> untyped_listings();

// Runs program NAME with ARGS in directory CWD, with no keyboard input, under
// the limit LIMIT of the resource RESOURCE (RLIMIT_NOFILE, RLIMIT_FSIZE, ...),
// which the program cannot raise.
Run run_limited(const std::string& name, const std::vector<std::string>& args,
                const std::string& cwd, int resource, unsigned long limit);

// Runs program NAME with ARGS in directory CWD, with no keyboard input, once
// each of PREPARE has run in the child; one that fails (returns false) ends
// the child with exit code 125.
using Preparation = std::function<bool()>;
Run run_prepared(const std::string& name, const std::vector<std::string>& args,
                 const std::string& cwd, const std::vector<Preparation>& prepare);

// Preparations: the child runs on one core only; the child runs as the
// unprivileged user (the uid and gid 65534) when the tests run as root, for
// whom no permission bit counts, and as the tests' user otherwise.
bool on_one_core();
bool as_unprivileged_user();
// Gives everything at path to the user as_unprivileged_user runs as.
void hand_to_unprivileged_user(const std::string& path);

// Runs body in a child process whose standard input is KEYS (a pipe) and
// whose screen output is captured: for library routines that read the
// keyboard or end the program. The child ends with exit code 0 when body
// returns.
Run run_in_child(const std::function<void()>& body, const std::string& keys,
                 int timeout_seconds = 20);

// One step of a conversation on a pseudo-terminal: wait until the screen
// shows EXPECT (looked for after the text that the step before matched; an
// empty EXPECT matches at once), then type KEYS.
struct Step {
    std::string expect;
    std::string keys;
    TerminalSize resize{0, 0};  // when set, the terminal takes this size before the keys
};

// Runs program NAME with ARGS in directory CWD on a pseudo-terminal of SIZE
// (standard input and output are the terminal), going through STEPS, then
// waits for the program to end. ENV holds extra "NAME=value" settings. Keys
// typed before the program has put the terminal into raw mode are echoed as
// a terminal does. The terminal writes LF as it comes (no CR is added), so
// the screen is the program's bytes. A program that is still running after
// timeout_seconds (or waits for a step's text that never comes for so long)
// is killed and reported with exit code -1.
Run run_pty(const std::string& name, const std::vector<std::string>& args,
            const std::vector<Step>& steps, const std::string& cwd,
            const std::vector<std::string>& env = {}, int timeout_seconds = 20,
            TerminalSize size = {});

// The same for library routines: body runs in a child process on the
// pseudo-terminal and the child ends with exit code 0 when body returns.
Run run_in_pty_child(const std::function<void()>& body, const std::vector<Step>& steps,
                     const std::vector<std::string>& env = {}, int timeout_seconds = 20);

// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    void write(const std::string& name, const std::string& bytes) const;
    std::string read(const std::string& name) const;  // empty when missing
    bool exists(const std::string& name) const;

private:
    std::string path_;
};

// A chain of directories below a directory, made through directory handles
// so that its whole path can be longer than the system takes in one name
// (PATH_MAX); removed with everything in it when the object goes.
class DeepTree {
public:
    // levels directories, each named name, below root.
    DeepTree(const std::string& root, int levels, const std::string& name);
    ~DeepTree();
    DeepTree(const DeepTree&) = delete;
    DeepTree& operator=(const DeepTree&) = delete;

    // The path from root to the directory of the given level (0: root
    // itself), ending in "/" (empty for level 0).
    std::string path(int level) const;
    void write(int level, const std::string& name, const std::string& bytes) const;
    std::string read(int level, const std::string& name) const;  // empty when missing
    bool exists(int level, const std::string& name) const;

private:
    std::vector<int> handles_;  // of root and each level
    std::string name_;
};

// What a terminal (80 x 25 unless told) shows after it was sent BYTES (the
// screen of a pseudo-terminal run): the text of each row (UTF-8), the cursor,
// and for each cell the background colour set by the last colour sequence
// before it was written or erased (0 to 7, -1 for the terminal's own). Knows
// the sequences the suite sends: cursor placement and moves, erasing, index,
// scroll region (one that does not fit the terminal is refused, as terminals
// do), colours, and modes, which it ignores. Text that reaches the right edge
// wraps to the next row, as on a terminal.
struct TerminalView {
    std::vector<std::string> rows;  // a row of cells for each row of the terminal
    int cursor_x = 1, cursor_y = 1;
    std::vector<std::vector<int>> background;
    bool colours_reset = true;  // the last colour sequence gave the terminal's own colours
};
TerminalView view_terminal(const std::string& bytes, TerminalSize size = {});

// A test of what the screen model holds: the model starts blank and whatever
// it sends to the terminal is collected in `sent` instead.
class ScreenFixture : public ::testing::Test {
protected:
    void SetUp() override {
        screen::capture(&sent, false);
        screen::reset();
    }
    void TearDown() override {
        screen::reset();
        screen::capture(nullptr, false);
    }

    // Row y of the screen between columns x1 and x2, as characters.
    static std::string row(int y, int x1 = 1, int x2 = screen::kColumns) {
        std::string s;
        for (int x = x1; x <= x2; ++x) s.push_back(static_cast<char>(screen::char_at(x, y)));
        return s;
    }

    std::string sent;
};

// Text with LF line ends turned into CR LF, for writing expected files.
std::string crlf(const std::string& text);

// The lines of text that end in CR LF, without their CR LF; text after the
// last CR LF is no line.
std::vector<std::string> split_lines(const std::string& text);

// A converter run: program NAME with the parameters "in", "out" and then
// ARGS, in a fresh directory that holds INPUT as in.dat; KEYS is its whole
// keyboard input.
struct Conversion {
    Run run;
    std::string output;  // out.dat; empty when it was not written
    bool output_exists = false;
};
Conversion convert(const std::string& name, const std::string& input,
                   const std::vector<std::string>& args = {}, const std::string& keys = "");

// For in-process tests of keyboard readers: the keys come next from the
// keyboard. Standard input is /dev/null from the first call on, so a test that
// reads more keys than it gave meets the end of the input instead of waiting.
void feed_keys(const std::string& keys);

// The contents of a file (empty when missing).
std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& bytes);

}  // namespace testkit
