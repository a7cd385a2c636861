/*
 * Exercises file name extensions, command-line parameters with their keyboard fallback, pauses,
 * and the ways a program ends. Functions that only compute are called directly over tables of
 * cases. Whatever reads keys, writes the screen or may end the process runs in a child through
 * with_program, and the test compares the exit code and the screen text that come back.
 */
#include "common/dialogue.h"

#include <gtest/gtest.h>

#include "common/platform/console.h"
#include "tests/kit/testkit.h"

namespace {

// Runs body as a program started with the given parameters and keys.
testkit::Run with_program(std::vector<std::string> params, const std::string& keys,
                          const std::function<void()>& body) {
    // The body runs in a child because several cases end the process. start_program has to come
    // first, since the body's parameter calls depend on what it was given.
    return testkit::run_in_child(
        [&] {
            // The program name takes index 0, so params[0] becomes parameter 1 in the calls below.
            // The pointers lead into params, which outlives the run.
            std::vector<char*> argv{const_cast<char*>("prog")};
            for (auto& p : params) argv.push_back(p.data());
            start_program(static_cast<int>(argv.size()), argv.data());
            body();
        },
        keys);
}

TEST(DefaultExtension, AddsOnlyWhereThereIsNone) {
    struct Case {
        const char* name;
        const char* result;
    };
    // A dot anywhere stops the default from being added, even one in a directory: RUN.1/DATA and
    // ../DATA stay as they are, while dir/ has no dot and gets one.
    const Case cases[] = {
        {"DATA", "DATA.dat"},   {"DATA.TXT", "DATA.TXT"},
        {"DATA.", "DATA."},     {"RUN.1/DATA", "RUN.1/DATA"},
        {"../DATA", "../DATA"}, {"", ".dat"},
        {"a..b", "a..b"},       {"dir/", "dir/.dat"},
    };
    for (const auto& c : cases) {
        std::string name = c.name;
        default_extension(name, ".dat");
        EXPECT_EQ(name, c.result) << c.name;
    }
    // An extension given without its dot gets one, so PIC and cmp make PIC.cmp.
    std::string name = "PIC";
    default_extension(name, "cmp");
    EXPECT_EQ(name, "PIC.cmp");
}

TEST(ReplaceExtension, ChangesOnlyTheLastComponent) {
    // Unlike the default above, only a dot in the last component counts here, so RUN.1/A gains
    // .cmp. The last dot is the one that matters: A.B.PIC becomes A.B.cmp, and A. does not end up
    // with two dots.
    const std::pair<const char*, const char*> cases[] = {
        {"A.PIC", "A.cmp"},         {"PIC1", "PIC1.cmp"},   {"../PICS/A.PIC", "../PICS/A.cmp"},
        {"RUN.1/A", "RUN.1/A.cmp"}, {"A.B.PIC", "A.B.cmp"}, {"A.", "A.cmp"},
        {"/x/.pic", "/x/.cmp"},
    };
    for (auto [path, result] : cases) EXPECT_EQ(replace_extension(path, ".cmp"), result) << path;
}

TEST(Parameters, AnOptionIsASlashAndNoOther) {
    // An empty result means the parameter is no option. A second slash makes it a path, as in
    // /tmp/out.csv, but /x.svg has just one and is taken as an option. Letters come back in lower
    // case.
    const std::pair<const char*, const char*> cases[] = {
        {"/e", "/e"}, {"/W", "/w"},         {"/S640x480", "/s640x480"},
        {"/", "/"},   {"/x.svg", "/x.svg"}, {"/tmp/out.csv", ""},
        {"out", ""},  {"a/b", ""},          {"", ""},
    };
    for (auto [parameter, option] : cases) EXPECT_EQ(option_of(parameter), option) << parameter;
}

TEST(FileExists, OnlyAMissingEntryInAnExistingDirectoryIsFree) {
    testkit::TempDir dir;
    dir.write("here.dat", "x");
    EXPECT_TRUE(file_exists(dir / "here.dat"));
    EXPECT_TRUE(file_exists(dir.path()));
    EXPECT_FALSE(file_exists(dir / "missing.dat"));
    EXPECT_TRUE(file_exists(dir / "no_such_dir/missing.dat"));
}

TEST(Parameters, CommandLineFirstThenPrompts) {
    // 12x does not convert: it gives a warning and 0 without a prompt, so the key 7 is left for C.
    // $1F is hexadecimal, 16 + 15 = 31. Only parameter 4 is absent, so only its prompt appears.
    auto run = with_program({"in", "12x", "$1F"}, "7\n", [] {
        std::string s;
        std::int32_t a, b, c;
        get_string_parameter(1, "Name: ", s);
        get_integer_parameter(2, "A: ", a);
        get_integer_parameter(3, "B: ", b);
        get_integer_parameter(4, "C: ", c);
        con::line(s + " " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c));
    });
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.screen, "Warning!  Error in command line parameter  2\r\nC: in 0 31 7\r\n");
}

