// Put_Label run as a program: scripted keys on the form, the output file
// compared byte for byte; one run on a pseudo-terminal for the drawn form.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "tests/kit/testkit.h"

namespace {

using testkit::crlf;

// Keys as a script gives them: extended keys are NUL and the scan code.
const std::string up("\0H", 2), down("\0P", 2), left("\0K", 2), right("\0M", 2), home("\0G", 2),
    end("\0O", 2), ins("\0R", 2), del("\0S", 2), pg_up("\0I", 2), pg_dn("\0Q", 2), f1("\0;", 2),
    f2("\0<", 2), ctrl_right("\0t", 2);
const std::string esc = "\x1b", enter = "\r", ctrl_x = "\x18", ctrl_q = "\x11";

std::string times(int n, const std::string& key) {
    std::string s;
    for (int i = 0; i < n; ++i) s += key;
    return s;
}

// Field f of the form is reached from field 0 with f Downs.
std::string to_field(int f) { return times(f, down); }

// A label record in the file's own lines (positions already in the wide form).
struct Label {
    std::string x, y, text;
};

// The record is -4, the number of labels, then three lines for each label. An empty list gives no
// record at all instead of a count of 0. Lines end in a bare line feed, so callers pass the result
// through crlf.
std::string labels(const std::vector<Label>& list) {
    if (list.empty()) return "";
    std::string s = "-4\n" + std::to_string(list.size()) + "\n";
    for (const Label& l : list) s += l.x + "\n" + l.y + "\n" + l.text + "\n";
    return s;
}

// A position is written 23 characters wide: a blank or minus sign, one digit, the point, 14
// decimals, and an exponent with its sign and four digits. The leading blank is part of the
// compared bytes.
const std::string zero = " 0.00000000000000E+0000";
const std::string one = " 1.00000000000000E+0000";
const std::string two = " 2.00000000000000E+0000";
const std::string three = " 3.00000000000000E+0000";
const std::string counts_and_body = "1\n3\n1 2\n3 4\n5 6\n";

// The input most cases edit: three labels at (1,1), (2,2), (3,3).
const std::string three_labels = crlf(
    labels({{"1", "1", "first"}, {"2", "2", "second"}, {"3", "3", "third"}}) + counts_and_body);

struct Result {
    testkit::Run run;
    std::string output;
    bool output_exists;
};

// Runs the program once in a fresh directory, so no case sees another's files. The default
// arguments carry no extension while the files are in.dat and out.dat, so these runs also depend
// on the program adding it.
Result put_label(const std::string& input, const std::string& keys,
                 std::vector<std::string> args = {"in", "out"}) {
    testkit::TempDir dir;
    dir.write("in.dat", input);
    auto run = testkit::run("Put_Label", args, keys, dir.path());
    return {run, dir.read("out.dat"), dir.exists("out.dat")};
}

std::string expected(const std::vector<Label>& list, const std::string& rest = counts_and_body) {
    return crlf(labels(list) + rest);
}

// Positions pass through six decimals even when no key edits them: 0.1234567 becomes 0.123457, and
// 0.0000001 becomes 0. Words after a number are dropped, so the second X is read as -2.5, and a
// text of two blanks still counts as a label.
TEST(PutLabel, LeavingAtOnceRewritesThePositionsFromTheirSixDecimals) {
    auto r = put_label(crlf(labels({{"0.1234567", "0.0000001", "a label"},
                                    {"-2.5 trailing words", "123456.5", "  "}}) +
                            counts_and_body),
                       ctrl_x);
    EXPECT_EQ(r.run.exit_code, 0);
    EXPECT_EQ(r.output, expected({{" 1.23457000000030E-0001", zero, "a label"},
                                  {"-2.50000000000000E+0000", " 1.23456500000000E+0005", "  "}}));
}

// The output must equal the input byte for byte, so a label record with a count of 0 would fail
// here.
TEST(PutLabel, NoLabelRecordAndAnEmptyFormWriteNone) {
    const std::string plain = crlf("-1\ntitle one\ntitle two\n" + counts_and_body);
    auto r = put_label(plain, ctrl_x);
    EXPECT_EQ(r.run.exit_code, 0);
    EXPECT_EQ(r.output, plain);
    // Row 1 shows blank positions and an empty text.
    EXPECT_NE(
        r.run.screen.find("\r\n" + std::string(12, ' ') + "  " + std::string(12, ' ') + "    \r\n"),
        std::string::npos);
}

// Fields run across a row as X, Y, text, so with rows counted from 0 the text of a row is field 3
// * row + 2: field 2 is "first", field 5 is "second" and field 11 belongs to the empty fourth row.
// A run starts in overwrite, and Ins pressed while a field waits already holds for the edit that
// follows.
TEST(PutLabel, EditingKeys) {
    struct Case {
        const char* what;
        // Where the character after a hex escape is itself a hex digit, the literal is split, as
        // in "\x1a" "a"; joined, the two would be read as one longer escape.
        std::string keys;
        std::vector<Label> labels;
    };
    // A position fills 12 characters, so 1 is shown as four blanks and 1.000000. Typing 7 over the
    // first blank and removing the others gives 71.000000, and 12 Dels empty the field. In the
    // PgDn case the text goes from abrst to cbrst, dbrst and ebrst, since an accepted edit puts
    // the cursor back on the first character. In the typed-ahead case K and M must be taken as
    // letters although they are also the scan codes of Left and Right.
    const Case cases[] = {
        {"overwrite replaces the first blank of a position",
         "7" + ctrl_x,
         {{" 7.10000000000000E+0001", one, "first"},
          {two, two, "second"},
          {three, three, "third"}}},
        {"insert pushes the text right",
         to_field(2) + ins + "my " + ctrl_x,
         {{one, one, "my first"}, {two, two, "second"}, {three, three, "third"}}},
        {"Ins toggles back to overwrite",
         to_field(2) + ins + "a" + ins + "b" + ctrl_x,
         {{one, one, "abirst"}, {two, two, "second"}, {three, three, "third"}}},
        {"Del while waiting deletes the first character",
         to_field(2) + del + enter + ctrl_x,
         {{one, one, "irst"}, {two, two, "second"}, {three, three, "third"}}},
        {"Backspace after End",
         to_field(2) + end + "\b\b\b" + "e" + ctrl_x,
         {{one, one, "fie"}, {two, two, "second"}, {three, three, "third"}}},
        {"Left, Right and Home",
         to_field(2) + right + right + left + "X" + home + "Y" + ctrl_x,
         {{one, one, "YXrst"}, {two, two, "second"}, {three, three, "third"}}},
        {"Right stops after the last character",
         to_field(2) + times(9, right) + "!" + ctrl_x,
         {{one, one, "first!"}, {two, two, "second"}, {three, three, "third"}}},
        {"Esc gives the field back its text",
         to_field(2) + "zzz" + esc + ctrl_x,
         {{one, one, "first"}, {two, two, "second"}, {three, three, "third"}}},
        {"PgDn takes the edit, the next starts at the first character",
         to_field(2) + "ab" + pg_dn + "c" + pg_up + "d" + enter + "e" + ctrl_q + ctrl_x,
         {{one, one, "ebrst"}, {two, two, "second"}, {three, three, "third"}}},
        {"PgUp, PgDn and Enter while waiting change nothing",
         pg_up + pg_dn + enter + "5" + ctrl_x,
         {{" 5.10000000000000E+0001", one, "first"},
          {two, two, "second"},
          {three, three, "third"}}},
        {"Ctrl-X during an edit keeps it",
         to_field(5) + "S" + ctrl_x,
         {{one, one, "first"}, {two, two, "Second"}, {three, three, "third"}}},
        {"keys outside the form's set are ignored, also while editing",
         f2 + ctrl_right + to_field(2) + "a" + f2 + ctrl_right + f1 + "b" + ctrl_x,
         {{one, one, "abrst"}, {two, two, "second"}, {three, three, "third"}}},
        {"Up on the first field goes to the last, Down on the last to the first",
         up + "T" + down + down + "9" + ctrl_x,
         {{one, " 9.10000000000000E+0001", "first"},
          {two, two, "second"},
          {three, three, "third"},
          {zero, zero, "T"}}},
        {"clearing the text of row 2 leaves rows 1 and 3",
         to_field(5) + times(6, del) + ctrl_x,
         {{one, one, "first"}, {three, three, "third"}}},
        {"a text of blanks is a label",
         to_field(11) + "   " + down + up + up + up + "4" + down + "4" + ctrl_x,
         {{one, one, "first"},
          {two, two, "second"},
          {three, three, "third"},
          {" 4.00000000000000E+0000", " 4.00000000000000E+0000", "   "}}},
        {"blanks inside a number are removed",
         to_field(3) + times(12, del) + "1 5" + down + times(12, del) + "- 2 . 5E 1" + ctrl_x,
         {{one, one, "first"},
          {" 1.50000000000000E+0001", "-2.50000000000000E+0001", "second"},
          {three, three, "third"}}},
        {"Ctrl-Z is no character of a field, first or later",
         to_field(2) +
             "\x1a"
             "a\x1a"
             "b" +
             down + "\x1a" + ctrl_x,
         {{one, one, "abrst"}, {two, two, "second"}, {three, three, "third"}}},
        {"typed-ahead keys are all taken",
         to_field(2) + "xyz" + ins + "KM" + ctrl_x,
         {{one, one, "xyzKMst"}, {two, two, "second"}, {three, three, "third"}}},
        // The same keys as the terminal's sequences.
        {"terminal Right, Left and Home",
         to_field(2) + "\x1b[C\x1b[C\x1b[C\x1b[D" + "X" + "\x1b[H" + "Y" + ctrl_x,
         {{one, one, "YiXst"}, {two, two, "second"}, {three, three, "third"}}},
        {"terminal Down, Up, Del, PgDn and Ins",
         "\x1b[B\x1b[B\x1b[B\x1bOA"
         "\x1b[3~"
         "\x1b[6~"
         "\x1b[2~"
         "ab" +
             ctrl_x,
         {{one, one, "abirst"}, {two, two, "second"}, {three, three, "third"}}},
    };
    for (const Case& c : cases) {
        auto r = put_label(three_labels, c.keys);
        EXPECT_EQ(r.run.exit_code, 0) << c.what;
        EXPECT_EQ(r.output, expected(c.labels)) << c.what;
    }
}

TEST(PutLabel, EscShowsTheFieldsTextAgain) {
    // Seven characters are typed over a text of five, so the field grows by two, and restoring it
    // has to blank those two cells as well.
    auto r = put_label(three_labels, to_field(2) + "zzzzzzz" + esc + "!" + ctrl_x);
    // Off a terminal only the characters go out: the typing, then the old text
    // over it with blanks for the rest, then the next edit at the start.
    EXPECT_NE(r.run.screen.find("zzzzzzzfirst  !"), std::string::npos);
    EXPECT_EQ(r.output,
              expected({{one, one, "!irst"}, {two, two, "second"}, {three, three, "third"}}));
}

// Downs count from the current field: to_field(4) goes from field 0 to row 2's Y, and to_field(7)
// from there to field 11, row 4's text. After "abc" nine characters are left in the field, so the
// last three of the 12 Dels find nothing to delete.
TEST(PutLabel, FieldsThatAreNoNumbersAreReportedAndGiveZero) {
    // Row 4 gets a text only; row 1's X becomes a word; row 2's Y a value
    // beyond what a position can hold.
    auto r = put_label(three_labels, "abc" + times(12, del) + to_field(4) + times(12, del) +
                                         "1E39" + to_field(7) + "new" + ctrl_x);
    EXPECT_EQ(r.run.exit_code, 0);
    EXPECT_EQ(r.output, expected({{zero, one, "first"},
                                  {two, zero, "second"},
                                  {three, three, "third"},
                                  {zero, zero, "new"}}));
    // The reports come in field order with the text as typed. The two with nothing after the colon
    // are row 4's X and Y, left blank beside its text.
    EXPECT_NE(r.run.screen.find("Error in field: abc\r\nError in field: 1E39\r\n"
                                "Error in field: \r\nError in field: \r\n"),
              std::string::npos);
}

// The 18 labels include some the form has no row for. An output made from the form's rows alone
// would lose them, and they too must come out with their positions in the wide form.
TEST(PutLabel, LabelsBeyondTheFormAreKept) {
    std::vector<Label> eighteen;
    for (int i = 1; i <= 18; ++i) eighteen.push_back({"1", "2", "label " + std::to_string(i)});
    auto r = put_label(crlf(labels(eighteen) + counts_and_body), to_field(2) + "L" + ctrl_x);
    std::vector<Label> written;
    for (int i = 1; i <= 18; ++i)
        written.push_back({one, two, (i == 1 ? "Label " : "label ") + std::to_string(i)});
    EXPECT_EQ(r.run.exit_code, 0);
    EXPECT_EQ(r.output, expected(written));
}

TEST(PutLabel, BodyIsCopiedLineByLine) {
    const std::string header = "1\n3\n";
    struct Case {
        const char* what;
        // The body is handed over without crlf, because its line ends are what several cases are
        // about.
        std::string body, copied;
    };
    // A long line is cut, not wrapped: of 300 characters the last 45 are lost and the next line
    // follows. Nothing after a Ctrl-Z is copied, yet the line it breaks off still gets its line
    // end.
    const Case cases[] = {
        {"an empty body gives one empty line", "", "\r\n"},
        {"a last line without its end gets one", "1 2\r\n3", "1 2\r\n3\r\n"},
        {"lines are cut to 255 characters", std::string(300, 'x') + "\r\nnext\r\n",
         std::string(255, 'x') + "\r\nnext\r\n"},
        {"a Ctrl-Z ends the copy",
         "1 2\r\n3 4\x1a"
         "5 6\r\n",
         "1 2\r\n3 4\r\n"},
        {"lone line feeds end lines too", "a\nb\n", "a\r\nb\r\n"},
    };
    for (const Case& c : cases) {
        auto r = put_label(crlf(header) + c.body, ctrl_x);
        EXPECT_EQ(r.run.exit_code, 0) << c.what;
        EXPECT_EQ(r.output, crlf(header) + c.copied) << c.what;
    }
}

// The exit code tells failures apart: 1 for missing or refused names, a rejected header or keys
// that run out, 2 for an input file that is not there.
TEST(PutLabel, NamesAndErrors) {
    const std::string same = "Error: the input file cannot be the same as the output file.\r\n";
    {
        testkit::TempDir dir;
        auto run = testkit::run("Put_Label", {}, "", dir.path());
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_EQ(run.screen,
                  "\r\nProgram Put_label\r\n\r\n"
                  "This program adds text to a plot.  The calling format is:\r\n\r\n"
                  "   Put_Label InputFile OutputFile\r\n\r\n"
                  "The text fields may then be edited.\r\n\r\n");
    }
    {  // the output name is asked for; the default extension goes on both
        auto r = put_label(three_labels, "out\r" + ctrl_x, {"in"});
        EXPECT_EQ(r.run.exit_code, 0);
        EXPECT_TRUE(r.run.screen.starts_with("Enter the output file name: "));
        EXPECT_EQ(r.output,
                  expected({{one, one, "first"}, {two, two, "second"}, {three, three, "third"}}));
    }
    // Four ways to name one file: by the default extension, through the current directory, through
    // a subdirectory and back, and through a link. The last cannot be caught by comparing the
    // names as text.
    for (auto args : std::vector<std::vector<std::string>>{{"in", "in.dat"},
                                                           {"in.dat", "./in.dat"},
                                                           {"in.dat", "sub/../in.dat"},
                                                           {"in", "link"}}) {
        testkit::TempDir dir;
        dir.write("in.dat", three_labels);
        std::filesystem::create_directory(dir / "sub");
        std::filesystem::create_symlink(dir / "in.dat", dir / "link.dat");
        auto run = testkit::run("Put_Label", args, ctrl_x, dir.path());
        EXPECT_EQ(run.exit_code, 1) << args[1];
        EXPECT_TRUE(run.screen.ends_with(same)) << args[1];
        // Opening the output before refusing it would have emptied the input, so its bytes are
        // compared too.
        EXPECT_EQ(dir.read("in.dat"), three_labels) << args[1];
    }
    {  // equal names are refused before anything is opened, even of a missing file
        testkit::TempDir dir;
        auto run = testkit::run("Put_Label", {"missing", "missing.dat"}, ctrl_x, dir.path());
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_TRUE(run.screen.ends_with(same));
        EXPECT_FALSE(dir.exists("missing.dat"));
    }
    {  // letter case makes other names here
        testkit::TempDir dir;
        dir.write("data.dat", three_labels);
        auto run = testkit::run("Put_Label", {"data.dat", "DATA.DAT"}, ctrl_x, dir.path());
        EXPECT_EQ(run.exit_code, 0);
        EXPECT_EQ(dir.read("data.dat"), three_labels);
        EXPECT_TRUE(dir.exists("DATA.DAT"));
    }
    {
        auto r = put_label(three_labels, ctrl_x, {"missing", "out"});
        EXPECT_EQ(r.run.exit_code, 2);
        EXPECT_TRUE(r.run.screen.ends_with("Runtime error 2 at opening missing.dat.\r\n"));
    }
    {  // a header the reader rejects: no output
        auto r = put_label(crlf("0\n3\n"), ctrl_x);
        EXPECT_EQ(r.run.exit_code, 1);
        EXPECT_FALSE(r.output_exists);
    }
    {  // the keys run out on the form
        // There is no Ctrl-X, so the input ends in the middle of an edit and the program must stop
        // instead of waiting.
        auto r = put_label(three_labels, "abc");
        EXPECT_EQ(r.run.exit_code, 1);
        EXPECT_TRUE(r.run.screen.ends_with("Error: the keyboard input has ended.\r\n"));
    }
}

TEST(PutLabel, OnATerminalTheFormIsDrawnAndTheTerminalGivenBack) {
    testkit::TempDir dir;
    dir.write("in.dat", three_labels);
    // Each step pairs a piece of the screen with keys. "Ctrl-X Exit" ends the key line at the
    // bottom of the form, and the echoed "!" shows that the edit has arrived before Ctrl-X leaves
    // the form.
    std::vector<testkit::Step> steps{
        {"Ctrl-X Exit", "\x1b[B\x1b[B"},  // Down, Down: to the first text
        {"", "\x1b[F!"},                  // End, then typing
        {"!", "\x18"},
    };
    auto run = testkit::run_pty("Put_Label", {"in", "out"}, steps, dir.path());
    EXPECT_EQ(run.exit_code, 0) << run.screen;
    EXPECT_EQ(dir.read("out.dat"),
              expected({{one, one, "first!"}, {two, two, "second"}, {three, three, "third"}}));
    const std::string& s = run.screen;

    // The form as it stood when Ctrl-X came: everything drawn before the
    // screen was cleared for the last time.
    auto last_clear = s.rfind("\x1b[0m\x1b[H\x1b[2J");
    // With npos, substr would take the whole transcript and the checks below would look at the
    // wrong screen.
    ASSERT_NE(last_clear, std::string::npos);
    testkit::TerminalView form = testkit::view_terminal(s.substr(0, last_clear));
    auto line = [](int n) {  // n horizontal lines, as UTF-8
        std::string r;
        for (int i = 0; i < n; ++i) r += "\xe2\x94\x80";
        return r;
    };
    // The number of blanks is passed in because text.size() counts bytes, and a line character is
    // three bytes in one cell. Rows are 80 cells wide: the title takes 35 + 9, which leaves 36.
    auto padded = [](std::string text, int cells) {
        return text + std::string(static_cast<std::size_t>(cells), ' ');
    };
    EXPECT_EQ(form.rows[0], padded(std::string(35, ' ') + "Put Label", 36));
    EXPECT_EQ(form.rows[1], std::string(80, ' '));
    EXPECT_EQ(form.rows[4], padded(" X Position    Y Position     Text", 80 - 34));
    EXPECT_EQ(form.rows[5], padded(line(12) + "  " + line(12) + "    " + line(42), 8));
    EXPECT_EQ(form.rows[6], padded("    1.000000      1.000000    first!", 80 - 36));
    EXPECT_EQ(form.rows[8], padded("    3.000000      3.000000    third", 80 - 35));
    EXPECT_EQ(form.rows[9], std::string(80, ' '));  // rows without a label: blanks
    EXPECT_EQ(form.rows[24], std::string(7, ' ') +
                                 "\xe2\x86\x93 Next field   \xe2\x86\x91 Previous Field   "
                                 "\xe2\x86\x92\xe2\x86\x90 Cursor Control   Ctrl-X Exit" +
                                 std::string(8, ' '));
    // Backgrounds in the terminal's colour numbers: 7 light grey, 4 blue.
    EXPECT_EQ(form.background[0][0], 7);
    EXPECT_EQ(form.background[24][78], 7);
    EXPECT_EQ(form.background[6][10], 4);    // blue where the form wrote,
    EXPECT_EQ(form.background[6][40], -1);   // the starting colours elsewhere
    EXPECT_EQ(form.background[24][79], -1);  // column 80 of the key line is never written
    EXPECT_EQ(form.cursor_x, 37);            // after the typed "!"
    EXPECT_EQ(form.cursor_y, 7);

    // Given back: the normal screen in the terminal's own colours, nothing
    // drawn after it.
    auto back = s.rfind("\x1b[?1049l");
    ASSERT_NE(back, std::string::npos);
    EXPECT_NE(s.find("\x1b[?1049h"), std::string::npos);
    // Entering the alternate screen again, or setting a colour, after this point would leave the
    // user on the wrong screen or in the form's colours.
    EXPECT_EQ(s.find("\x1b[?1049h", back), std::string::npos);
    EXPECT_EQ(s.find("\x1b[0;", back), std::string::npos);
    EXPECT_TRUE(testkit::view_terminal(s).colours_reset);
}

TEST(PutLabel, CtrlCOnTheFormGivesTheTerminalBack) {
    testkit::TempDir dir;
    dir.write("in.dat", three_labels);
    // The Ctrl-C byte follows two typed letters, so it comes with an edit under way.
    std::vector<testkit::Step> steps{{"Ctrl-X Exit", "ab\x03"}};
    auto run = testkit::run_pty("Put_Label", {"in", "out"}, steps, dir.path());
    EXPECT_EQ(run.exit_code, -1);  // ended by the signal
    auto back = run.screen.rfind("\x1b[?1049l");
    ASSERT_NE(back, std::string::npos) << run.screen;
    EXPECT_EQ(run.screen.find("\x1b[0;", back), std::string::npos);
    // A plain reset must follow the last colour setting. If no colour was ever set, both searches
    // give npos and the check fails.
    EXPECT_NE(run.screen.find("\x1b[0m", run.screen.rfind("\x1b[0;")), std::string::npos);
}

TEST(PutLabel, AnOutputBeyondTheFileSizeLimitIsAWriteErrorWithTheTerminalGivenBack) {
    testkit::TempDir dir;
    dir.write("in.dat", three_labels);
    // Put_Label runs as a child of the terminal's process under a limit of
    // 40 bytes per file; that process then tells how it ended and whether the
    // terminal echoes and takes lines again.
    auto body = [&] {
        // This second process is still there after Put_Label ends, so it can read the modes the
        // terminal was left in.
        pid_t pid = fork();
        if (pid == 0) {
            // The file cannot fit: its first two lines take 7 bytes and the first label's
            // positions 25 each, 57 in all. By default a write past the limit kills the process
            // with SIGXFSZ, so ending with code 101 means the program takes it as a failed write.
            rlimit limit{40, 40};
            setrlimit(RLIMIT_FSIZE, &limit);
            // The codes 126 and 127 set a failed change of directory or a failed start apart from
            // the expected 101. _exit leaves at once, so this copy of the test process runs none
            // of the test's exit handlers.
            if (chdir(dir.path().c_str()) != 0) _exit(126);
            const std::string path = testkit::program("Put_Label");
            execl(path.c_str(), "Put_Label", "in", "out", static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        termios mode{};
        tcgetattr(STDIN_FILENO, &mode);
        // Both flags have to be set for "cooked": ICANON gives input by whole lines and ECHO shows
        // the typing. With either one off the report says "raw".
        std::string report =
            "\r\n[" +
            (WIFEXITED(status) ? "exit " + std::to_string(WEXITSTATUS(status))
                               : "signal " + std::to_string(WTERMSIG(status))) +
            ((mode.c_lflag & (ICANON | ECHO)) == (ICANON | ECHO) ? ", cooked]" : ", raw]");
        if (write(STDOUT_FILENO, report.data(), report.size()) < 0) _exit(1);
    };
    auto run = testkit::run_in_pty_child(body, {{"Ctrl-X Exit", "\x18"}});
    const std::string& s = run.screen;
    EXPECT_NE(s.find("Runtime error 101 at writing out.dat."), std::string::npos) << s;
    EXPECT_TRUE(s.ends_with("\r\n[exit 101, cooked]")) << s;
    // The normal screen again, in the terminal's own colours.
    auto back = s.rfind("\x1b[?1049l");
    ASSERT_NE(back, std::string::npos);
    EXPECT_EQ(s.find("\x1b[0;", back), std::string::npos);
    // The bytes written before the limit must not be left behind as an output file.
    EXPECT_FALSE(dir.exists("out.dat"));
}

}  // namespace
