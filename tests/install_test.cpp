// The installation files as functions of the answers, byte for byte.
#include "install_files.h"

#include <gtest/gtest.h>

#include "plot_rules.h"
#include "testkit.h"

namespace {

using testkit::crlf;

// VGA 14 on 1, an Epson on Lpt1 for screen dumps, a LaserJet on Lpt2 for
// high-resolution plots, no disk paging, plot questions skipped.
Settings worked_example() {
    Settings s;
    s.SCREEN_TYPE = 4;
    s.FOREGROUND_COLOR = 14;
    s.BACKGROUND_COLOR = 1;
    s.SCREEN_DUMP_PRINTER = 1;
    s.SCREEN_DUMP_PORT = 3;
    s.HIRES_PRINTER = 3;
    s.HIRES_PORT = 4;
    s.DISK_BUFFER = 'N';
    // The answers above do not give every line of the file: 2400, 2100 and 300, for example, come
    // from the initial values of Settings or from this call.
    TAKE_DEFAULTS(s);
    return s;
}

// The numbers chosen become names in the file: screen 4 is vga, printer 1 epson, port 3 lpt1, plot
// printer 3 laserjet and port 4 lpt2. The colours are written as numbers.
TEST(InstallFiles, EnvironOfTheWorkedExample) {
    EXPECT_EQ(file_bytes(ENVIRON_LINES(worked_example())),
              crlf("vga\nepson\nlpt1\n14\n1\nlaserjet\nlpt2\n2400\n2100\n300\n1\n2\n1\n1\n"
                   "n\ny\nn\n1\nh\ny\nY\nGAR12RB0.USP\nGAR12RB0.USP\nN\n"));
}

TEST(InstallFiles, SpecialCommandsNamesAndTypedCharacters) {
    // Starts from the finished example and overwrites fields after the defaults were taken, so
    // these values are the ones written.
    Settings s = worked_example();
    s.SCREEN_TYPE = 3;
    s.FOREGROUND_COLOR = 1;
    s.BACKGROUND_COLOR = 0;
    s.SCREEN_DUMP_PRINTER = 2;
    // With port 6 the special command stands on the line where a port name would be; the same
    // holds for the plot printer below.
    s.SCREEN_DUMP_PORT = 6;
    s.SCREEN_DUMP_SPECIAL_COMMAND = "Special COPY ZOVE.PLT LPT1";
    s.HIRES_PRINTER = 5;
    s.HIRES_PORT = 6;
    s.HIRES_SPECIAL_COMMAND = "Special lpr -P wide ZOVE.PLT";
    // Written as it is: the file builder does not correct or refuse a negative number.
    s.HORIZONTAL_PIXELS = -5;
    // Letters keep the case they were typed in, here Y where the worked example has y.
    s.PERSPECTIVE_TEXT_HIGH = 'Y';
    s.ORIENTATION = 'V';
    s.SPECIAL_FONT = 'n';
    // An empty name still takes a line, so the lines after it keep their positions.
    s.FONT_FILE_NAME1.clear();
    s.FONT_FILE_NAME2.clear();
    s.DISK_BUFFER = 'C';
    EXPECT_EQ(file_bytes(ENVIRON_LINES(s)),
              crlf("hercules\nprowriter\nSpecial COPY ZOVE.PLT LPT1\n1\n0\nepson24\n"
                   "Special lpr -P wide ZOVE.PLT\n-5\n2100\n300\n1\n2\n1\n1\n"
                   "n\nY\nn\n1\nV\ny\nn\n\n\nC\n"));
}

TEST(InstallFiles, BatchFilesNameTheGraphicsDirectory) {
    Settings s;
    // The name ends in a slash, and the builders append the file name directly to it.
    s.PATH_NAME = "/opt/zove/";
    EXPECT_EQ(file_bytes(PLOT_BAT_LINES(s)),
              crlf("Echo off\nshift\nplotter %0 %1 %2 %3 %4 %5 %6 %7 %8 %9\nprintout\n"));
    EXPECT_EQ(file_bytes(TWO_D_BAT_LINES(s)), crlf("fmtpick /opt/zove/Std_2d.hdr\n"));
    EXPECT_EQ(file_bytes(THREE_D_BAT_LINES(s)), crlf("fmtpick /opt/zove/Std_3d.hdr\n"));
    EXPECT_EQ(file_bytes(SCATTER_BAT_LINES(s)), crlf("fmtpick /opt/zove/Std_scat.hdr\n"));
    Settings root;
    // For the root the directory is the slash alone, and the result must not start with two.
    root.PATH_NAME.assign(1, '/');
    EXPECT_EQ(file_bytes(TWO_D_BAT_LINES(root)), crlf("fmtpick /Std_2d.hdr\n"));
    // A long directory is kept whole.
    s.PATH_NAME = "/" + std::string(200, 'd') + "/";
    EXPECT_EQ(file_bytes(SCATTER_BAT_LINES(s)), crlf("fmtpick " + s.PATH_NAME + "Std_scat.hdr\n"));
}

TEST(InstallRules, RecommendationsByDensityAndFont) {
    struct Case {
        int density;
        char font;
        int line_width, character_size, header_size;
    };
    // The pairs 100 and 120, 250 and 251 stand on either side of a change. A special font, in
    // either case, brings both sizes down to 1 but leaves the line width to the density: 300 with
    // y still gives 2.
    const Case cases[] = {
        {75, 'n', 1, 1, 1},   {100, 'N', 1, 1, 1}, {120, 'n', 1, 2, 3}, {250, 'n', 1, 2, 3},
        {251, 'n', 2, 3, 4},  {300, 'n', 2, 3, 4}, {300, 'y', 2, 1, 1}, {150, 'Y', 1, 1, 1},
    };
    for (const Case& c : cases) {
        Settings s;
        // The field is narrower than the table's int, so the conversion is spelled out.
        s.DENSITY = static_cast<std::int16_t>(c.density);
        s.SPECIAL_FONT = c.font;
        EXPECT_EQ(RECOMMENDED_LINE_WIDTH(s), c.line_width) << c.density << c.font;
        EXPECT_EQ(RECOMMENDED_CHARACTER_SIZE(s), c.character_size) << c.density << c.font;
        EXPECT_EQ(RECOMMENDED_HEADER_SIZE(s), c.header_size) << c.density << c.font;
    }
}

}  // namespace
