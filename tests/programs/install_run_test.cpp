// Install run as a program in a scratch graphics directory, answered from a
// script: the files it writes, byte for byte, and what it asks.
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "tests/kit/testkit.h"

namespace {

using testkit::crlf;

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// A scratch graphics directory: it holds a copy of the installer as "Install".
class Graphics {
public:
    explicit Graphics(const char* program_file = "Install") {
        std::filesystem::copy_file(testkit::program("Install"), dir / program_file);
        path = std::filesystem::canonical(dir.path()).string() + "/";
    }

    testkit::Run install(const std::string& keys) {
        return testkit::run("Install", {}, keys, dir.path());
    }
    std::string file(const std::string& name) const { return dir.read(name); }
    // Line n (from 1) of Environ.par.
    std::string environ(int n) const {
        auto lines = testkit::split_lines(file("Environ.par"));
        return n <= static_cast<int>(lines.size()) ? lines[static_cast<std::size_t>(n - 1)]
                                                   : "(missing)";
    }
    // Lines first to last of Environ.par, each followed by "\n".
    std::string environ(int first, int last) const {
        std::string text;
        for (int n = first; n <= last; ++n) text += environ(n) + "\n";
        return text;
    }

    testkit::TempDir dir;
    std::string path;  // the directory as the installer sees it, ending with "/"
};

// Answers up to the skip question: HGC, an Epson on Lpt1 for both printers,
// no disk paging.
const std::string hgc_epsons = "3\n1\n3\n1\n3\nN\n";

TEST(Install, WorkedExampleWritesAllFiveFiles) {
    Graphics g;
    // VGA, 14 on 1, Epson on Lpt1, LaserJet on Lpt2, no paging, skip: y.
    auto run = g.install("4\n14\n1\n1\n3\n3\n4\nN\ny\n");
    EXPECT_EQ(run.exit_code, 0) << run.screen;
    EXPECT_EQ(g.file("Environ.par"),
              crlf("vga\nepson\nlpt1\n14\n1\nlaserjet\nlpt2\n2400\n2100\n300\n1\n2\n1\n1\n"
                   "n\ny\nn\n1\nh\ny\nY\nGAR12RB0.USP\nGAR12RB0.USP\nN\n"));
    EXPECT_EQ(g.file("Plot.bat"),
              crlf("Echo off\nshift\nplotter %0 %1 %2 %3 %4 %5 %6 %7 %8 %9\nprintout\n"));
    EXPECT_EQ(g.file("Two_d.bat"), crlf("fmtpick " + g.path + "Std_2d.hdr\n"));
    EXPECT_EQ(g.file("Three_d.bat"), crlf("fmtpick " + g.path + "Std_3d.hdr\n"));
    EXPECT_EQ(g.file("Scatter.bat"), crlf("fmtpick " + g.path + "Std_scat.hdr\n"));
    EXPECT_NE(run.screen.find(crlf(
                  "\n ********************** Installation complete ************************\n\n\n"
                  " The parameters specified during this installation procedure may be\n")),
              std::string::npos);
    EXPECT_NE(run.screen.find(" information on the PATH statement and AUTOEXEC.BAT file.\r\n"),
              std::string::npos);
}

TEST(Install, DefaultsForEachPrinter) {
    struct Case {
        const char* printer;
        const char* skip;  // any answer but n or N skips
        const char* lines6to23;
    };
    const Case cases[] = {
        {"1", "y", "epson\nlpt1\n778\n960\n120\n1\n1\n1\n2\nn\ny\nn\n2\nh\ny\nN\n\n\n"},
        {"2", "", "prowriter\nlpt1\n728\n728\n100\n1\n1\n1\n1\nn\ny\nn\n1\nh\ny\nN\n\n\n"},
        {"3", "Y",
         "laserjet\nlpt1\n2400\n2100\n300\n1\n2\n1\n1\nn\ny\nn\n1\nh\ny\nY\n"
         "GAR12RB0.USP\nGAR12RB0.USP\n"},
        {"4", "x",
         "laserjet3\nlpt1\n2400\n2100\n300\n1\n2\n1\n1\nn\ny\nn\n1\nh\ny\nY\n"
         "GAR12RB0.USP\nGAR12RB0.USP\n"},
        {"5", " n",
         "epson24\nlpt1\n1792\n1216\n180\n1\n1\n1\n1\nn\ny\nn\n1\nh\ny\nY\n"
         "GAR12RB0.USP\nGAR12RB0.USP\n"},
    };
    for (const Case& c : cases) {
        Graphics g;
        auto run = g.install("1\n1\n3\n" + std::string(c.printer) + "\n3\nN\n" + c.skip + "\n");
        EXPECT_EQ(run.exit_code, 0) << c.printer << run.screen;
        EXPECT_EQ(g.environ(6, 23), c.lines6to23) << "printer " << c.printer;
        EXPECT_EQ(run.screen.find("orientation"), std::string::npos);
    }
}

TEST(Install, CgaAndHgcAskNoColours) {
    for (const char* card : {"1", "3"}) {
        Graphics g;
        auto run = g.install(std::string(card) + "\n1\n3\n1\n3\nN\ny\n");
        EXPECT_EQ(run.exit_code, 0) << run.screen;
        EXPECT_EQ(run.screen.find("color"), std::string::npos);
        EXPECT_EQ(g.environ(1, 5),
                  std::string(*card == '1' ? "cga" : "hercules") + "\nepson\nlpt1\n1\n0\n");
    }
}

TEST(Install, ColoursMustBeInRangeAndDiffer) {
    Graphics g;
    // EGA; 7 on 7 is refused; then 16 and 256 are out of range, a word is
    // no number, and 12 on 0 is taken.
    auto run = g.install("2\n7\n7\n\n16\n256\nseven\n12\n0\n1\n3\n1\n3\nN\ny\n");
    EXPECT_EQ(run.exit_code, 0) << run.screen;
    EXPECT_EQ(g.environ(1, 5), "ega\nepson\nlpt1\n12\n0\n");
    EXPECT_EQ(count(run.screen, "Invalid color value\r\n"), 2u);
    EXPECT_EQ(count(run.screen,
                    "Error:  The foreground and background colors must not be the same.\r\n"
                    "hit any key to continue...\r\n"),
              1u);
    EXPECT_EQ(count(run.screen,
                    "What foreground color do you want to use?\r\n"
                    " 0  Black\r\n 1  Blue\r\n"),
              2u);
    EXPECT_NE(run.screen.find("14  Yellow\r\n15  Bright white\r\n"), std::string::npos);
}

TEST(Install, ColoursFromZeroToFifteen) {
    Graphics g;
    auto run = g.install("4\n-1\n15\n0\n1\n3\n1\n3\nN\ny\n");
    EXPECT_EQ(run.exit_code, 0) << run.screen;
    EXPECT_EQ(g.environ(1, 5), "vga\nepson\nlpt1\n15\n0\n");
    EXPECT_EQ(count(run.screen, "Invalid color value\r\n"), 1u);
}

TEST(Install, OrientationAndSkipAnswerInEitherLetterCase) {
    struct Case {
        const char* skip;
        const char* key;
    };
    const Case cases[] = {{"n", "h"}, {"N", "H"}, {"n", "v"}, {"N", "V"}};
    for (const Case& c : cases) {
        Graphics g;
        auto run =
            g.install(hgc_epsons + c.skip + "\n" + c.key + "778\n960\nn\n1\n1\n1\n2\nn\ny\nn\n3\n");
        EXPECT_EQ(run.exit_code, 0) << c.skip << c.key << run.screen;
        EXPECT_EQ(g.environ(19), c.key);
        EXPECT_EQ(count(run.screen, "What orientation do you want"), 1u);
    }
}

TEST(Install, MenuAnswersOutsideTheListAreAskedAgain) {
    Graphics g;
    // Screen: 0, 5, empty, a word and 65539 (not a 16-bit number) are
    // refused; "3 HGC" is 3. Printer 6 and port 7 are refused too.
    auto run = g.install("0\n5\n\nthree\n65539\n3 HGC\n6\n-1\n2\n7\n  5\n1\n1\nN\ny\n");
    EXPECT_EQ(run.exit_code, 0) << run.screen;
    EXPECT_EQ(count(run.screen, "Enter 1, 2, 3, or 4: "), 6u);
    EXPECT_EQ(count(run.screen, "Enter 1, 2, 3, 4, or 5: "), 3u + 1u);
    EXPECT_EQ(count(run.screen, "Enter choice (1-6): "), 2u + 1u);
    EXPECT_EQ(g.environ(1, 7), "hercules\nprowriter\nlpt3\n1\n0\nepson\ncom1\n");
}

TEST(Install, PlotQuestionsWithRecommendationsByDensity) {
    struct Case {
        const char* printer;
        const char* density_answers;  // LaserJets only
        const char* density;
        const char* font_answers;
        const char* font_lines;                       // lines 21 to 23
        int line_width, character_size, header_size;  // as recommended
    };
    const Case cases[] = {
        {"1", "", "120", "n\n", "n\n\n\n", 1, 2, 3},
        {"2", "", "100", "x\n\nN\n", "N\n\n\n", 1, 1, 1},
        {"3", "200\n331\n150\n", "150", "n\n", "n\n\n\n", 1, 2, 3},
        {"4", "300\n", "300", "n\n", "n\n\n\n", 2, 3, 4},
        {"4", "75\n", "75", "n\n", "n\n\n\n", 1, 1, 1},
        {"4", "300\n", "300", "y\nlabel.fnt\nother font.fnt\n", "y\nlabel.fnt\nother font.fnt\n", 2,
         1, 1},
        {"5", "", "180", "Y\nsmall.fnt\n\n", "Y\nsmall.fnt\n\n", 1, 1, 1},
    };
    const char* printer_names[] = {"", "epson", "prowriter", "laserjet", "laserjet3", "epson24"};
    for (const Case& c : cases) {
        Graphics g;
        // The orientation is a key: x, q and Up (NUL H) are ignored, V is
        // taken. Then the pixels, the density, the font, the sizes and the
        // perspective answers; a refused answer is asked again.
        std::string keys = "1\n1\n3\n" + std::string(c.printer) + "\n3\nN\nn\n" + "xq" +
                           std::string("\0H", 2) + "V" + "800\n-960 pixels\n" + c.density_answers +
                           c.font_answers + "2\n\nthree\n3\n4\n5\nyes\nq\n\nn\nN\n6\n";
        auto run = g.install(keys);
        EXPECT_EQ(run.exit_code, 0) << c.printer << run.screen;
        EXPECT_EQ(g.environ(6, 23), std::string(printer_names[c.printer[0] - '0']) +
                                        "\nlpt1\n800\n-960\n" + c.density +
                                        "\n2\n3\n4\n5\ny\nn\nN\n6\nV\ny\n" + c.font_lines)
            << "printer " << c.printer << " font " << c.font_answers;

        std::string questions = crlf(
            "What line width do you want for the low resolution plots (1 recommended) ?\n"
            "What line width do you want for high resolution plots (" +
            std::to_string(c.line_width) +
            " recommended) ?\n"
            "What Character size do you want for the low resolution plots (1 recommended) ?\n"
            "What character size do you want for high resolution plots (" +
            std::to_string(c.character_size) +
            " recommended) ?\n"
            "Do you want the text on the low resolution plots to be drawn in perspective?\n"
            "(y or n; n is recommended): "
            "Do you want the text on the high resolution plots to be drawn in perspective?\n"
            "(y or n; y is recommended): (y or n; y is recommended): "
            "(y or n; y is recommended): "
            "Do you want the plot header for hi-res plots to be in perspective?\n"
            "(y or n; n is recommended): "
            "What character size do you want for the header on high resolution plots?\n"
            "(" +
            std::to_string(c.header_size) + " recommended)\n");
        EXPECT_NE(run.screen.find(questions), std::string::npos) << c.printer << run.screen;
        // The keys of the orientation are not echoed: the next box follows.
        EXPECT_NE(run.screen.find("(h or v)? \xE2\x95\x92"), std::string::npos);
    }
}

TEST(Install, DensityAndFontQuestionsAreAskedUntilAnswered) {
    Graphics g;
    auto run = g.install(
        "1\n1\n3\n3\n3\nN\nn\nh1400\n1100\n200\n331\n150\nq\n\nn\n"
        "1\n1\n1\n2\nn\ny\nn\n3\n");
    EXPECT_EQ(run.exit_code, 0) << run.screen;
    EXPECT_EQ(count(run.screen, "Enter the pixel density (75, 150, or 300): "), 3u);
    EXPECT_NE(run.screen.find("will be produced if you select 1400 by 1100 pixels and 150 dots "
                              "per inch\r\nresolution.\r\n\r\nEnter the number of horizontal"),
              std::string::npos);
    EXPECT_NE(run.screen.find("Do you want to use a special font for high resolution plots? "
                              " (y or n): \r\n (y or n): \r\n (y or n): \r\nWhat line width"),
              std::string::npos);
    EXPECT_EQ(g.environ(8, 10), "1400\n1100\n150\n");
}

TEST(Install, SpecialPortCommands) {
    using namespace std::string_literals;
    struct Case {
        std::string ports;  // screen-dump port and command, high-resolution port and command
        const char* line3;
        const char* line7;
    };
    const Case cases[] = {
        // Enter takes the offered command as it is.
        {"6\nCOPY ZOVE.PLT PRN\n1\n6\n\r"s, "Special COPY ZOVE.PLT PRN",
         "Special COPY ZOVE.PLT PRN"},
        // End, three Backspaces, LPT1 and Enter edit it.
        {"6\nCOPY ZOVE.PLT PRN\n1\n6\n\0O\b\b\bLPT1\r"s, "Special COPY ZOVE.PLT PRN",
         "Special COPY ZOVE.PLT LPT1"},
        // The same with the terminal's sequences: End, three Lefts, three Dels.
        {"6\nCOPY ZOVE.PLT PRN\n1\n6\n\x1b[F\x1b[D\x1b[D\x1b[D\x1b[3~\x1b[3~\x1b[3~LPT1\r"s,
         "Special COPY ZOVE.PLT PRN", "Special COPY ZOVE.PLT LPT1"},
        // Esc leaves it as offered, whatever was typed.
        {"6\ncat ZOVE.PLT\n1\n6\nxyz\x1b"s, "Special cat ZOVE.PLT", "Special cat ZOVE.PLT"},
        // Without a screen-dump command the high-resolution one is typed.
        {"4\n1\n6\nlpr -P wide ZOVE.PLT\n"s, "lpt2", "Special lpr -P wide ZOVE.PLT"},
    };
    for (const Case& c : cases) {
        Graphics g;
        auto run = g.install("1\n1\n" + c.ports + "N\ny\n");
        EXPECT_EQ(run.exit_code, 0) << run.screen;
        EXPECT_EQ(g.environ(3), c.line3);
        EXPECT_EQ(g.environ(7), c.line7);
        EXPECT_NE(run.screen.find(crlf("Enter the system command to be used for sending plots to "
                                       "the high-\nresolution printer (i.e. send ZOVE.PLT to the "
                                       "output device): \n")),
                  std::string::npos);
    }
}

TEST(Install, DiskPagingLetter) {
    struct Case {
        const char* answers;
        const char* letter;
        std::size_t asked;
    };
    const Case cases[] = {
        {"  c:\n", "C", 1},
        {"x\n\n   \nn\n", "N", 4},
        {"M\n", "M", 1},
        {"a drive\n", "A", 1},
        // Just outside A to N on either side.
        {"O\n@\no\nm\n", "M", 4},
    };
    for (const Case& c : cases) {
        Graphics g;
        auto run = g.install("1\n1\n3\n1\n3\n" + std::string(c.answers) + "y\n");
        EXPECT_EQ(run.exit_code, 0) << run.screen;
        EXPECT_EQ(g.environ(24), c.letter);
        EXPECT_EQ(count(run.screen,
                        "Please enter the drive letter for disk paging, or \"N\" for "
                        "none:\r\n"),
                  c.asked);
    }
}

// Every kind of read of the dialogue (line entries, the any-key wait of a
// colour clash, the orientation key and the line editor) takes CR LF as one
// Enter: a script with CR LF line ends installs as one with LF line ends.
TEST(Install, ScriptWithCrLfLineEndsAsksEachQuestionOnce) {
    const std::string script =
        "2\n7\n7\n\n12\n0\n"                 // EGA, a clash, any key, 12 on 0
        "1\n6\nCOPY ZOVE.PLT PRN\n4\n6\n\n"  // special ports, the command kept
        "N\nn\nV800\n960\n300\nn\n2\n3\n4\n5\ny\nn\nN\n6\n";
    const std::string settings = crlf(
        "ega\nepson\nSpecial COPY ZOVE.PLT PRN\n12\n0\nlaserjet3\nSpecial COPY ZOVE.PLT PRN\n"
        "800\n960\n300\n2\n3\n4\n5\ny\nn\nN\n6\nV\ny\nn\n\n\nN\n");
    Graphics lf, cr_lf;
    auto lf_run = lf.install(script);
    auto cr_lf_run = cr_lf.install(crlf(script));
    EXPECT_EQ(lf_run.exit_code, 0) << lf_run.screen;
    EXPECT_EQ(cr_lf_run.exit_code, 0) << cr_lf_run.screen;
    EXPECT_EQ(lf.file("Environ.par"), settings);
    EXPECT_EQ(cr_lf.file("Environ.par"), settings);
    EXPECT_EQ(count(cr_lf_run.screen, "for disk paging"), 1u);
    EXPECT_EQ(count(cr_lf_run.screen, "What foreground color"), 2u);
    EXPECT_EQ(count(cr_lf_run.screen, "Enter the number of horizontal pixels"), 1u);
    // The two screens differ only in the directory's name.
    std::string lf_screen = lf_run.screen, cr_lf_screen = cr_lf_run.screen;
    for (std::size_t at; (at = lf_screen.find(lf.path)) != std::string::npos;)
        lf_screen.replace(at, lf.path.size(), "DIR/");
    for (std::size_t at; (at = cr_lf_screen.find(cr_lf.path)) != std::string::npos;)
        cr_lf_screen.replace(at, cr_lf.path.size(), "DIR/");
    auto differ =
        std::mismatch(lf_screen.begin(), lf_screen.end(), cr_lf_screen.begin(), cr_lf_screen.end());
    EXPECT_TRUE(cr_lf_screen == lf_screen)
        << "from byte " << (differ.first - lf_screen.begin()) << ": "
        << std::string(differ.second, std::min(differ.second + 200, cr_lf_screen.end()));
}

std::string box(const std::string& middle) {
    std::string top = "\xE2\x95\x92", bottom = "\xE2\x95\x98", side = "\xE2\x94\x82";
    for (int i = 0; i < 78; ++i) top += "\xE2\x95\x90", bottom += "\xE2\x95\x90";
    top += "\xE2\x95\x95";
    bottom += "\xE2\x95\x9B";
    return top + side + middle + side + bottom + "\r\n";
}

TEST(Install, TitleBoxes) {
    Graphics g;
    auto run = g.install(hgc_epsons + "y\n");
    // 30 characters: 24 blanks on either side; 11: 33 on the left, 34 on the right.
    EXPECT_NE(run.screen.find(box(std::string(24, ' ') + "Additional plot specifications" +
                                  std::string(24, ' ')) +
                              "\r\nSeveral questions"),
              std::string::npos);
    EXPECT_EQ(run.screen.find(box(std::string(33, ' ') + "Screen type" + std::string(34, ' ')) +
                              "What type of screen card do you have?\r\n"),
              run.screen.find("\xE2\x95\x92", 1));   // the second box of the run
    EXPECT_EQ(run.screen.find("\xE2\x95\x92"), 0u);  // the title screen's box comes first
}

TEST(Install, BrokenOffRunKeepsTheOldSettings) {
    Graphics g;
    g.dir.write("Environ.par", "old settings\r\n");
    g.dir.write("Plot.bat", "old\r\n");
    auto run = g.install("4\n14\n");
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.screen.find("Error: the keyboard input has ended.\r\n"), std::string::npos);
    EXPECT_EQ(g.file("Environ.par"), "old settings\r\n");
    EXPECT_EQ(g.file("Plot.bat"),
              crlf("Echo off\nshift\nplotter %0 %1 %2 %3 %4 %5 %6 %7 %8 %9\nprintout\n"));
    EXPECT_TRUE(g.dir.exists("Scatter.bat"));
}

