// Text files: line conventions, DOS error numbers, checked and remembered failures.
#include "common/platform/files.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <numeric>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/numtext.h"
#include "common/platform/console.h"
#include "common/platform/exit.h"
#include "common/platform/terminal.h"
#include "tests/kit/testkit.h"

namespace {

TEST(TextFile, LineEndsCtrlZAndTokens) {
    testkit::TempDir dir;
    dir.write("t.txt", "one\r\ntwo\rthree\n\n  4.5 rest\r\n\t-6\r\n" + std::string(300, 'x') +
                           "\r\nlast\x1a" + "after");
    TextFile f(dir / "t.txt");
    f.reset();
    EXPECT_EQ(f.read_line(), "one");
    EXPECT_EQ(f.read_line(), "two");
    EXPECT_EQ(f.read_line(), "three");
    EXPECT_EQ(read_real_line(f), 4.5);  // the empty line before it is passed over
    EXPECT_EQ(read_integer_line(f), -6);
    EXPECT_EQ(f.read_line(), std::string(255, 'x'));
    EXPECT_FALSE(f.eof());
    EXPECT_EQ(f.read_line(), "last");
    EXPECT_TRUE(f.eof());  // Ctrl-Z ends the input
    EXPECT_EQ(f.read_line(), "");
    EXPECT_EQ(read_real(f), 0);  // at the end a number reads as 0
}

TEST(TextFile, LinesAndTokensAcrossTheEndsOfTheReadingBuffer) {
    // Lines of every length up to 300 characters with each kind of line end,
    // read through buffers smaller and larger than they are. A tab and a
    // control byte sit at places that move from line to line: they are part
    // of the line.
    const char* const ends[] = {"\r\n", "\n", "\r"};
    std::string text;
    std::vector<std::string> lines;
    for (int i = 0; i < 600; ++i) {
        const std::size_t length = static_cast<std::size_t>(i % 301);
        std::string line(length, static_cast<char>('a' + i % 26));
        if (length > 0) {
            line[static_cast<std::size_t>(i) % length] = '\t';
            line[static_cast<std::size_t>(5 * i + 1) % length] = '\x01';
        }
        lines.push_back(line);
        text += lines.back() + ends[i % 3];
    }
    std::string tokens;
    for (int i = 1; i <= 300; ++i)
        tokens += std::string(static_cast<std::size_t>(i), '7') + (i % 2 ? " \t" : "\r\n\n");
    // Other control characters and bytes above 127 belong to a token.
    const std::string odd_token =
        "1\x01"
        "2\x1b"
        "3\xe9"
        "4\x7f"
        "5\x80"
        "6.25E+0001\x1f";
    tokens += odd_token + "\r\n";
    testkit::TempDir dir;
    dir.write("lines.txt", text);
    dir.write("tokens.txt", tokens);
    for (std::size_t buffer : {16, 64, 255, 256, 1000, 1 << 16}) {
        SCOPED_TRACE("buffer " + std::to_string(buffer));
        TextFile base(dir / "lines.txt"), f;
        base.reset();
        f.open_view(base, 0, buffer);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i % 2)
                EXPECT_EQ(f.view_line(TextFile::kNoLimit), lines[i]) << i;
            else
                EXPECT_EQ(f.view_line(), lines[i].substr(0, 255)) << i;
        }
        EXPECT_TRUE(f.eof());

        f.open_view(base, 0, buffer);
        EXPECT_EQ(f.skip_number_lines(1000), 598);  // the two empty lines hold no number
        TextFile numbers(dir / "tokens.txt");
        numbers.reset();
        f.open_view(numbers, 0, buffer);
        for (std::size_t i = 1; i <= 300; ++i)
            EXPECT_EQ(f.view_token(), std::string(std::min<std::size_t>(i, 255), '7'));
        EXPECT_EQ(f.view_token(), odd_token);
        EXPECT_EQ(f.view_token(), "");
    }
}

