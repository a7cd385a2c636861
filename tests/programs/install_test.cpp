// The installation files as functions of the answers, byte for byte, and
// steps of the dialogue called in-process.
#include "install/install_files.h"

#include <gtest/gtest.h>

#include "install/dialogue_steps.h"
#include "install/plot_rules.h"
#include "tests/kit/testkit.h"

namespace {

using testkit::crlf;

// VGA 14 on 1, an Epson on Lpt1 for screen dumps, a LaserJet on Lpt2 for
// high-resolution plots, no disk paging, plot questions skipped.
Settings worked_example() {
    Settings s;
    s.screen_type = 4;
    s.foreground_color = 14;
    s.background_color = 1;
    s.screen_dump_printer = 1;
    s.screen_dump_port = 3;
    s.hires_printer = 3;
    s.hires_port = 4;
    s.disk_buffer = 'N';
    // None of the lines above sets pixel counts, density, text sizes or font names, so the
    // expected 2400, 2100, 300 and GAR12RB0.USP come from this call or from the initial values of
    // Settings.
    take_defaults(s);
    return s;
}

// The numeric answers come out as words: screen type 4 is vga, printer 1 epson, port 3 lpt1,
// printer 3 laserjet and port 4 lpt2. The closing N is disk_buffer.
TEST(InstallFiles, EnvironOfTheWorkedExample) {
    EXPECT_EQ(file_bytes(environ_lines(worked_example())),
              crlf("vga\nepson\nlpt1\n14\n1\nlaserjet\nlpt2\n2400\n2100\n300\n1\n2\n1\n1\n"
                   "n\ny\nn\n1\nh\ny\nY\nGAR12RB0.USP\nGAR12RB0.USP\nN\n"));
}

TEST(InstallFiles, SpecialCommandsNamesAndTypedCharacters) {
    // Starting from the worked example keeps the answers not changed below, such as 2100 and 300,
    // at their known values, so a difference points to a changed field.
    Settings s = worked_example();
    s.screen_type = 3;
    s.foreground_color = 1;
    s.background_color = 0;
    s.screen_dump_printer = 2;
    s.screen_dump_port = 6;
    // With port 6 the command text takes the line where the port name stood, with its spaces and
    // letter case kept.
    s.screen_dump_special_command = "Special COPY ZOVE.PLT LPT1";
    s.hires_printer = 5;
    s.hires_port = 6;
    s.hires_special_command = "Special lpr -P wide ZOVE.PLT";
    // A negative count is written as it stands, neither clamped nor replaced by a default.
    s.horizontal_pixels = -5;
    s.perspective_text_high = 'Y';
    s.orientation = 'V';
    s.special_font = 'n';
    // An empty font name still takes a line of its own. The two blank lines before the final C
    // keep the later answer at its position.
    s.font_file_name1.clear();
    s.font_file_name2.clear();
    s.disk_buffer = 'C';
    EXPECT_EQ(file_bytes(environ_lines(s)),
              crlf("hercules\nprowriter\nSpecial COPY ZOVE.PLT LPT1\n1\n0\nepson24\n"
                   "Special lpr -P wide ZOVE.PLT\n-5\n2100\n300\n1\n2\n1\n1\n"
                   "n\nY\nn\n1\nV\ny\nn\n\n\nC\n"));
}

TEST(InstallFiles, BatchFilesNameTheGraphicsDirectory) {
    Settings s;
    // The directory carries its closing slash, because the header name is appended to it directly.
    s.path_name = "/opt/zove/";
    EXPECT_EQ(file_bytes(plot_bat_lines(s)),
              crlf("Echo off\nshift\nplotter %0 %1 %2 %3 %4 %5 %6 %7 %8 %9\nprintout\n"));
    EXPECT_EQ(file_bytes(two_d_bat_lines(s)), crlf("fmtpick /opt/zove/Std_2d.hdr\n"));
    EXPECT_EQ(file_bytes(three_d_bat_lines(s)), crlf("fmtpick /opt/zove/Std_3d.hdr\n"));
    EXPECT_EQ(file_bytes(scatter_bat_lines(s)), crlf("fmtpick /opt/zove/Std_scat.hdr\n"));
    Settings root;
    // For the root directory that one slash is the whole path, and the result must be /Std_2d.hdr
    // with a single slash.
    root.path_name.assign(1, '/');
    EXPECT_EQ(file_bytes(two_d_bat_lines(root)), crlf("fmtpick /Std_2d.hdr\n"));
    // A long directory is kept whole.
    s.path_name = "/" + std::string(200, 'd') + "/";
    EXPECT_EQ(file_bytes(scatter_bat_lines(s)), crlf("fmtpick " + s.path_name + "Std_scat.hdr\n"));
}

TEST(InstallRules, RecommendationsByDensityAndFont) {
    struct Case {
        int density;
        char font;
        int line_width, character_size, header_size;
    };
    // The pairs fix the steps: line width goes from 1 to 2 between 250 and 251, while the sizes
    // already rise between 100 and 120. A special font, in either letter case, sets both sizes to
    // 1 but leaves the line width to the density, so 300 with y gives 2, 1, 1.
    const Case cases[] = {
        {75, 'n', 1, 1, 1},  {100, 'N', 1, 1, 1}, {120, 'n', 1, 2, 3}, {250, 'n', 1, 2, 3},
        {251, 'n', 2, 3, 4}, {300, 'n', 2, 3, 4}, {300, 'y', 2, 1, 1}, {150, 'Y', 1, 1, 1},
    };
    for (const Case& c : cases) {
        Settings s;
        s.density = static_cast<std::int16_t>(c.density);
        s.special_font = c.font;
        EXPECT_EQ(recommended_line_width(s), c.line_width) << c.density << c.font;
        EXPECT_EQ(recommended_character_size(s), c.character_size) << c.density << c.font;
        EXPECT_EQ(recommended_header_size(s), c.header_size) << c.density << c.font;
    }
}

// The question is whether to skip the plot questions: the dialogue goes on to
// them only on an answer of no. The answer's first character is kept.
class InstallDialogue : public testkit::ScreenFixture {};

TEST_F(InstallDialogue, OnlyANoToTheSkipQuestionAsksThePlotQuestions) {
    struct Case {
        const char* answer;
        bool asks;
        char kept;
    };
    // Nothing is trimmed: " n" keeps the space and so does not count as a no, and a bare Enter
    // keeps '\0'.
    const Case cases[] = {
        {"y\n", false, 'y'}, {"Yes\n", false, 'Y'}, {"n\n", true, 'n'},
        {"No\n", true, 'N'}, {"\n", false, '\0'},   {" n\n", false, ' '},
    };
    for (const Case& c : cases) {
        // The keys must be waiting before the question is asked, since the call below reads them.
        testkit::feed_keys(c.answer);
        Settings s;
        EXPECT_EQ(wants_plot_questions(s), c.asks) << c.answer;
        EXPECT_EQ(s.skip, c.kept) << c.answer;
    }
}

}  // namespace