TEST(Install, RefusedOutsideTheGraphicsDirectory) {
    testkit::TempDir dir;
    dir.write("Installer", "not the program");
    std::filesystem::create_directory(dir / "Install");  // a directory is no program file
    auto run = testkit::run("Install", {}, hgc_epsons + "y\n", dir.path());
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.screen.find("\r\nThe installation program must be run from the graphics "
                              "directory.\r\nProgram halted.\r\n"),
              std::string::npos);
    int entries = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
    EXPECT_EQ(entries, 2);

    Graphics exe("Install.exe");  // the old program file's name is taken too
    EXPECT_EQ(exe.install(hgc_epsons + "y\n").exit_code, 0);
    EXPECT_TRUE(exe.dir.exists("Environ.par"));
}

TEST(Install, FileThatCannotBeWrittenEndsTheRun) {
    Graphics g;
    std::filesystem::create_directory(g.dir / "Two_d.bat");
    auto run = g.install(hgc_epsons + "y\n");
    EXPECT_EQ(run.exit_code, 5);
    EXPECT_NE(run.screen.find("Runtime error 5 at creating " + g.path + "Two_d.bat.\r\n"),
              std::string::npos);
    EXPECT_EQ(g.file("Plot.bat"),
              crlf("Echo off\nshift\nplotter %0 %1 %2 %3 %4 %5 %6 %7 %8 %9\nprintout\n"));
    EXPECT_FALSE(g.dir.exists("Three_d.bat"));
    EXPECT_EQ(run.screen.find("Screen type"), std::string::npos);
}