TEST(TextFile, NumberLinesAcrossTheEndsOfTheReadingBuffer) {
    // Each number line is followed by a line of text, which must be the next
    // line read: the rest of the number's line is passed over, whatever
    // follows the token, the kind of line end and where the buffer ends.
    const std::string tokens[] = {"1.5", "-2", "3E+0002", std::string(300, '9'), "5"};
    const char* const befores[] = {"", "  ", "\t", "\r\n\r\n", "\n \r"};
    const char* const afters[] = {"\r\n", "\n", "\r", " rest\r\n", "\t\r\n", " \r"};
    std::string text;
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < 60; ++i) {
        text +=
            befores[i % 5] + tokens[i % 5] + afters[i % 6] + "line " + std::to_string(i) + "\r\n";
        expected.push_back(tokens[i % 5].substr(0, 255));
    }
    text += "7\x1a";
    testkit::TempDir dir;
    dir.write("numbers.txt", text);
    dir.write("directives.txt", "dotted 170\r\nB\r\n7 rest\r\nnext\r\n");
    TextFile base(dir / "numbers.txt");
    base.reset();
    std::vector<std::size_t> buffers(40);
    std::iota(buffers.begin(), buffers.end(), 1);
    buffers.push_back(1 << 16);
    for (std::size_t buffer : buffers) {
        SCOPED_TRACE("buffer " + std::to_string(buffer));
        TextFile f;
        f.open_view(base, 0, buffer);
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(f.view_number_line(), expected[i]) << i;
            EXPECT_EQ(f.view_line(), "line " + std::to_string(i));
        }
        EXPECT_EQ(f.view_number_line(), "7");
        EXPECT_TRUE(f.eof());
        EXPECT_EQ(f.view_number_line(), "");

        // A token that begins with a byte to keep the line for leaves the
        // rest of its line to be read.
        TextFile directives(dir / "directives.txt"), g;
        directives.reset();
        g.open_view(directives, 0, buffer);
        EXPECT_EQ(g.view_number_line("Bd"), "dotted");
        EXPECT_EQ(g.view_line(), " 170");
        EXPECT_EQ(g.view_number_line("Bd"), "B");
        EXPECT_EQ(g.view_line(), "");
        EXPECT_EQ(g.view_number_line("Bd"), "7");
        EXPECT_EQ(g.view_line(), "next");
    }
}

TEST(TextFile, WritesCrLf) {
    testkit::TempDir dir;
    TextFile f(dir / "o.txt");
    f.rewrite();
    f.write_line("a");
    f.write("b");
    f.end_line();
    f.close();
    EXPECT_EQ(dir.read("o.txt"), "a\r\nb\r\n");
}

TEST(DosErrors, FromErrno) {
    testkit::TempDir dir;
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
    auto run = testkit::run_in_child(
        [&] {
            TextFile f(dir / "nodir/x.dat");
            f.reset();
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

TEST(Failures, AnUncheckedFailureIsRememberedUntilTheNextCheck) {
    testkit::TempDir dir;
    dir.write("data.dat", "1\r\nbad\r\n3\r\n");
    auto run = testkit::run_in_child(
        [&] {
            TextFile in(dir / "data.dat"), out(dir / "out.dat");
            in.reset();
            {
                io::Unchecked quiet;
                read_real_line(in);
                read_real_line(in);                                        // fails: remembered
                con::line("value " + std::to_string(read_real_line(in)));  // does nothing: 0
                out.rewrite();                                             // does nothing either
            }
            con::line("checked next");
            in.reset();  // reports the remembered failure as its own
        },
        "");
    EXPECT_EQ(run.exit_code, 106);
    EXPECT_EQ(run.screen, "value 0.000000\r\nchecked next\r\nRuntime error 106 at opening " +
                              dir.path() + "/data.dat.\r\n");
    EXPECT_FALSE(dir.exists("out.dat"));
}

TEST(Failures, OutputWrittenBeforeAnEndIsKept) {
    testkit::TempDir dir;
    auto run = testkit::run_in_child(
        [&] {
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

// The names a directory holds.
std::vector<std::string> names_in(const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(directory))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ReplacementFile, TheNameHoldsTheOldOrTheWholeNewFile) {
    testkit::TempDir dir;
    dir.write("a.svg", "old");
    chmod((dir / "a.svg").c_str(), 0640);
    {
        ReplacementFile r(dir / "a.svg");
        r.file().write_line("new");
        r.file().flush();
        EXPECT_EQ(dir.read("a.svg"), "old");
        auto names = names_in(dir.path());
        ASSERT_EQ(names.size(), 2u);
        EXPECT_TRUE(names[0].starts_with(".new-")) << names[0];
        EXPECT_EQ(names[1], "a.svg");
        r.commit();
    }
    EXPECT_EQ(dir.read("a.svg"), "new\r\n");
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"a.svg"});
    struct stat st;
    ASSERT_EQ(stat((dir / "a.svg").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    {
        ReplacementFile r(dir / "a.svg");  // not committed: dropped
        r.file().write_line("unfinished");
    }
    EXPECT_EQ(dir.read("a.svg"), "new\r\n");
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"a.svg"});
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
                term::install_signal_handlers();
                static ReplacementFile r(dir / "a.svg");
                r.file().write_line("unfinished");
                r.file().flush();
                c.end();
            },
            "");
        EXPECT_EQ(dir.read("a.svg"), "old") << c.what;
        EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"a.svg"}) << c.what;
    }
}

