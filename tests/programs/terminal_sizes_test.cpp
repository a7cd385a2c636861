// The 80 x 25 screen on terminals of other sizes, read back with the terminal
// viewer: a help longer than the terminal, and a full-screen form through
// changes of size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/kit/testkit.h"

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

// The key line of Put_Label's form, as 80 columns show it.
const std::string key_line = std::string(7, ' ') +
                             "\xe2\x86\x93 Next field   \xe2\x86\x91 Previous Field   "
                             "\xe2\x86\x92\xe2\x86\x90 Cursor Control   Ctrl-X Exit" +
                             std::string(8, ' ');

// The first n cells of a row.
std::string first_cells(const std::string& row, int n) {
    std::size_t end = 0;
    for (int seen = 0; end < row.size(); ++end) {
        if ((static_cast<unsigned char>(row[end]) & 0xC0) != 0x80 && seen++ == n) break;
    }
    return row.substr(0, end);
}

// Put_Label's form on 60 x 20: without its empty rows 2 to 4, 23 and 24, a
// label's text cut at column 60. Grown to 80 x 24 (without row 24) and then to
// 80 x 25, the form is drawn again whole, its key line on the last row.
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
        {"\x1b[4;31H", "!"},      {"!", ""}, {"", "", {80, 24}}, {cursor_back, "", {80, 25}},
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
    EXPECT_EQ(small.rows[1].substr(0, 34), " X Position    Y Position     Text");
    EXPECT_EQ(small.rows[3], "    1.000000      1.000000    " + text.substr(0, 30));
    EXPECT_EQ(small.rows[4], std::string(60, ' '));
    EXPECT_EQ(small.rows[19], first_cells(key_line, 60));
    for (const std::string& row : small.rows) EXPECT_EQ(cells(row), 60);
    EXPECT_EQ(small.cursor_y, 4);

    // 80 x 24: the redraw alone shows the form's rows 1 to 23 and 25, the text
    // whole.
    auto middle = testkit::view_terminal(
        s.substr(run.resized_at[0], run.resized_at[1] - run.resized_at[0]), {80, 24});
    EXPECT_EQ(middle.rows[0].substr(0, 44), std::string(35, ' ') + "Put Label");
    EXPECT_EQ(middle.rows[6], "    1.000000      1.000000    " + text + std::string(10, ' '));
    EXPECT_EQ(middle.cursor_x, 32);
    EXPECT_EQ(middle.cursor_y, 7);
    EXPECT_EQ(middle.background[0][0], 7);   // title in black on light grey
    EXPECT_EQ(middle.background[6][10], 4);  // the form in blue
    EXPECT_EQ(middle.rows[23], key_line);

    // 80 x 25: the key line is back.
    auto full = testkit::view_terminal(
        s.substr(run.resized_at[1], s.rfind("\x1b[0m\x1b[H\x1b[2J") - run.resized_at[1]), {80, 25});
    EXPECT_EQ(full.rows[24], key_line);
    EXPECT_EQ(full.rows[6], middle.rows[6]);
    EXPECT_EQ(full.cursor_y, 7);
    EXPECT_NE(dir.read("out.dat").find(text + "\r\n"), std::string::npos);
}

// Sixteen labels on the form at 80 x 24 and at 60 x 20: the title, the
// heading, the rule, every label row and the key line are in view, and the
// cursor stands on the field being edited, here the last text (Up from the
// first field), its text typed over.
TEST(TerminalSizes, TheWholeFormIsInViewOnTerminalsOfFewerRows) {
    std::string labels = "-4\n16\n";
    for (int i = 1; i <= 16; ++i)
        labels += std::to_string(i) + "\n1\nlabel " +
                  std::string(1, static_cast<char>('a' + i - 1)) + "\n";
    for (testkit::TerminalSize size :
         {testkit::TerminalSize{80, 24}, testkit::TerminalSize{60, 20}}) {
        SCOPED_TRACE(size.rows);
        testkit::TempDir dir;
        dir.write("in.dat", testkit::crlf(labels + "1\n3\n1 2\n3 4\n5 6\n"));
        // Up, then "Z" over the first character of the last label's text.
        std::vector<testkit::Step> steps{{"label p", "\x1b[A"}, {"", "Z"}, {"Z", "\x18"}};
        auto run = testkit::run_pty("Put_Label", {"in", "out"}, steps, dir.path(), {}, 20, size);
        EXPECT_EQ(run.exit_code, 0);
        EXPECT_NE(dir.read("out.dat").find("Zabel p\r\n"), std::string::npos);
        // The form as it stood before Ctrl-X cleared the screen.
        auto view = testkit::view_terminal(
            run.screen.substr(0, run.screen.rfind("\x1b[0m\x1b[H\x1b[2J")), size);
        const auto& rows = view.rows;
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(size.rows));
        const int width = size.columns;
        EXPECT_EQ(first_cells(rows[0], 44), std::string(35, ' ') + "Put Label");
        const int heading = size.rows == 24 ? 4 : 1;  // rows 2 to 4 given up only when needed
        EXPECT_EQ(rows[heading].substr(0, 34), " X Position    Y Position     Text");
        EXPECT_EQ(first_cells(rows[heading + 1], 2), "\xe2\x94\x80\xe2\x94\x80");
        for (int i = 1; i <= 16; ++i) {
            std::string x = std::to_string(i) + ".000000";
            std::string text =
                i == 16 ? "Zabel p" : "label " + std::string(1, static_cast<char>('a' + i - 1));
            EXPECT_EQ(rows[heading + 1 + i].substr(0, 37),
                      std::string(12 - x.size(), ' ') + x + "      1.000000    " + text)
                << i;
        }
        EXPECT_EQ(rows[size.rows - 1], first_cells(key_line, width));
        EXPECT_EQ(view.cursor_y, heading + 1 + 16 + 1);
        EXPECT_EQ(view.cursor_x, 32);
    }
}

}  // namespace
