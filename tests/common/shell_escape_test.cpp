// The shell escape on a pseudo-terminal: a loop that offers it on every pass,
// interrupted by keys typed while it runs.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <sys/stat.h>

#include "common/platform/console.h"
#include "common/shell_escape.h"
#include "tests/kit/testkit.h"

namespace {

using testkit::Step;

// Offers the escape for half a second, on every pass, then says "done".
void busy_loop() {
    con::line("running");
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (std::chrono::steady_clock::now() < end) dos_shell_option();
    con::line("done");
}

const std::string menu =
    "\r\n\r\nEnter option: D = Exit to DOS shell\r\n"
    "              H = Halt\r\n"
    "              C = Continue\r\n";

int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST(ShellEscape, NoKeyWritesNothing) {
    auto run = testkit::run_in_pty_child(busy_loop, {});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.screen, "running\r\ndone\r\n");
}

TEST(ShellEscape, HaltAndContinue) {
    struct Case {
        const char* keys;
        int exit_code;
        bool continued;
    };
    const Case cases[] = {
        {"h", 1, false},
        {"H", 1, false},
        {"c", 0, true},
        // Keys other than C, D and H are passed over, extended keys whole:
        // Up is 0 and the scan code 72, an 'H' that must not halt.
        {"x", -1, false},
        {"x7\x1b[Ah", 1, false},
        {"xq\x1b[AC", 0, true},
    };
    for (const auto& c : cases) {
        std::vector<Step> steps{{"running\r\n", c.keys}};
        auto run = testkit::run_in_pty_child(busy_loop, steps, {}, 2);
        SCOPED_TRACE(c.keys);
        EXPECT_EQ(run.exit_code, c.exit_code);
        EXPECT_EQ(count(run.screen, menu), 1) << run.screen;
        EXPECT_EQ(run.screen.ends_with(menu + "Continuing program execution...\r\ndone\r\n"),
                  c.continued)
            << run.screen;
    }
}

// A stand-in for the user's shell: shows its arguments and the terminal's
// mode, takes its time, and leaves.
const char* const stand_in_shell =
    "#!/bin/sh\n"
    "echo \"shell with $# arguments\"\n"
    "stty -a | tr ' ;' '\\n\\n' | grep -x -e icanon -e -icanon -e echo -e -echo | tr '\\n' ' '\n"
    "echo\n"
    "sleep 0.2\n"
    "echo 'shell ends'\n";

TEST(ShellEscape, ShellRunsOnTheNormalTerminalAndTheProgramGoesOn) {
    testkit::TempDir dir;
    dir.write("shell", stand_in_shell);
    chmod((dir / "shell").c_str(), 0755);
    const std::string after_shell = "shell ends\nContinuing program execution...\r\n";
    // After the shell the terminal is back in raw mode: a lone h is seen.
    std::vector<Step> steps{{"running\r\n", "d"}, {after_shell, "h"}};
    auto run = testkit::run_in_pty_child(busy_loop, steps, {"SHELL=" + (dir / "shell")}, 5);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.screen.find(menu +
                              "Executing DOS shell; use EXIT to return to program.\r\n"
                              "shell with 0 arguments\nicanon echo \n" +
                              after_shell),
              std::string("running\r\n").size())
        << run.screen;
    EXPECT_EQ(count(run.screen, menu), 2) << run.screen;
}

TEST(ShellEscape, UnsetShellIsTheSystemShell) {
    std::vector<Step> steps{{"running\r\n", "d"},
                            {"use EXIT to return to program.\r\n", "echo $((6 * 7))\nexit\n"}};
    auto run = testkit::run_in_pty_child(busy_loop, steps, {"SHELL="}, 5);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_NE(run.screen.find("42"), std::string::npos) << run.screen;
    EXPECT_TRUE(run.screen.ends_with("Continuing program execution...\r\ndone\r\n"));
}

TEST(ShellEscape, StartErrors) {
    testkit::TempDir dir;
    dir.write("garbage", "\x7f\x01\x02 not a program\n");
    chmod((dir / "garbage").c_str(), 0755);
    dir.write("not-executable", stand_in_shell);
    chmod((dir / "not-executable").c_str(), 0644);
    struct Case {
        std::string shell;
        const char* message;
    };
    const Case cases[] = {
        {dir / "missing", "Command.com not found.\r\n"},
        {dir / "garbage", "Invalid format.\r\n"},
        {dir / "not-executable", ""},  // no text of its own: the next line follows
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shell);
        std::vector<Step> steps{{"running\r\n", "D"}};
        auto run = testkit::run_in_pty_child(busy_loop, steps, {"SHELL=" + c.shell}, 5);
        EXPECT_EQ(run.exit_code, 0);
        EXPECT_TRUE(run.screen.ends_with(menu +
                                         "Executing DOS shell; use EXIT to return to program.\r\n"
                                         "Error in executing DOS shell: " +
                                         c.message + "Continuing program execution...\r\ndone\r\n"))
            << run.screen;
    }
}

TEST(ShellEscape, KeysOffATerminalNeverInterrupt) {
    auto run = testkit::run_in_child(busy_loop, "hdc");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.screen, "running\r\ndone\r\n");
}

}  // namespace