// A driver that runs routines over many inputs in one process has every way
// out throw: the line is written, the files passed on the way up are closed
// (an output flushed, an unfinished replacement deleted), and the process
// goes on to its next input.
TEST(Failures, WaysOutThrowForADriverInOneProcess) {
    testkit::TempDir dir;
    dir.write("a.svg", "old");
    auto run = testkit::run_in_child(
        [&] {
            throw_at_end();
            for (int input = 1; input <= 2; ++input) {
                try {
                    TextFile out(dir / "out.dat");
                    out.rewrite();
                    out.write_line("input " + std::to_string(input));
                    ReplacementFile r(dir / "a.svg");
                    r.file().write_line("unfinished");
                    TextFile in(dir / "missing.dat");
                    in.reset();
                } catch (const ProgramEnd& end) {
                    con::line("exit code " + std::to_string(end.code));
                }
            }
        },
        "");
    EXPECT_EQ(run.exit_code, 0);
    const std::string line = "Runtime error 2 at opening " + (dir / "missing.dat") + ".\r\n";
    EXPECT_EQ(run.screen, line + "exit code 2\r\n" + line + "exit code 2\r\n");
    EXPECT_EQ(dir.read("out.dat"), "input 2\r\n");
    EXPECT_EQ(dir.read("a.svg"), "old");
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"a.svg", "out.dat"}));
}

