// The text screen model: wrapping and scrolling inside a window, clearing,
// the screen copy, and what goes out off a terminal.
#include <gtest/gtest.h>

#include "common/platform/console.h"
#include "common/platform/screen.h"
#include "tests/kit/testkit.h"

namespace {

class ScreenTest : public testkit::ScreenFixture {
protected:
    // Fills the whole screen with one character, so that cells a window must
    // not touch can be seen.
    static void fill(char c) {
        for (int y = 1; y <= screen::kRows; ++y) {
            screen::go_to(1, y);
            con::write(
                std::string(y == screen::kRows ? screen::kColumns - 1 : screen::kColumns, c));
        }
    }
};

TEST_F(ScreenTest, TextWrapsAtTheWindowEdgeAndScrollsOnlyTheWindow) {
    fill('.');
    screen::window(11, 5, 20, 7);  // 10 columns, 3 rows
    screen::text_attr(0x1E);
    screen::clear();
    con::write("0123456789abcdefghijABCDEFGHIJ");  // three full rows: the last wraps and scrolls
    con::write("xy");

    EXPECT_EQ(row(5, 11, 20), "abcdefghij");
    EXPECT_EQ(row(6, 11, 20), "ABCDEFGHIJ");
    EXPECT_EQ(row(7, 11, 20), "xy        ");
    EXPECT_EQ(screen::attr_at(15, 7), 0x1E);  // the new row takes the current colours
    EXPECT_EQ(screen::where_x(), 3);
    EXPECT_EQ(screen::where_y(), 3);
    // Nothing outside the window moved.
    EXPECT_EQ(row(4), std::string(80, '.'));
    EXPECT_EQ(row(5, 1, 10), std::string(10, '.'));
    EXPECT_EQ(row(5, 21, 80), std::string(60, '.'));
    EXPECT_EQ(row(8), std::string(80, '.'));
    EXPECT_EQ(screen::attr_at(10, 6), screen::kNormalAttr);

    // CR goes to the window's first column, LF one row down.
    con::write("\rZ\n");  // LF on the last row scrolls again
    EXPECT_EQ(row(5, 11, 20), "ABCDEFGHIJ");
    EXPECT_EQ(row(6, 11, 20), "Zy        ");
    EXPECT_EQ(row(7, 11, 20), "          ");
    EXPECT_EQ(screen::where_x(), 2);
}

TEST_F(ScreenTest, ClearToEndOfLineStopsAtTheWindowEdge) {
    fill('.');
    screen::window(1, 3, 40, 10);
    screen::go_to(30, 2);
    screen::text_background(4);
    screen::clear_eol();
    EXPECT_EQ(row(4, 1, 29), std::string(29, '.'));
    EXPECT_EQ(row(4, 30, 40), std::string(11, ' '));
    EXPECT_EQ(screen::attr_at(40, 4), 0x47);
    EXPECT_EQ(row(4, 41, 80), std::string(40, '.'));
    EXPECT_EQ(screen::where_x(), 30);
    EXPECT_EQ(screen::where_y(), 2);
}

TEST_F(ScreenTest, CursorPlacementOutsideTheWindowIsIgnored) {
    screen::window(5, 5, 14, 9);
    screen::go_to(3, 2);
    screen::go_to(11, 1);
    screen::go_to(1, 6);
    EXPECT_EQ(screen::where_x(), 3);
    EXPECT_EQ(screen::where_y(), 2);
    screen::window(10, 1, 5, 25);  // crossed corners: the window stays
    EXPECT_EQ(screen::window_width(), 10);
    EXPECT_EQ(screen::window_height(), 5);
}

TEST_F(ScreenTest, ColoursCombineIntoTheAttribute) {
    screen::text_color(14);
    screen::text_background(1);
    EXPECT_EQ(screen::attr(), 0x1E);
    screen::text_color(128 + 4);  // blinking red
    EXPECT_EQ(screen::attr(), 0x94);
    screen::text_background(15);  // only 0 to 7 are backgrounds
    EXPECT_EQ(screen::attr(), 0xF4);
}

TEST_F(ScreenTest, RestoreBringsBackCellsWindowAndCursor) {
    fill('x');
    screen::window(3, 4, 60, 20);
    screen::text_attr(0x2F);
    screen::go_to(7, 9);
    con::write("saved");
    std::uint8_t before[screen::kRows][screen::kColumns][2];
    for (int y = 1; y <= screen::kRows; ++y)
        for (int x = 1; x <= screen::kColumns; ++x) {
            before[y - 1][x - 1][0] = screen::char_at(x, y);
            before[y - 1][x - 1][1] = screen::attr_at(x, y);
        }
    screen::Copy copy;
    screen::save(copy);

    screen::window(1, 1, 80, 25);
    screen::text_attr(0x70);
    screen::clear();
    screen::window(20, 10, 30, 12);
    screen::clear();
    con::write("a smaller window, written over and over");
    screen::restore(copy);

    for (int y = 1; y <= screen::kRows; ++y)
        for (int x = 1; x <= screen::kColumns; ++x) {
            ASSERT_EQ(screen::char_at(x, y), before[y - 1][x - 1][0]) << x << "," << y;
            ASSERT_EQ(screen::attr_at(x, y), before[y - 1][x - 1][1]) << x << "," << y;
        }
    EXPECT_EQ(screen::where_x(), 12);
    EXPECT_EQ(screen::where_y(), 9);
    EXPECT_EQ(screen::window_width(), 58);
    EXPECT_EQ(screen::window_height(), 17);
    EXPECT_EQ(screen::attr(), 0x70);  // the colours are not part of the copy
}

TEST_F(ScreenTest, OffATerminalOnlyCharactersCarriageReturnsAndLineFeedsGoOut) {
    con::clear_screen();
    screen::window(5, 5, 9, 6);
    screen::text_attr(0x1F);
    con::write("abcdefg\r\n");  // wraps and scrolls in the window
    screen::go_to(2, 1);
    screen::clear_eol();
    screen::hide_cursor(true);
    con::write("\x18\b-");
    screen::hide_cursor(false);
    con::flush();
    EXPECT_EQ(sent, "abcdefg\r\n\xe2\x86\x91-");
}

// The terminal, fed what was drawn, shows the model's characters and cursor.
void expect_terminal_shows_model(const std::string& drawn) {
    testkit::TerminalView view = testkit::view_terminal(drawn);
    for (int y = 1; y <= screen::kRows; ++y) {
        std::string row;
        for (int x = 1; x <= screen::kColumns; ++x) row += con::glyph(screen::char_at(x, y));
        ASSERT_EQ(view.rows[y - 1], row) << "row " << y;
    }
    EXPECT_EQ(view.cursor_x, screen::where_x());  // the window is the whole screen here
    EXPECT_EQ(view.cursor_y, screen::where_y());
}

TEST_F(ScreenTest, TheTerminalShowsWhatTheModelHolds) {
    screen::capture(&sent, true);
    // Plain output, before the whole screen was cleared: more rows than the
    // screen has, a line that wraps, an edit moving back over it.
    for (int i = 1; i <= 30; ++i) con::line("line " + std::to_string(i));
    con::write(std::string(100, 'w'));
    screen::go_to(75, 24);
    con::write("back\bX");
    screen::clear_eol();
    con::flush();
    {
        SCOPED_TRACE("stream");
        expect_terminal_shows_model(sent);
    }

    // A form: framing lines, a work window that scrolls, a narrow window
    // that scrolls, clearing to the end of a line.
    con::clear_screen();
    screen::text_attr(0x70);
    con::write(std::string(30, ' ') + "Title\xc4\xc4");
    screen::go_to(1, 25);
    con::write(std::string(79, '='));
    screen::text_attr(0x1F);
    screen::window(1, 3, 80, 24);
    for (int i = 1; i <= 40; ++i) con::line("work row " + std::to_string(i));
    screen::window(50, 5, 70, 9);
    screen::clear();
    for (int i = 1; i <= 12; ++i)
        con::write("narrow " + std::to_string(i) + " runs on past the edge ");
    screen::go_to(3, 2);
    screen::clear_eol();
    screen::window(1, 1, 80, 25);
    screen::go_to(5, 2);
    con::write("\x18\x19");
    con::flush();
    {
        SCOPED_TRACE("form");
        expect_terminal_shows_model(sent);
    }
}

TEST_F(ScreenTest, OnATerminalTheWholeScreenIsDrawnAtTheTopLeft) {
    screen::capture(&sent, true);
    con::clear_screen();
    screen::go_to(10, 3);
    screen::text_attr(0x1F);
    con::write("\xc4");
    con::flush();
    EXPECT_EQ(sent, "\x1b[0m\x1b[H\x1b[2J\x1b[3;10H\x1b[0;97;44m\xe2\x94\x80");
}

}  // namespace
