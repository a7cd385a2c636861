/*
 * Runs Raw_Demo in a scratch directory and compares the file it writes with one built here byte by
 * byte. The expected file joins fixed numbers with two texts, stored as one four-byte float per
 * character. One test also runs the program twice to see the file replaced; the other checks the
 * exit code and message when the file cannot be created or written.
 */
#include <filesystem>
#include <gtest/gtest.h>

#include "tests/kit/testkit.h"

namespace {

std::string bytes(std::initializer_list<unsigned char> list) {
    return std::string(list.begin(), list.end());
}

// The little-endian single-precision record of a character code, built from
// the float layout itself: exponent 127 + e, the bits below the leading one.
std::string code_record(unsigned n) {
    unsigned e = 0;
    while ((n >> (e + 1)) != 0) ++e;
    // For 'B', 66 is 64 + 2, so e is 6: the exponent field is 133 and the 2 moves up by 17, giving
    // 0x42840000. n must be at least 1, since 0 has no leading one.
    std::uint32_t bits = (127u + e) << 23 | (n - (1u << e)) << (23 - e);
    return bytes({static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8),
                  static_cast<unsigned char>(bits >> 16), static_cast<unsigned char>(bits >> 24)});
}

std::string text_records(const std::string& text) {
    std::string out;
    for (unsigned char c : text) out += code_record(c);
    return out + bytes({0, 0, 0, 0});
}

std::string expected_file() {
    return bytes({0x00, 0x00, 0x80, 0xBF}) + text_records("Binary data file: example data") +
           text_records("(This label is included in the data file)") +
           bytes({0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0xA0, 0x40}) +
           bytes({0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x3F, 0xAB, 0xAA,
                  0xAA, 0x3E, 0x00, 0x00, 0x80, 0x3E, 0xCD, 0xCC, 0x4C, 0x3E}) +
           bytes({0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x80, 0x3F, 0xAB, 0xAA,
                  0x2A, 0x3F, 0x00, 0x00, 0x00, 0x3F, 0xCD, 0xCC, 0xCC, 0x3E});
}

TEST(RawDemo, WritesTheExampleByteForByteAndReplacesIt) {
    ASSERT_EQ(code_record('B'), bytes({0x00, 0x00, 0x84, 0x42}));
    testkit::TempDir tmp;
    tmp.write("Raw_Demo.dat", std::string(1000, 'z'));  // replaced, not appended to
    for (int run = 1; run <= 2; ++run) {
        auto r = testkit::run("Raw_Demo", {}, "", tmp.path());
        EXPECT_EQ(r.exit_code, 0) << "run " << run;
        EXPECT_EQ(r.screen, "") << "run " << run;
        std::string file = tmp.read("Raw_Demo.dat");
        // The size is 4 + 31 * 4 + 42 * 4 + 8 + 20 + 20, each text having one closing zero record.
        EXPECT_EQ(file.size(), 344u) << "run " << run;
        EXPECT_EQ(file, expected_file()) << "run " << run;
    }
}

TEST(RawDemo, AFileThatCannotBeWrittenIsAFatalError) {
    struct Case {
        const char* what;
        int code;
        const char* screen;
    } cases[] = {
        {"directory", 5, "Runtime error 5 at creating Raw_Demo.dat.\r\n"},
        {"full disk", 101, "Runtime error 101 at writing Raw_Demo.dat.\r\n"},
    };
    for (const Case& c : cases) {
        testkit::TempDir tmp;
        // A directory of that name already fails at creation, while /dev/full opens and then
        // refuses the data.
        if (c.code == 5)
            std::filesystem::create_directory(tmp / "Raw_Demo.dat");
        else
            std::filesystem::create_symlink("/dev/full", tmp / "Raw_Demo.dat");
        auto r = testkit::run("Raw_Demo", {}, "", tmp.path());
        EXPECT_EQ(r.exit_code, c.code) << c.what;
        EXPECT_EQ(r.screen, c.screen) << c.what;
    }
}

}  // namespace