TEST(BinaryFiles, AReplacedFileTakesItsNameOnlyWhenWhole) {
    testkit::TempDir dir;
    auto at = [&](const char* name) { return binary::FileAt{binary::here, dir / name}; };
    auto put = [&](const char* name, char c, std::size_t n) {
        const std::string bytes(n, c);
        return binary::replace_file(at(name), reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                    bytes.size());
    };
    dir.write("B.cmp", std::string(100, 'b'));
    chmod((dir / "B.cmp").c_str(), 0640);

    // Fresh, then over old files of other lengths, one after another in one
    // directory, as a walk writes them; then the program ends.
    auto run = testkit::run_in_child(
        [&] {
            int results = put("A.cmp", 'a', 100) | put("A.cmp", 'A', 30) | put("B.cmp", 'B', 10) |
                          put("A.cmp", 'C', 5) | put("B.cmp", 'D', 200);
            end_program(results == 0 ? 0 : 1);
        },
        "");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(dir.read("A.cmp"), std::string(5, 'C'));
    EXPECT_EQ(dir.read("B.cmp"), std::string(200, 'D'));
    struct stat st;
    ASSERT_EQ(stat((dir / "B.cmp").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);  // the old file's permissions
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"A.cmp", "B.cmp"}));

    // Writes that fail (beyond a file-size limit of 50 bytes) keep the old
    // file whole and leave nothing else behind, fresh or not, also after a
    // replacement that went well.
    auto failed = testkit::run_in_child(
        [&] {
            rlimit limit{50, 50};
            setrlimit(RLIMIT_FSIZE, &limit);
            bool good = put("B.cmp", 'E', 20) == 0;
            bool over_old = put("A.cmp", 'x', 200) == dos::kDiskWriteError;
            bool fresh = put("N.cmp", 'x', 200) == dos::kDiskWriteError;
            end_program(good && over_old && fresh ? 0 : 1);
        },
        "");
    EXPECT_EQ(failed.exit_code, 0);
    EXPECT_EQ(dir.read("A.cmp"), std::string(5, 'C'));
    EXPECT_EQ(dir.read("B.cmp"), std::string(20, 'E'));
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"A.cmp", "B.cmp"}));

    // A program ended by a signal leaves nothing behind either.
    auto interrupted = testkit::run_in_child(
        [&] {
            term::install_signal_handlers();
            if (put("A.cmp", 'S', 9) == 0) raise(SIGINT);
        },
        "");
    EXPECT_EQ(interrupted.exit_code, -1);
    EXPECT_EQ(dir.read("A.cmp"), std::string(9, 'S'));
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"A.cmp", "B.cmp"}));

    // A read-only file is refused as it is written in place; a link is
    // written through.
    chmod((dir / "A.cmp").c_str(), 0444);
    if (geteuid() != 0) {
        EXPECT_EQ(put("A.cmp", 'r', 5), dos::kAccessDenied);
    }
    chmod((dir / "A.cmp").c_str(), 0644);
    std::filesystem::create_symlink("A.cmp", dir / "L.cmp");
    ASSERT_EQ(put("L.cmp", 'l', 7), 0);
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "L.cmp"));
    EXPECT_EQ(dir.read("A.cmp"), std::string(7, 'l'));
}

// What the names and permissions of replaced files are: a file with a second
// name is written in place, so that both names keep showing the same
// contents; a new file takes the permissions of a new file even when it is
// written into the spare that an old file of other permissions left.
TEST(BinaryFiles, OtherNamesAndPermissionsOfReplacedFiles) {
    testkit::TempDir dir;
    auto put = [&](const char* name, char c, std::size_t n) {
        const std::string bytes(n, c);
        return binary::replace_file(binary::FileAt{binary::here, dir / name},
                                    reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                    bytes.size());
    };
    auto mode = [&](const char* name) {
        struct stat st;
        return stat((dir / name).c_str(), &st) == 0 ? st.st_mode & 07777 : 0u;
    };
    dir.write("A.cmp", std::string(50, 'a'));
    ASSERT_EQ(link((dir / "A.cmp").c_str(), (dir / "copy.cmp").c_str()), 0);
    dir.write("P.cmp", std::string(50, 'p'));
    chmod((dir / "P.cmp").c_str(), 0600);
    auto run = testkit::run_in_child(
        [&] {
            umask(022);
            // P.cmp's old contents become the spare, which then takes N.cmp's.
            int results = put("A.cmp", 'A', 20) | put("P.cmp", 'P', 30) | put("N.cmp", 'N', 40);
            end_program(results == 0 ? 0 : 1);
        },
        "");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(dir.read("A.cmp"), std::string(20, 'A'));
    EXPECT_EQ(dir.read("copy.cmp"), std::string(20, 'A'));
    struct stat a, copy;
    ASSERT_EQ(stat((dir / "A.cmp").c_str(), &a), 0);
    ASSERT_EQ(stat((dir / "copy.cmp").c_str(), &copy), 0);
    EXPECT_EQ(a.st_ino, copy.st_ino);
    EXPECT_EQ(dir.read("P.cmp"), std::string(30, 'P'));
    EXPECT_EQ(mode("P.cmp"), 0600u);
    EXPECT_EQ(dir.read("N.cmp"), std::string(40, 'N'));
    EXPECT_EQ(mode("N.cmp"), 0644u);
    EXPECT_EQ(names_in(dir.path()),
              (std::vector<std::string>{"A.cmp", "N.cmp", "P.cmp", "copy.cmp"}));
}

}  // namespace