// The keys of a whole run on a terminal: VGA, colours 14 and 1, an Epson on
// a special port command, a laser printer on the offered command edited (End,
// then more of it), paging on drive c, and yes to writing the files.
std::vector<testkit::Step> two_printers_on_commands() {
    return {
        {"Enter 1, 2, 3, or 4: ", "4\r"},
        {"Bright white", "14\r"},
        {"Bright white", "1\r"},
        {"Enter 1, 2, 3, 4, or 5: ", "1\r"},
        {"Enter choice (1-6): ", "6\r"},
        {"output device): ", "lpr ZOVE.PLT\r"},
        {"Enter 1, 2, 3, 4, or 5: ", "3\r"},
        {"Enter choice (1-6): ", "6\r"},
        {"output device): ", "\x1b[F -P laser\r"},
        {"for none:", "c\r"},
        {"(y or n): ", "y\r"},
    };
}

// On a terminal: the screens are drawn in bright white on blue, the answers
// are echoed, and the terminal is given back in its own mode and colours.
TEST(Install, OnATerminal) {
    Graphics g;
    std::string installer = testkit::program("Install");
    // The installer runs as a child of this body, which reports the
    // terminal's mode once it has ended.
    auto body = [&] {
        termios before;
        tcgetattr(STDIN_FILENO, &before);
        pid_t pid = fork();
        if (pid == 0) {
            if (chdir(g.dir.path().c_str()) != 0) _exit(126);
            execl(installer.c_str(), "Install", static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        termios after;
        tcgetattr(STDIN_FILENO, &after);
        bool same = after.c_lflag == before.c_lflag && after.c_iflag == before.c_iflag;
        std::string report = "\r\n[exit " + std::to_string(WEXITSTATUS(status)) +
                             (same ? ", mode given back]" : ", mode changed]");
        if (write(STDOUT_FILENO, report.data(), report.size()) < 0) _exit(1);
    };
    auto run = testkit::run_in_pty_child(body, two_printers_on_commands(), {}, 20);
    ASSERT_NE(run.screen.find("[exit 0, mode given back]"), std::string::npos) << run.screen;
    EXPECT_EQ(g.environ(1, 7),
              "vga\nepson\nSpecial lpr ZOVE.PLT\n14\n1\nlaserjet\n"
              "Special lpr ZOVE.PLT -P laser\n");
    EXPECT_EQ(g.environ(24), "C");

    // The screen-type question as it stood on the terminal.
    std::size_t asked = run.screen.find("Enter 1, 2, 3, or 4: ") + 21;
    auto first = testkit::view_terminal(run.screen.substr(0, asked));
    EXPECT_EQ(first.rows[0], box("").substr(0, 80 * 3));  // the top line of the box
    EXPECT_EQ(first.rows[1], "\xE2\x94\x82" + std::string(33, ' ') + "Screen type" +
                                 std::string(34, ' ') + "\xE2\x94\x82");
    EXPECT_EQ(first.rows[4].substr(0, 37), "What type of screen card do you have?");
    EXPECT_EQ(first.rows[10].substr(0, 21), "Enter 1, 2, 3, or 4: ");
    EXPECT_EQ(first.cursor_x, 22);
    EXPECT_EQ(first.cursor_y, 11);
    const int blue = 4;  // in the terminal's numbering
    for (int y : {0, 12, 24})
        for (int x : {0, 40, 79}) EXPECT_EQ(first.background[y][x], blue) << x << "," << y;

    auto last = testkit::view_terminal(run.screen.substr(0, run.screen.find("\r\n[exit")));
    // The answer typed for the disk is echoed.
    std::size_t echo = run.screen.find('c', run.screen.find("for none:"));
    auto paging = testkit::view_terminal(run.screen.substr(0, echo + 1));
    EXPECT_EQ(paging.rows[14].substr(0, 30), "Please enter the drive letter ");
    EXPECT_EQ(paging.rows[15].substr(0, 2), "c ");

    // The closing screen, with the cursor in column 1 of row 24, and the
    // terminal's own colours after the end.
    EXPECT_EQ(last.rows[1].substr(0, 70),
              " ********************** Installation complete ************************");
    EXPECT_EQ(last.rows[11].substr(0, 57),
              " information on the PATH statement and AUTOEXEC.BAT file.");
    EXPECT_EQ(last.cursor_x, 1);
    EXPECT_EQ(last.cursor_y, 24);
    EXPECT_EQ(last.background[0][0], blue);
    EXPECT_TRUE(last.colours_reset);
}

// What the terminal showed at each menu prompt of a run through STEPS: the
// prompts found in turn as the run found them, each after the text the step
// before matched.
std::vector<testkit::TerminalView> views_at_menu_prompts(const std::string& screen, int rows,
                                                         const std::vector<testkit::Step>& steps) {
    std::vector<testkit::TerminalView> views;
    std::size_t at = 0;
    for (const testkit::Step& step : steps) {
        at = screen.find(step.expect, at);
        if (at == std::string::npos) break;
        at += step.expect.size();
        if (step.expect.starts_with("Enter 1, ") || step.expect.starts_with("Enter choice"))
            views.push_back(testkit::view_terminal(screen.substr(0, at), {80, rows}));
    }
    return views;
}

// On terminals of 25, 24 and 16 rows the port menu shows whole, with the
// prompt on its own row below it, and the offered command of the second
// printer is edited on the row below its question. Each menu screen is seen
// from its first row down as far as the terminal's rows and the cursor allow:
// a short terminal shows the rows of the full screen that end at the cursor's
// row, or the first ones when the cursor is among them.
TEST(Install, PortMenuAndOfferedCommandOnTerminalsOf25And24And16Rows) {
    std::vector<testkit::TerminalView> full_views;
    for (int rows : {25, 24, 16}) {
        Graphics g;
        auto run = testkit::run_pty("Install", {}, two_printers_on_commands(), g.dir.path(), {}, 20,
                                    {80, rows});
        ASSERT_EQ(run.exit_code, 0) << rows << " rows";
        EXPECT_EQ(g.environ(7), "Special lpr ZOVE.PLT -P laser") << rows << " rows";
        const std::string& s = run.screen;
        auto trimmed = [](std::string row) { return row.erase(row.find_last_not_of(' ') + 1); };

        // The menu screens against the same moments on 25 rows (the first
        // printer's screen is 17 rows long, the colour screens before it longer).
        auto views = views_at_menu_prompts(s, rows, two_printers_on_commands());
        if (rows == 25) full_views = views;
        ASSERT_EQ(views.size(), 5u) << rows << " rows";
        for (std::size_t i = 0; i < views.size(); ++i) {
            const testkit::TerminalView& full = full_views[i];
            const int first = std::max(0, full.cursor_y - rows);
            const std::vector<std::string> expected(full.rows.begin() + first,
                                                    full.rows.begin() + first + rows);
            EXPECT_EQ(views[i].rows, expected) << rows << " rows, menu " << i;
            EXPECT_EQ(views[i].cursor_y, full.cursor_y - first) << rows << " rows, menu " << i;
        }

        // Each port menu, as it stood when its answer was asked for.
        std::size_t asked = 0;
        for (int printer = 1; printer <= 2; ++printer) {
            asked = s.find("Enter choice (1-6): ", asked);
            ASSERT_NE(asked, std::string::npos);
            asked += 20;
            auto menu = testkit::view_terminal(s.substr(0, asked), {80, rows});
            const int prompt_row = menu.cursor_y - 1;
            std::string what = std::to_string(rows) + " rows, printer " + std::to_string(printer);
            EXPECT_EQ(trimmed(menu.rows[prompt_row]), "Enter choice (1-6):") << what;
            EXPECT_EQ(menu.cursor_x, 21) << what;
            EXPECT_EQ(trimmed(menu.rows[prompt_row - 1]), "") << what;
            const char* entries[] = {"  1) Com1", "  2) Com2", "  3) Lpt1",
                                     "  4) Lpt2", "  5) Lpt3", "  6) Special"};
            ASSERT_GE(prompt_row, 8) << what;
            for (int i = 0; i < 6; ++i)
                EXPECT_EQ(trimmed(menu.rows[prompt_row - 7 + i]), entries[i]) << what;
            EXPECT_EQ(trimmed(menu.rows[prompt_row - 8]), "What port is this printer connected to?")
                << what;
        }

        // The offered command, edited on its own row under the question.
        std::size_t offered = s.find("output device): ", asked) + 16;
        std::size_t edited = s.find(" -P laser", offered) + 9;
        auto edit = testkit::view_terminal(s.substr(0, edited), {80, rows});
        const int edit_row = edit.cursor_y - 1;
        EXPECT_EQ(trimmed(edit.rows[edit_row]), "lpr ZOVE.PLT -P laser") << rows << " rows";
        EXPECT_EQ(trimmed(edit.rows[edit_row - 1]),
                  "resolution printer (i.e. send ZOVE.PLT to the output device):")
            << rows << " rows";
    }
}

}  // namespace
