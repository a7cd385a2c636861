// Keys and entries from a non-terminal standard input.
#include "common/platform/keyboard.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include "common/platform/console.h"
#include "tests/kit/testkit.h"

namespace {

// The codes of every key in the input, as "a,b,c" (up to the end of input).
std::string codes_of(const std::string& input, int count) {
    auto run = testkit::run_in_child(
        [count] {
            for (int i = 0; i < count; ++i) con::write(std::to_string(kbd::read_key()) + ",");
        },
        input);
    return run.screen;
}

TEST(Keys, OrdinaryEnterAndExtendedKeys) {
    struct Case {
        std::string input;
        int count;
        const char* codes;
    };
    const Case cases[] = {
        {"ab", 2, "97,98,"},
        {"\r\n\n\r", 3, "13,13,13,"},  // CR LF is one Enter, LF and CR one each
        {"\r\nx\r\r\ny", 4, "13,120,13,13,"},
        {"\n\rx", 3, "13,13,120,"},  // LF CR is two
        {std::string("\0H\0P", 4), 4, "0,72,0,80,"},
        {"\x1b[A\x1bOB\x1b[3~\x1b[1;5C", 8, "0,72,0,80,0,83,0,116,"},
        {"\x1b[99~x", 1, "120,"},  // an unknown sequence is dropped whole
        {"\x1bx", 2, "27,120,"},   // Esc alone
        {"\x1b", 1, "27,"},
        {"\x1b[11~\x1b[21~", 4, "0,59,0,68,"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(codes_of(c.input, c.count), c.codes);
    }
}

TEST(Keys, EveryTerminalSequenceGivesItsScanCode) {
    struct Sequence {
        const char* text;  // after ESC
        int scan;
    };
    const Sequence sequences[] = {
        {"[A", 72},     {"[B", 80},     {"[C", 77},     {"[D", 75},  // Up, Down, Right, Left
        {"OA", 72},     {"OB", 80},     {"OC", 77},     {"OD", 75},     {"[H", 71},
        {"OH", 71},     {"[1~", 71},    {"[7~", 71},                  // Home
        {"[F", 79},     {"OF", 79},     {"[4~", 79},    {"[8~", 79},  // End
        {"[2~", 82},    {"[3~", 83},    {"[5~", 73},    {"[6~", 81},  // Ins, Del, PgUp, PgDn
        {"OP", 59},     {"OQ", 60},     {"OR", 61},     {"OS", 62},   // F1 to F4
        {"[11~", 59},   {"[12~", 60},   {"[13~", 61},   {"[14~", 62},   {"[15~", 63},
        {"[17~", 64},   {"[18~", 65},   {"[19~", 66},   {"[20~", 67},   {"[21~", 68},
        {"[1;5A", 141}, {"[1;5B", 145}, {"[1;5C", 116}, {"[1;5D", 115},  // Ctrl and an arrow
        {"[1;5H", 119}, {"[1;5F", 117}, {"[5;5~", 132}, {"[6;5~", 118},  // Ctrl-Home ...
        {"[[A", 59},    {"[[E", 63},    {"[23~", 133},  {"[24~", 134},   // F1, F5, F11, F12
    };
    // All of them in one input, then a key: a sequence read wrongly shifts
    // or changes what follows it.
    std::string input, expected;
    for (const Sequence& s : sequences) {
        input += '\x1b';
        input += s.text;
        expected += "0," + std::to_string(s.scan) + ",";
    }
    input += 'x';
    EXPECT_EQ(codes_of(input, 2 * static_cast<int>(std::size(sequences)) + 1), expected + "120,");
}

// A key read and a line entry take CR LF alike, whichever comes first.
TEST(Keys, CrLfIsOneEnterForKeysAndEntriesAlike) {
    auto run = testkit::run_in_child(
        [] {
            for (int i = 0; i < 2; ++i) {
                con::write(std::to_string(kbd::read_key()));
                std::string line = kbd::read_line();
                con::write("[" + line + "]");
            }
            con::write(std::to_string(kbd::read_key()));
        },
        "\r\none\r\n\r\ntwo\r\nz");
    EXPECT_EQ(run.screen, "13[one]13[two]122");
}

TEST(Keys, EntriesEndAtAnyLineEnd) {
    auto run = testkit::run_in_child(
        [] {
            for (int i = 0; i < 4; ++i) {
                con::write("[");
                con::write(kbd::read_line());
                con::write("]");
            }
        },
        "one\r\ntwo\rthree\nfour");
    EXPECT_EQ(run.screen, "[one][two][three][four]");
    EXPECT_EQ(run.exit_code, 0);
}

TEST(Keys, WaitingAndEndOfInput) {
    auto run = testkit::run_in_child(
        [] {
            con::write(kbd::key_waiting() ? "waiting " : "not waiting ");  // never off a terminal
            con::write(kbd::wait_key() ? "key " : "none ");
            con::write(std::to_string(kbd::read_key()) + " ");
            con::write(kbd::wait_key() ? "key " : "none ");
            kbd::read_key();
        },
        "k");
    EXPECT_EQ(run.screen, "not waiting key 107 none Error: the keyboard input has ended.\r\n");
    EXPECT_EQ(run.exit_code, 1);
}

// On a terminal a wait for any key leaves the key in the terminal, where the
// next reader finds it, even one that comes after this program has ended.
TEST(Keys, WaitOnATerminalLeavesTheKeyInTheTerminal) {
    auto run = testkit::run_in_pty_child(
        [] {
            con::write("wait ");
            kbd::wait_key();
            pollfd p{STDIN_FILENO, POLLIN, 0};
            char key = 0;
            bool left = poll(&p, 1, 200) == 1 && ::read(STDIN_FILENO, &key, 1) == 1;
            con::write(left ? std::string("left ") + key : std::string("taken"));
        },
        {{"wait ", "k"}});
    EXPECT_EQ(run.screen, "wait left k");
}

}  // namespace

TEST(Keys, TerminalEntriesAreEchoedAndKeepTabs) {
    auto run = testkit::run_in_pty_child(
        [] {
            con::write("> ");
            std::string line = kbd::read_line();
            for (std::size_t p; (p = line.find('\t')) != std::string::npos;)
                line.replace(p, 1, "<tab>");
            con::write("[" + line + "]");
        },
        {{"> ", "5\t2x\x7f\r"}});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_NE(run.screen.find("[5<tab>2]"), std::string::npos) << run.screen;
}

TEST(Keys, TerminalEntriesAndKeysTakeCrLfAsOneEnter) {
    auto run = testkit::run_in_pty_child(
        [] {
            con::write("> ");
            std::string line = kbd::read_line();
            con::write("[" + line + "]");
            con::write(std::to_string(kbd::read_key()) + ",");
            con::write(std::to_string(kbd::read_key()));
        },
        {{"> ", "one\r\n\r\nz"}});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_NE(run.screen.find("[one]13,122"), std::string::npos) << run.screen;
}