TEST(Parameters, KeyboardEntriesAreRetriedUntilTheyConvert) {
    // Empty lines are skipped, "abc" is retried, "12 abc" gives 12 and the rest
    // of its line is discarded.
    auto run = with_program({}, "\n\nabc\n12 abc\n-2.5e1 x\n", [] {
        std::int32_t i;
        double r;
        get_integer_parameter(1, "Int: ", i);
        get_real_parameter(2, "Real: ", r);
        con::line(std::to_string(i) + " " + std::to_string(r));
    });
    // The prompt returns after the failed abc but not after the empty lines. Entries are not
    // echoed here, so Real: follows Int: directly.
    EXPECT_EQ(run.screen, "Int: *** Error in entry; try again ***\r\nInt: Real: 12 -25.000000\r\n");

    // The first parameter only fills place 1. 1e99 is a well-formed number but too large for
    // Real6, so it is reported and read as 0 just like x.
    run = with_program({"a", "1e99", "x"}, "", [] {
        Real6 big, bad;
        get_real_parameter(2, "", big);
        get_real_parameter(3, "", bad);
        con::line(std::to_string(big.value()) + " " + std::to_string(bad.value()));
    });
    EXPECT_EQ(run.screen,
              "Warning!  Error in command line parameter  2\r\n"
              "Warning!  Error in command line parameter  3\r\n0.000000 0.000000\r\n");
}

TEST(Parameters, EndOfKeyboardInput) {
    auto run = with_program({}, "1", [] {
        std::string s;
        get_string_parameter(1, "Name: ", s);  // the unfinished line is an entry
        get_string_parameter(2, "Other: ", s);
    });
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.screen, "Name: Other: Error: the keyboard input has ended.\r\n");
}

TEST(StartProgram, MemoryThatCannotBeHadIsRuntimeError203) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the address sanitizer ends the program itself on such a request";
#endif
    auto run = with_program({"x"}, "", [] {
        // 2^62 bytes is below the vector's own limit on a 64-bit platform, so the request reaches
        // the allocator and fails there with bad_alloc, not with length_error.
        std::vector<char> huge(std::size_t{1} << 62);
        con::line(std::to_string(huge.size()));
    });
    EXPECT_EQ(run.exit_code, 203);
    EXPECT_EQ(run.screen, "Runtime error 203 at taking memory.\r\n");
}

TEST(MorePause, EscEndsOtherKeysGoOn) {
    auto body = [] {
        more_pause();
        con::write("on");
        more_pause();
        con::write("end");
    };
    auto run = with_program({}, "x\x1b", body);
    EXPECT_EQ(run.exit_code, 0);
    // x ends the first pause and Esc ends the program with code 0, so end is missing. Eight spaces
    // between two carriage returns wipe the eight characters of the prompt.
    EXPECT_EQ(run.screen, "--more--\r        \ron--more--\r        \r");
    // An extended key leaves its scan code pending: the second pause ends at once.
    run = with_program({}, std::string("\0H", 2), body);
    EXPECT_EQ(run.screen, "--more--\r        \ron--more--\r        \rend");
    // At the end of the input a pause goes on as for a key.
    run = with_program({}, "", body);
    EXPECT_EQ(run.screen, "--more--\r        \ron--more--\r        \rend");
}

}  // namespace
