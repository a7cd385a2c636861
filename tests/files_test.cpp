// Text files: line conventions, DOS error numbers, checked and remembered failures.
#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "numtext.h"
#include "platform/console.h"
#include "platform/exit.h"
#include "platform/terminal.h"
#include "testkit.h"

namespace {

// Only the file's text is under test here, so each expected value follows from the bytes written
// next.
TEST(TextFile, LineEndsCtrlZAndTokens) {
    testkit::TempDir dir;
    // The text mixes CR LF, a lone CR and a lone LF, and each must end a line. The literal is
    // split after \x1a because a hex escape takes in every hex digit that follows, so the a and f
    // of "after" would become part of it.
    dir.write("t.txt", "one\r\ntwo\rthree\n\n  4.5 rest\r\n\t-6\r\n" + std::string(300, 'x') +
                           "\r\nlast\x1a" + "after");
    TextFile f(dir / "t.txt");
    f.reset();
    EXPECT_EQ(f.read_line(), "one");
    EXPECT_EQ(f.read_line(), "two");
    EXPECT_EQ(f.read_line(), "three");
    EXPECT_EQ(read_real_line(f), 4.5);  // the empty line before it is passed over
    // The read of 4.5 also consumed " rest" and its line end, so this one starts on the next line,
    // past the tab.
    EXPECT_EQ(read_integer_line(f), -6);
    // A line is cut at 255 characters. The 45 left over from the 300 are dropped, not handed out
    // as a line of their own, since the next read gives "last".
    EXPECT_EQ(f.read_line(), std::string(255, 'x'));
    EXPECT_FALSE(f.eof());
    EXPECT_EQ(f.read_line(), "last");
    EXPECT_TRUE(f.eof());  // Ctrl-Z ends the input
    EXPECT_EQ(f.read_line(), "");
    EXPECT_EQ(read_real(f), 0);  // at the end a number reads as 0
}

TEST(TextFile, WritesCrLf) {
    testkit::TempDir dir;
    TextFile f(dir / "o.txt");
    f.rewrite();
    // write_line ends its line itself; write leaves it open until end_line.
    f.write_line("a");
    f.write("b");
    f.end_line();
    f.close();
    EXPECT_EQ(dir.read("o.txt"), "a\r\nb\r\n");
}

TEST(DosErrors, FromErrno) {
    testkit::TempDir dir;
    // ENOENT alone does not tell the two DOS errors apart. The path does: the folder of "missing"
    // exists, while "nodir" does not.
    EXPECT_EQ(dos::error_from_errno(ENOENT, dir / "missing"), dos::kFileNotFound);
    EXPECT_EQ(dos::error_from_errno(ENOENT, dir / "nodir/missing"), dos::kPathNotFound);
    EXPECT_EQ(dos::error_from_errno(EACCES, "x"), dos::kAccessDenied);
    EXPECT_EQ(dos::error_from_errno(EISDIR, "x"), dos::kAccessDenied);
    EXPECT_EQ(dos::error_from_errno(EMFILE, "x"), dos::kTooManyOpenFiles);
    EXPECT_EQ(dos::error_from_errno(ENOSPC, "x", true), dos::kDiskWriteError);
    EXPECT_EQ(dos::error_from_errno(ENOMEM, "x"), dos::kOutOfMemory);
}

TEST(Failures, CheckedOperationsEndTheProgram) {
    testkit::TempDir dir;
    // A failed operation ends the process it happens in, so the body runs in a forked child and
    // the test reads its exit code, which is the DOS error number.
    auto run = testkit::run_in_child(
        [&] {
            TextFile f(dir / "nodir/x.dat");
            f.reset();
            // Had reset returned, this text would be on the screen and the exact comparison below
            // would fail.
            con::line("not reached");
        },
        "");
    EXPECT_EQ(run.exit_code, 3);
    EXPECT_EQ(run.screen, "Runtime error 3 at opening " + dir.path() + "/nodir/x.dat.\r\n");

    run = testkit::run_in_child(
        [&] {
            TextFile f(dir.path());  // a directory where a file is wanted
            f.reset();
        },
        "");
    EXPECT_EQ(run.exit_code, 5);
}

// The file's second line is not a number, and the failure it causes must silence what follows
// without ending the program.
TEST(Failures, AnUncheckedFailureIsRememberedUntilTheNextCheck) {
    testkit::TempDir dir;
    dir.write("data.dat", "1\r\nbad\r\n3\r\n");
    auto run = testkit::run_in_child(
        [&] {
            TextFile in(dir / "data.dat"), out(dir / "out.dat");
            in.reset();
            {
                // Checking is off while this object lives. The inner block ends it before "checked
                // next" is printed, which still works with the failure pending.
                io::Unchecked quiet;
                read_real_line(in);
                read_real_line(in);                                        // fails: remembered
                // The third line of the file holds 3, so a printed 0.000000 proves that the read
                // was skipped and not carried out.
                con::line("value " + std::to_string(read_real_line(in)));  // does nothing: 0
                out.rewrite();                                             // does nothing either
            }
            con::line("checked next");
            in.reset();  // reports the remembered failure as its own
        },
        "");
    // 106 is the error of reading "bad", yet the message speaks of opening data.dat, because the
    // first checked operation reports it under its own description.
    EXPECT_EQ(run.exit_code, 106);
    EXPECT_EQ(run.screen, "value 0.000000\r\nchecked next\r\nRuntime error 106 at opening " +
                              dir.path() + "/data.dat.\r\n");
    // The skipped rewrite must not have created the file.
    EXPECT_FALSE(dir.exists("out.dat"));
}

TEST(Failures, OutputWrittenBeforeAnEndIsKept) {
    testkit::TempDir dir;
    auto run = testkit::run_in_child(
        [&] {
            // Nothing here flushes or closes this file. Its line can reach the disk only through
            // the way the program ends when the next reset fails.
            static TextFile out(dir / "kept.txt");
            out.rewrite();
            out.write_line("written before the end");
            TextFile missing(dir / "missing");
            missing.reset();
        },
        "");
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(dir.read("kept.txt"), "written before the end\r\n");
}

// The names in dir, sorted.
std::vector<std::string> names_in(const testkit::TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        names.push_back(e.path().filename());
    // A directory is listed in no fixed order. Sorted, a name starting with a dot comes before
    // "a.svg", which the test below relies on when it looks at names[0] and names[1].
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ReplacementFile, TheNameHoldsTheOldOrTheWholeNewFile) {
    testkit::TempDir dir;
    dir.write("a.svg", "old");
    // An unusual mode, so that the check at the end can tell a mode carried over from one given to
    // a new file by default.
    chmod((dir / "a.svg").c_str(), 0640);
    {
        ReplacementFile r(dir / "a.svg");
        r.file().write_line("new");
        // Flushed but not committed: the new bytes have left the buffer, and the old name must
        // still show the old content.
        r.file().flush();
        EXPECT_EQ(dir.read("a.svg"), "old");
        auto names = names_in(dir);
        // An assertion that stops the test, since the lines below index both names.
        ASSERT_EQ(names.size(), 2u);
        EXPECT_TRUE(names[0].starts_with(".a.svg.")) << names[0];
        EXPECT_EQ(names[1], "a.svg");
        r.commit();
    }
    EXPECT_EQ(dir.read("a.svg"), "new\r\n");
    EXPECT_EQ(names_in(dir), std::vector<std::string>{"a.svg"});
    struct stat st;
    ASSERT_EQ(stat((dir / "a.svg").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    {
        ReplacementFile r(dir / "a.svg");  // not committed: dropped
        r.file().write_line("unfinished");
    }
    EXPECT_EQ(dir.read("a.svg"), "new\r\n");
    EXPECT_EQ(names_in(dir), std::vector<std::string>{"a.svg"});
}

TEST(ReplacementFile, AnUnfinishedFileIsDeletedOnEveryWayOut) {
    struct Case {
        const char* what;
        std::function<void()> end;
    } cases[] = {
        {"fatal error", [] { fatal_error(101, "writing a.svg"); }},
        {"end of the program", [] { end_program(0); }},
        {"signal", [] { raise(SIGTERM); }},
    };
    for (const Case& c : cases) {
        testkit::TempDir dir;
        dir.write("a.svg", "old");
        testkit::run_in_child(
            [&] {
                // Without a handler SIGTERM would end the child at once, with no chance to delete
                // the file.
                term::install_signal_handlers();
                static ReplacementFile r(dir / "a.svg");
                r.file().write_line("unfinished");
                r.file().flush();
                c.end();
            },
            "");
        // The exit code differs between the cases and is not looked at; what counts is the
        // directory left behind, with the old file untouched and no temporary name beside it.
        EXPECT_EQ(dir.read("a.svg"), "old") << c.what;
        EXPECT_EQ(names_in(dir), std::vector<std::string>{"a.svg"}) << c.what;
    }
}

}  // namespace
