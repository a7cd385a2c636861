// The 80 x 25 screen on terminals of other sizes, read back with the terminal
// viewer: a help longer than the terminal, and a full-screen form through
// changes of size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testkit.h"

namespace {

using testkit::TerminalView;

// The rows of a view from first (from 0) on.
std::vector<std::string> rows_from(const TerminalView& view, int first) {
    return {view.rows.begin() + first, view.rows.end()};
}

// Cells as the terminal shows them: UTF-8 glyphs count as one.
int cells(const std::string& row) {
    int n = 0;
    for (unsigned char c : row) n += (c & 0xC0) != 0x80;
    return n;
}

// Col2Xy's help runs past the bottom of the screen. On 24 rows the terminal
// shows the 24 lowest rows of what 25 rows show: at the key wait, and at the
// end.
TEST(TerminalSizes, HelpLongerThanTheTerminalScrollsLikeAConsole) {
    std::vector<std::vector<TerminalView>> views;  // for 25 rows, then 24
    for (int rows : {25, 24}) {
        testkit::TempDir dir;
        auto run = testkit::run_pty("Col2Xy", {}, {{"Hit any key to continue...", "x"}}, dir.path(),
                                    {}, 20, {80, rows});
        EXPECT_EQ(run.exit_code, 1) << rows;
        std::size_t wait = run.screen.find("Hit any key to continue...");
        ASSERT_NE(wait, std::string::npos);
        // Everything sent before the key came: the wait flushes the screen
        // with the cursor on the prompt's row.
        std::size_t shown = run.screen.find("the x and y coordinates", wait);
        ASSERT_NE(shown, std::string::npos);
        views.push_back({testkit::view_terminal(run.screen.substr(0, shown), {80, rows}),
                         testkit::view_terminal(run.screen, {80, rows})});
    }
    for (int moment : {0, 1}) {
        const TerminalView& full = views[0][static_cast<std::size_t>(moment)];
        const TerminalView& short_view = views[1][static_cast<std::size_t>(moment)];
        EXPECT_EQ(short_view.rows, rows_from(full, 1)) << (moment ? "at the end" : "at the wait");
        EXPECT_EQ(short_view.cursor_y, full.cursor_y - 1);
    }
    const TerminalView& at_wait = views[1][0];
    EXPECT_EQ(at_wait.rows[23].substr(0, 26), "Hit any key to continue...");
    EXPECT_EQ(at_wait.cursor_x, 1);
    EXPECT_EQ(at_wait.rows[22].substr(0, 24), "as: \"3 5  4 2  1 6\", the");
}

// Put_Label's form on 60 x 20: rows 1 to 20, a label's text cut at column 60. Grown to
// 80 x 24 and then to 80 x 25, the form is drawn again whole, its key line
// back on row 25.
TEST(TerminalSizes, FormIsCutOnASmallTerminalAndDrawnAgainOnEveryResize) {
    testkit::TempDir dir;
    dir.write("in.dat",
              testkit::crlf("-4\n1\n1\n1\n" + std::string(40, 'w') + "\n1\n3\n1 2\n3 4\n5 6\n"));
    // Each redraw ends by putting the cursor back after the "!" typed over the
    // text's first character, at column 32 of row 7; typing moves it there
    // without a placement.
    const std::string cursor_back = "\x1b[7;32H";
    std::vector<testkit::Step> steps{
        {"Text", "\x1b[B\x1b[B"},  // Down, Down: to the first text
        {"\x1b[7;31H", "!"},      {"!", ""}, {"", "", {80, 24}}, {cursor_back, "", {80, 25}},
        {cursor_back, "\x18"},
    };
    auto run = testkit::run_pty("Put_Label", {"in", "out"}, steps, dir.path(), {}, 20, {60, 20});
    EXPECT_EQ(run.exit_code, 0) << run.screen;
    ASSERT_EQ(run.resized_at.size(), 2u);
    const std::string& s = run.screen;
    std::string text(40, 'w');
    text[0] = '!';

    // 60 x 20: nothing wraps, nothing runs past the form's rows.
    auto small = testkit::view_terminal(s.substr(0, run.resized_at[0]), {60, 20});
    EXPECT_EQ(small.rows[0], std::string(35, ' ') + "Put Label" + std::string(16, ' '));
    EXPECT_EQ(small.rows[4].substr(0, 34), " X Position    Y Position     Text");
    EXPECT_EQ(small.rows[6], "    1.000000      1.000000    " + text.substr(0, 30));
    EXPECT_EQ(small.rows[7], std::string(60, ' '));
    for (const std::string& row : small.rows) EXPECT_EQ(cells(row), 60);
    EXPECT_EQ(small.cursor_y, 7);

    // 80 x 24: the redraw alone shows the form's rows 1 to 24, the text whole.
    auto middle = testkit::view_terminal(
        s.substr(run.resized_at[0], run.resized_at[1] - run.resized_at[0]), {80, 24});
    EXPECT_EQ(middle.rows[0].substr(0, 44), std::string(35, ' ') + "Put Label");
    EXPECT_EQ(middle.rows[6], "    1.000000      1.000000    " + text + std::string(10, ' '));
    EXPECT_EQ(middle.cursor_x, 32);
    EXPECT_EQ(middle.cursor_y, 7);
    EXPECT_EQ(middle.background[0][0], 7);   // title in black on light grey
    EXPECT_EQ(middle.background[6][10], 4);  // the form in blue

    // 80 x 25: the key line is back.
    auto full = testkit::view_terminal(
        s.substr(run.resized_at[1], s.rfind("\x1b[0m\x1b[H\x1b[2J") - run.resized_at[1]), {80, 25});
    EXPECT_EQ(full.rows[24], std::string(7, ' ') +
                                 "\xe2\x86\x93 Next field   \xe2\x86\x91 Previous Field   "
                                 "\xe2\x86\x92\xe2\x86\x90 Cursor Control   Ctrl-X Exit" +
                                 std::string(8, ' '));
    EXPECT_EQ(full.rows[6], middle.rows[6]);
    EXPECT_EQ(full.cursor_y, 7);
    EXPECT_NE(dir.read("out.dat").find(text + "\r\n"), std::string::npos);
}

}  // namespace
