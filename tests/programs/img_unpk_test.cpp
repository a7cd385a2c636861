// Img_Unpk run as a program, on files that Img_Pack wrote and on hand-made
// ones: round trips of the screen sizes, the size table, the overwrite
// question and files that are no compressed pictures.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/kit/testkit.h"

namespace {

namespace fs = std::filesystem;
using testkit::crlf;

// Runs the program with the temporary directory as its working directory, so bare names such as P
// resolve there. The keys are the input typed at its questions; with none given, a test expects no
// question.
testkit::Run unpack(const testkit::TempDir& dir, const std::vector<std::string>& args,
                    const std::string& keys = "") {
    return testkit::run("Img_Unpk", args, keys, dir.path());
}

// A picture with zero stretches, strokes and every byte value.
std::string some_picture(std::size_t size) {
    std::string p(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        if (i % 700 < 90 || i % 13 == 0) p[i] = static_cast<char>(i * 7 % 255 + 1);
    return p;
}

TEST(ImgUnpk, HelpWithoutParameters) {
    testkit::TempDir dir;
    auto run = unpack(dir, {});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.screen,
              crlf("Program Img_Unpk:\n"
                   "\n"
                   "This program expands a .CMP file back into a .PIC file.  Note that since\n"
                   "ROVEZIZ can read a compressed file, there is normally no need to expand\n"
                   "a compressed .PIC file.  Program usage is simply:\n"
                   "\n"
                   "  Img_Unpk File\n"
                   "\n"
                   "Where File is assumed to be a .CMP file.  The expanded output will\n"
                   "be written to File.PIC.\n"));
}

TEST(ImgUnpk, PicturesComeBackFromTheCompressor) {
    // The first three sizes come back whole. The last is cut: of 38,559 bytes only the first
    // 38,399 return, which the substr below allows for without shortening the smaller ones.
    for (std::size_t size : {16384u, 32766u, 38399u, 38559u}) {
        testkit::TempDir dir;
        const std::string original = some_picture(size);
        dir.write("P.pic", original);
        ASSERT_EQ(testkit::run("Img_Pack", {"P"}, "", dir.path()).exit_code, 0);
        // With the original gone, no overwrite question arises and the bytes read below can only
        // come from the expander.
        fs::remove(dir / "P.pic");
        auto run = unpack(dir, {"P"});
        EXPECT_EQ(run.exit_code, 0) << size;
        EXPECT_EQ(run.screen, "") << size;
        EXPECT_EQ(dir.read("P.pic"), original.substr(0, 38399)) << size;
    }
}

// The compressor takes a picture of any such length, here 1,000 bytes, but the expander refuses a
// size it does not know.
TEST(ImgUnpk, UnknownScreenSizeWritesNoPicture) {
    testkit::TempDir dir;
    dir.write("P.pic", some_picture(1000));
    ASSERT_EQ(testkit::run("Img_Pack", {"P"}, "", dir.path()).exit_code, 0);
    fs::remove(dir / "P.pic");
    auto run = unpack(dir, {"P.cmp"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.screen, "Error: screen size = 1000 is not known.\r\n");
    EXPECT_FALSE(dir.exists("P.pic"));

    // An existing picture keeps its contents; the question comes first.
    dir.write("P.pic", "keep");
    // Even after a yes the old picture must survive, so the size has to be checked before the
    // output file is opened for writing.
    auto asked = unpack(dir, {"P"}, "y");
    EXPECT_EQ(asked.exit_code, 1);
    EXPECT_NE(asked.screen.find("P.pic already exists; overwrite? (y or n) "), std::string::npos);
    EXPECT_GT(asked.screen.find("Error: screen size = 1000"), asked.screen.find("already exists"));
    EXPECT_EQ(dir.read("P.pic"), "keep");
}

TEST(ImgUnpk, SizeFieldOnlyGivesABlankPicture) {
    testkit::TempDir dir;
    // The size field is stored low byte first: 0x00, 0x40 is 0x4000, or 16,384. The explicit
    // length keeps the zero byte in the string. No runs follow, so the whole picture stays zero.
    dir.write("B.cmp", std::string("\x00\x40", 2));
    EXPECT_EQ(unpack(dir, {"B"}).exit_code, 0);
    EXPECT_EQ(dir.read("B.pic"), std::string(16384, '\0'));
}

TEST(ImgUnpk, MissingFile) {
    testkit::TempDir dir;
    auto run = unpack(dir, {"PIC1"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.screen, "PIC1.cmp does not exist.\r\n");
    EXPECT_FALSE(dir.exists("PIC1.pic"));
}

TEST(ImgUnpk, NewNameTypedAtTheQuestion) {
    testkit::TempDir dir;
    dir.write("A.cmp", std::string("\x00\x40", 2));
    // This file brings up the question. The three Backspaces take off "pic" and leave "A.", so the
    // typed ending makes A.new.
    dir.write("A.pic", "keep");
    // n, then End, three Backspaces, "new" and Enter in the line editor.
    auto run = unpack(dir, {"A"}, std::string("n\0O", 3) + "\b\b\bnew\r");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(dir.read("A.pic"), "keep");
    EXPECT_EQ(dir.read("A.new"), std::string(16384, '\0'));
}

TEST(ImgUnpk, PathWithDirectoriesWritesNextToTheFile) {
    testkit::TempDir dir;
    fs::create_directories(dir / "PICS");
    fs::create_directories(dir / "work");
    dir.write("PICS/A.CMP", std::string("\xFE\x7F", 2));  // 32,766
    // Started in work, the program must still put its output in PICS, beside the input.
    auto run = testkit::run("Img_Unpk", {"../PICS/A.CMP"}, "", dir / "work");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(dir.read("PICS/A.pic"), std::string(32766, '\0'));
}

TEST(ImgUnpk, FilesThatAreNoCompressedPictures) {
    // Zero runs up to the end of the picture buffer, then one literal byte too many.
    std::string past_end("\x00\x40", 2);
    // Each pair means 255 zeros and no literals, so 157 pairs cover 40,035 bytes. The three bytes
    // after them add one zero and one literal, 2, at offset 40,036.
    for (int i = 0; i < 157; ++i) past_end += std::string("\xFF\x00", 2);
    past_end += std::string("\x01\x01\x02", 3);

    struct Case {
        const char* what;
        std::string file;
        std::string message;
    };
    // The first file has 2 + 50,000 = 50,002 bytes, one over the limit. The second has a known
    // size, so only its runs can fail. An empty file counts as size 0.
    const Case cases[] = {
        {"too long", std::string("\x00\x40", 2) + std::string(50000, '\0'),
         "Error: X.cmp is longer than 50001 bytes: it is not a compressed picture.\r\n"},
        {"runs past the picture", past_end,
         "Error: the runs of X.cmp reach beyond the end of a picture.\r\n"},
        {"empty", "", "Error: screen size = 0 is not known.\r\n"},
    };
    for (const auto& c : cases) {
        testkit::TempDir dir;
        dir.write("X.cmp", c.file);
        auto run = unpack(dir, {"X"});
        EXPECT_EQ(run.exit_code, 1) << c.what;
        EXPECT_EQ(run.screen, c.message) << c.what;
        EXPECT_FALSE(dir.exists("X.pic")) << c.what;
    }
}

TEST(ImgUnpk, ReadAndWriteFailures) {
    testkit::TempDir dir;
    // A directory under the file's name exists but cannot be read as a file, whatever rights the
    // test runs with.
    fs::create_directories(dir / "D.cmp");
    auto unreadable = unpack(dir, {"D"});
    EXPECT_EQ(unreadable.exit_code, 1);
    EXPECT_EQ(unreadable.screen, "Error: D.cmp cannot be read.\r\n");

    dir.write("W.cmp", std::string("\x00\x40", 2));
    fs::create_directories(dir / "W.pic");
    // The y answers the overwrite question, since W.pic exists as a directory; the error is
    // therefore searched for in the screen instead of compared with all of it.
    auto unwritable = unpack(dir, {"W"}, "y");
    EXPECT_EQ(unwritable.exit_code, 1);
    EXPECT_NE(unwritable.screen.find("Error: W.pic could not be written.\r\n"), std::string::npos);
}

}  // namespace
