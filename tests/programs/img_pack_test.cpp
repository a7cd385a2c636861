// Img_Pack run as a program: names and patterns, the walk and its listing,
// the options, the overwrite question, and pictures that cannot be compressed;
// and the walk called in-process, for what it tells its caller.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <sys/resource.h>

#include "common/platform/console.h"
#include "picture/img_pack/compress.h"
#include "picture/picture.h"
#include "tests/kit/testkit.h"

namespace {

namespace fs = std::filesystem;
using testkit::crlf;

// A small picture and its compressed file, byte for byte.
const std::string picture("\x41\x00\x00\x42", 4);
const std::string compressed("\x04\x00\x00\x01\x41\x02\x01\x42", 8);

// A picture of a known screen size, which /d deletes, and its compressed file.
const std::string whole_picture = std::string(picture).append(16384 - picture.size(), '\x07');
const std::string whole_compressed = [] {
    std::vector<std::uint8_t> out;
    encode_picture(
        {reinterpret_cast<const std::uint8_t*>(whole_picture.data()), whole_picture.size()},
        nullptr, out);
    return std::string(out.begin(), out.end());
}();

testkit::Run pack(const testkit::TempDir& dir, const std::vector<std::string>& args,
                  const std::string& keys = "", const std::vector<std::string>& env = {}) {
    return testkit::run("Img_Pack", args, keys, dir.path(), 20, env);
}

TEST(ImgPack, HelpWithoutParameters) {
    testkit::TempDir dir;
    auto run = pack(dir, {});
    EXPECT_EQ(run.exit_code, 1);
    auto help = testkit::split_lines(run.screen);
    ASSERT_EQ(help.size(), 16u);
    EXPECT_EQ(help[0], "Program Img_Pack:");
    EXPECT_EQ(help[6], "  Img_Pack File [/s /d /o]");
    EXPECT_EQ(help[15], "file that would have been overwritten.");
}

TEST(ImgPack, SinglePictureIsCompressedSilently) {
    testkit::TempDir dir;
    dir.write("PIC1.pic", picture);
    auto run = pack(dir, {"PIC1"});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.screen, "");
    EXPECT_EQ(dir.read("PIC1.cmp"), compressed);
    EXPECT_EQ(dir.read("PIC1.pic"), picture);
}

TEST(ImgPack, PathWithDirectoriesWritesNextToThePicture) {
    testkit::TempDir dir;
    fs::create_directories(dir / "PICS");
    fs::create_directories(dir / "work.d");
    dir.write("PICS/A.PIC", picture);
    auto run = testkit::run("Img_Pack", {"../PICS/A.PIC"}, "", dir / "work.d");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.screen, "");
    EXPECT_EQ(dir.read("PICS/A.cmp"), compressed);
}

// A directory of pictures of every kind, and things that are not pictures.
void fill_mixed(const testkit::TempDir& dir) {
    dir.write("A.PIC", picture);
    dir.write("b.pic", picture);
    dir.write(".hidden.pic", picture);
    dir.write("R.PIC", picture);
    fs::permissions(dir / "R.PIC", fs::perms::owner_read | fs::perms::group_read);
    dir.write("C.TXT", picture);
    dir.write("D.cmp", picture);
    fs::create_directories(dir / "X.PIC");
}

TEST(ImgPack, PatternsTakeEveryPictureAndOnlyPictures) {
    struct Case {
        const char* name;
        std::vector<std::string> env;
    } cases[] = {
        {"*.*", {}},
        {"*", {}},
        {"*.pic", {}},
        {"*.pic", testkit::untyped_listings()},  // the directory X.PIC is found out all the same
    };
    for (const auto& [name, env] : cases) {
        testkit::TempDir dir;
        fill_mixed(dir);
        auto run = pack(dir, {name}, "", env);
        EXPECT_EQ(run.exit_code, 0) << name;
        auto listing = testkit::split_lines(run.screen);
        ASSERT_EQ(listing.size(), 6u) << name << "\n" << run.screen;
        EXPECT_EQ(listing.front(), "Directory: ");
        EXPECT_EQ(listing.back(), "");
        std::vector<std::string> taken(listing.begin() + 1, listing.end() - 1);
        std::sort(taken.begin(), taken.end());
        EXPECT_EQ(taken, (std::vector<std::string>{"Compressing .hidden.pic", "Compressing A.PIC",
                                                   "Compressing R.PIC", "Compressing b.pic"}))
            << name;
        for (const char* cmp : {"A.cmp", "b.cmp", ".hidden.cmp", "R.cmp"})
            EXPECT_EQ(dir.read(cmp), compressed) << name << " " << cmp;
        EXPECT_FALSE(dir.exists("C.cmp"));
        EXPECT_FALSE(dir.exists("X.cmp"));
        EXPECT_EQ(dir.read("D.cmp"), picture);
    }
}

// The same walk whether the directory listings give the entries' types or
// not (as on some file systems).
TEST(ImgPack, WalkListsEachDirectoryDepthFirst) {
    for (const auto& env : {std::vector<std::string>{}, testkit::untyped_listings()}) {
        SCOPED_TRACE(env.empty() ? "listings with types" : "listings without types");
        testkit::TempDir dir;
        dir.write("A.PIC", picture);
        fs::create_directories(dir / "OLD/EMPTY");
        dir.write("OLD/C.PIC", picture);
        dir.write("OLD/EMPTY/notes.txt", "x");
        fs::create_directory_symlink("OLD", dir / "LINK");  // never entered
        fs::create_symlink("A.PIC", dir / "L.PIC");         // a picture under its own name
        auto run = pack(dir, {"*.PIC", "/s"}, "", env);
        EXPECT_EQ(run.exit_code, 0);
        std::vector<std::string> listing = testkit::split_lines(run.screen);
        std::sort(listing.begin() + 1, listing.begin() + 3);  // the top's in listing order
        EXPECT_EQ(listing,
                  (std::vector<std::string>{"Directory: ", "Compressing A.PIC", "Compressing L.PIC",
                                            "", "Directory: OLD/", "Compressing OLD/C.PIC", "",
                                            "Directory: OLD/EMPTY/"}))
            << run.screen;
        EXPECT_EQ(dir.read("OLD/C.cmp"), compressed);
        EXPECT_EQ(dir.read("L.cmp"), compressed);
    }
}

TEST(ImgPack, WalkWithoutWildcardAndWithADirectoryPart) {
    testkit::TempDir dir;
    fs::create_directories(dir / "PICS/SUB");
    dir.write("PICS/A.PIC", picture);
    dir.write("PICS/SUB/a.pic", picture);
    dir.write("PICS/SUB/B.PIC", picture);
    auto run = pack(dir, {"PICS/A.PIC", "-S"});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.screen, crlf("Directory: PICS/\n"
                               "Compressing PICS/A.PIC\n"
                               "\n"
                               "Directory: PICS/SUB/\n"
                               "Compressing PICS/SUB/a.pic\n"
                               "\n"));
    EXPECT_TRUE(dir.exists("PICS/SUB/a.cmp"));
    EXPECT_FALSE(dir.exists("PICS/SUB/B.cmp"));
}

TEST(ImgPack, WalkKeepsPathsLongerThanAString) {
    testkit::TempDir dir;
    const std::string deep =
        std::string(120, 'a') + "/" + std::string(120, 'b') + "/" + std::string(120, 'c') + "/";
    fs::create_directories(dir / deep);
    dir.write(deep + "A.PIC", picture);
    auto run = pack(dir, {"*", "/s"});
    EXPECT_EQ(run.exit_code, 0) << run.screen;
    EXPECT_EQ(dir.read(deep + "A.cmp"), compressed);
}

TEST(ImgPack, WalksTreesDeeperThanTheLongestPathTheSystemTakes) {
    testkit::TempDir dir;
    // 40 levels of 120 characters: the deepest paths are about 4,800 bytes.
    testkit::DeepTree tree(dir.path(), 40, std::string(120, 'd'));
    tree.write(36, "B.PIC", whole_picture);
    tree.write(40, "A.PIC", whole_picture);
    auto run = pack(dir, {"*.PIC", "/s", "/d"});
    EXPECT_EQ(run.exit_code, 0) << run.screen.substr(0, 300);
    auto listed = testkit::split_lines(run.screen);
    for (int level : {36, 40}) {
        std::string name = level == 40 ? "A" : "B";
        EXPECT_NE(std::find(listed.begin(), listed.end(),
                            "Compressing " + tree.path(level) + name + ".PIC"),
                  listed.end());
        EXPECT_EQ(tree.read(level, name + ".cmp"), whole_compressed);
        EXPECT_FALSE(tree.exists(level, name + ".PIC"));
    }
    EXPECT_GT(tree.path(36).size(), 4096u);
    EXPECT_EQ(std::count_if(listed.begin(), listed.end(),
                            [](const std::string& l) { return l.starts_with("Directory: "); }),
              40);  // every level but the start, which has no picture
}

// Each directory's handle and each picture's files are let go once done with:
// a walk of 60 directories goes through under a limit of 40 open files.
TEST(ImgPack, WalksMoreDirectoriesThanItMayHaveFilesOpen) {
    testkit::TempDir dir;
    std::vector<std::string> directories;
    for (int i = 0; i < 60; ++i) directories.push_back("sub" + std::to_string(i) + "/");
    for (const std::string& d : directories) {
        fs::create_directory(dir / d);
        dir.write(d + "A.PIC", picture);
        dir.write(d + "A.cmp", "old");  // replaced, as in a second run
    }
    auto run =
        testkit::run_limited("Img_Pack", {"*.PIC", "/s", "/o"}, dir.path(), RLIMIT_NOFILE, 40);
    EXPECT_EQ(run.exit_code, 0) << run.screen;
    for (const std::string& d : directories) EXPECT_EQ(dir.read(d + "A.cmp"), compressed) << d;
}

// A tree far deeper than the limit of open files: every level's picture is
// compressed.
TEST(ImgPack, WalksATreeDeeperThanItMayHaveFilesOpen) {
    testkit::TempDir dir;
    testkit::DeepTree tree(dir.path(), 300, "level");
    for (int level = 1; level <= 300; ++level) tree.write(level, "A.PIC", picture);
    auto run = testkit::run_limited("Img_Pack", {"*.PIC", "/s"}, dir.path(), RLIMIT_NOFILE, 64);
    EXPECT_EQ(run.exit_code, 0) << run.screen.substr(0, 300);
    auto listed = testkit::split_lines(run.screen);
    EXPECT_EQ(std::count_if(listed.begin(), listed.end(),
                            [](const std::string& l) { return l.starts_with("Compressing "); }),
              300);
    for (int level = 1; level <= 300; ++level)
        EXPECT_EQ(tree.read(level, "A.cmp"), compressed) << level;
}

// A directory that cannot be read gets its error line where the walk meets
// it, after its "Directory: " line; the rest is compressed, and the run ends
// with 1.
TEST(ImgPack, ADirectoryThatCannotBeReadIsReportedAndPassed) {
    testkit::TempDir dir;
    for (auto d : {"locked/inner", "open"}) fs::create_directories(dir / d);
    for (auto f : {"locked/A.PIC", "locked/inner/A.PIC", "open/A.PIC"}) dir.write(f, picture);
    std::vector<std::string> expected{"Directory: "};
    for (const auto& entry : fs::directory_iterator(dir.path())) {  // in listing order
        std::string name = entry.path().filename().string();
        expected.push_back("Directory: " + name + "/");
        if (name == "locked") {
            expected.push_back("Error: the directory locked/ cannot be read (Permission denied).");
        } else {
            expected.push_back("Compressing open/A.PIC");
            expected.push_back("");
        }
    }
    expected.erase(expected.begin());  // the start has no picture: no line of its own
    testkit::hand_to_unprivileged_user(dir.path());
    chmod((dir / "locked").c_str(), 0);
    auto run = testkit::run_prepared("Img_Pack", {"*.PIC", "/s"}, dir.path(),
                                     {testkit::as_unprivileged_user});
    if (run.exit_code == 125) GTEST_SKIP() << "cannot run as an unprivileged user";
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(testkit::split_lines(run.screen), expected) << run.screen;
    chmod((dir / "locked").c_str(), 0755);
    EXPECT_EQ(dir.read("open/A.cmp"), compressed);
    EXPECT_FALSE(dir.exists("locked/A.cmp"));
}

// The walk reads ahead on several threads, yet its listing is byte for byte
// the one of a walk on one core: a tree of every shape (wide, deep, empty
// directories, hidden ones and links that are not entered, directories that
// cannot be read, pictures here and there).
TEST(ImgPack, WalkOnEveryCoreListsAsOnOne) {
    testkit::TempDir dir;
    unsigned seed = 12345;
    auto next = [&seed](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    std::vector<std::string> level{""};
    int directories = 0;
    for (int depth = 0; depth < 7 && !level.empty(); ++depth) {
        std::vector<std::string> below;
        for (const std::string& d : level) {
            const unsigned fanout = depth == 0 ? 20 : next(4) == 0 ? 0 : next(depth < 2 ? 15 : 6);
            for (unsigned i = 0; i < fanout; ++i) {
                std::string name = std::string(1 + next(20), static_cast<char>('a' + next(26))) +
                                   std::to_string(i);
                if (next(40) == 0) name = "." + name;
                fs::create_directory(dir / (d + name));
                ++directories;
                below.push_back(d + name + "/");
                if (next(3) == 0) dir.write(d + name + "/A.PIC", picture);
                if (next(9) == 0) dir.write(d + name + "/notes.txt", "x");
                if (next(30) == 0) fs::create_directory_symlink("..", dir / (d + name + "/up"));
                if (next(60) == 0) chmod((dir / (d + name)).c_str(), 0);
            }
        }
        level = std::move(below);
    }
    ASSERT_GT(directories, 2000);
    testkit::hand_to_unprivileged_user(dir.path());
    const std::vector<std::string> args{"*.PIC", "/s", "/o"};
    auto one = testkit::run_prepared("Img_Pack", args, dir.path(),
                                     {testkit::on_one_core, testkit::as_unprivileged_user});
    if (one.exit_code == 125) GTEST_SKIP() << "cannot run on one core as an unprivileged user";
    auto every =
        testkit::run_prepared("Img_Pack", args, dir.path(), {testkit::as_unprivileged_user});
    EXPECT_EQ(one.exit_code, 1);  // some directories cannot be read
    EXPECT_EQ(every.exit_code, 1);
    EXPECT_GT(std::count(one.screen.begin(), one.screen.end(), '\n'), 2000);
    EXPECT_TRUE(one.screen == every.screen) << "the listings differ";
}

TEST(ImgPack, PatternThatMatchesNothing) {
    testkit::TempDir dir;
    fs::create_directories(dir / "SUB");
    auto run = pack(dir, {"SUB/*.pic"});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.screen, crlf("Directory: SUB/\n"));
    EXPECT_EQ(pack(dir, {"*"}).screen, "");
}

TEST(ImgPack, OnlyTheSecondCharacterOfAnOptionCounts) {
    struct Case {
        std::vector<std::string> args;
        bool listed;   // /s
        bool deleted;  // /d
        bool asked;    // no /o: A.cmp exists already
    };
    const Case cases[] = {
        {{"A", "/sd"}, true, false, true},
        {{"A", "xd"}, false, true, true},
        {{"A", "-O"}, false, false, false},
        {{"A", "/", "d", "/x"}, false, false, true},
        {{"A", "/o", "/D", "/s"}, true, true, false},
        // The name is no option, whatever its second character.
        {{"ad"}, false, false, true},
        {{"xS"}, false, false, true},
        {{"Ao"}, false, false, true},
        {{"sd", "/o"}, false, false, false},
    };
    for (const auto& c : cases) {
        testkit::TempDir dir;
        const std::string name = c.args[0];
        dir.write(name + ".pic", whole_picture);
        dir.write(name + ".cmp", "old");
        auto run = pack(dir, c.args, "y");
        std::string what;
        for (const auto& arg : c.args) what += arg + " ";
        EXPECT_EQ(run.exit_code, 0) << what;
        EXPECT_EQ(run.screen.find("Compressing " + name + ".pic") != std::string::npos, c.listed)
            << what;
        EXPECT_EQ(!dir.exists(name + ".pic"), c.deleted) << what;
        EXPECT_EQ(run.screen.find("already exists") != std::string::npos, c.asked) << what;
        EXPECT_EQ(dir.read(name + ".cmp"), whole_compressed) << what;
    }
}

TEST(ImgPack, OverwriteQuestionAndANewName) {
    testkit::TempDir dir;
    dir.write("A.pic", picture);
    dir.write("A.cmp", "old");
    // n, then End, three Backspaces, "new" and Enter in the line editor.
    auto renamed = pack(dir, {"A"}, std::string("n\0O", 3) + "\b\b\bnew\r");
    EXPECT_EQ(renamed.exit_code, 0);
    EXPECT_NE(renamed.screen.find("A.cmp already exists; overwrite? (y or n) "), std::string::npos);
    EXPECT_EQ(dir.read("A.cmp"), "old");
    EXPECT_EQ(dir.read("A.new"), compressed);

    auto confirmed = pack(dir, {"A"}, "xy");
    EXPECT_EQ(confirmed.exit_code, 0);
    EXPECT_EQ(dir.read("A.cmp"), compressed);
}

TEST(ImgPack, QuestionsOfAWalkStandUnderTheirPicture) {
    testkit::TempDir dir;
    dir.write("A.PIC", picture);
    dir.write("A.cmp", "old");
    auto run = pack(dir, {"*"}, "y");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.screen.find("Directory: \r\nCompressing A.PIC\r\n\r\nA.cmp already exists"), 0u)
        << run.screen;
    EXPECT_EQ(dir.read("A.cmp"), compressed);
}

TEST(ImgPack, KeyDuringCompressionOffersTheMenu) {
    // Pictures of alternating bytes, one run for every byte, keep the walk
    // busy long enough for a key typed after the first listing line.
    std::string busy(40001, '\0');
    for (std::size_t i = 0; i < busy.size(); i += 2) busy[i] = '\x55';
    const std::size_t busy_compressed = 2 + 1 + 2 * 20001 + 20000;
    for (const char* key : {"c", "h"}) {
        testkit::TempDir dir;
        for (int i = 0; i < 300; ++i)
            dir.write(std::string("P").append(std::to_string(i)).append(".PIC"), busy);
        auto run = testkit::run_pty("Img_Pack", {"*", "/o"}, {{"Compressing ", key}}, dir.path());
        SCOPED_TRACE(key);
        EXPECT_NE(run.screen.find("Enter option: D = Exit to DOS shell"), std::string::npos);
        int complete = 0;
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            if (entry.path().extension() != ".cmp") continue;
            EXPECT_EQ(entry.file_size(), busy_compressed) << entry.path();  // never half written
            ++complete;
        }
        if (*key == 'c') {
            EXPECT_EQ(run.exit_code, 0);
            EXPECT_NE(run.screen.find("Continuing program execution..."), std::string::npos);
            EXPECT_EQ(complete, 300);
        } else {
            EXPECT_EQ(run.exit_code, 1);
            EXPECT_LT(complete, 300);
        }
    }
}

TEST(ImgPack, DeleteRemovesEveryCompressedPicture) {
    testkit::TempDir dir;
    fs::create_directories(dir / "SUB");
    dir.write("A.PIC", whole_picture);
    dir.write("SUB/B.PIC", whole_picture);
    auto run = pack(dir, {"*", "/s", "/d"});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_FALSE(dir.exists("A.PIC"));
    EXPECT_FALSE(dir.exists("SUB/B.PIC"));
    EXPECT_EQ(dir.read("A.cmp"), whole_compressed);
    EXPECT_EQ(dir.read("SUB/B.cmp"), whole_compressed);
}

// With /d only a picture that its compressed file gives back whole goes: one
// of a length the expander does not know, or of 38,559 bytes (expanded to
// 38,399), is compressed and kept with a warning, the run goes on, and it
// ends with exit code 1.
TEST(ImgPack, DeleteKeepsPicturesThatCannotComeBackWhole) {
    testkit::TempDir dir;
    const std::string notes = "my notes\n";  // 9 bytes
    const std::string long_screen = std::string(whole_picture).append(38559 - 16384, '\x09');
    dir.write("A.PIC", notes);
    dir.write("B.PIC", long_screen);
    dir.write("C.PIC", whole_picture);
    auto run = pack(dir, {"*", "/d"});
    EXPECT_EQ(run.exit_code, 1);
    const std::string warning =
        " is kept, because its compressed file cannot give back all of its bytes.\r\n";
    EXPECT_NE(run.screen.find("Compressing A.PIC\r\nWarning: A.PIC" + warning), std::string::npos);
    EXPECT_NE(run.screen.find("Compressing B.PIC\r\nWarning: B.PIC" + warning), std::string::npos);
    EXPECT_EQ(run.screen.find("Warning: C.PIC"), std::string::npos) << run.screen;
    EXPECT_EQ(dir.read("A.PIC"), notes);
    EXPECT_EQ(dir.read("B.PIC"), long_screen);
    EXPECT_EQ(dir.read("A.cmp").substr(0, 2), std::string("\x09\x00", 2));
    EXPECT_EQ(dir.read("B.cmp").substr(0, 2), std::string("\x9f\x96", 2));
    EXPECT_FALSE(dir.exists("C.PIC"));
    EXPECT_EQ(dir.read("C.cmp"), whole_compressed);

    // A single named picture: the warning is its only line.
    dir.write("N.pic", notes);
    auto single = pack(dir, {"N", "/d"});
    EXPECT_EQ(single.exit_code, 1);
    EXPECT_EQ(single.screen, "Warning: N.pic" + warning);
    EXPECT_EQ(dir.read("N.pic"), notes);
    EXPECT_EQ(dir.read("N.cmp").substr(0, 2), std::string("\x09\x00", 2));
}

TEST(ImgPack, PicturesThatCannotBeCompressedAreReportedAndKept) {
    testkit::TempDir dir;
    dir.write("BIG.PIC", std::string(40002, '\x01'));
    dir.write("BIG.cmp", "old");
    dir.write("LARGEST.PIC", std::string(40001, '\x01'));  // compressed, kept
    dir.write("UNWRITABLE.PIC", picture);
    fs::create_directories(dir / "UNWRITABLE.cmp");  // a directory cannot be written as a file
    dir.write("Z.PIC", whole_picture);
    std::string alternating(38399, '\0');  // compresses to 57,602 bytes
    for (std::size_t i = 0; i < alternating.size(); i += 2) alternating[i] = '\x55';
    dir.write("ALTERNATE.PIC", alternating);
    auto run = pack(dir, {"*", "/o", "/d"});
    EXPECT_EQ(run.exit_code, 1);
    // Written, but longer than the expander takes: the picture stays.
    EXPECT_NE(run.screen.find("Error: ALTERNATE.cmp is longer than 50001 bytes; ALTERNATE.PIC "
                              "is kept.\r\n"),
              std::string::npos);
    EXPECT_EQ(dir.read("ALTERNATE.PIC"), alternating);
    EXPECT_EQ(dir.read("ALTERNATE.cmp").size(), 57602u);
    EXPECT_NE(
        run.screen.find("Error: BIG.PIC is longer than 40001 bytes: it is not a picture.\r\n"),
        std::string::npos);
    EXPECT_NE(run.screen.find("Error: UNWRITABLE.cmp could not be written; UNWRITABLE.PIC is "
                              "kept.\r\n"),
              std::string::npos);
    EXPECT_TRUE(dir.exists("BIG.PIC"));
    EXPECT_EQ(dir.read("BIG.cmp"), "old");
    EXPECT_TRUE(dir.exists("UNWRITABLE.PIC"));
    // The others are compressed, and the one of a known size deleted.
    EXPECT_TRUE(dir.exists("LARGEST.PIC"));
    EXPECT_EQ(dir.read("LARGEST.cmp").size(), 2 + 1 + 40001u + 2 * (40001 / 255) + 1);
    EXPECT_FALSE(dir.exists("Z.PIC"));
    EXPECT_EQ(dir.read("Z.cmp"), whole_compressed);
}

TEST(ImgPack, MissingOrUnreadablePicture) {
    testkit::TempDir dir;
    dir.write("NOPE.cmp", "old");
    auto missing = pack(dir, {"NOPE", "/o"});
    EXPECT_EQ(missing.exit_code, 1);
    EXPECT_EQ(missing.screen, "Error: NOPE.pic does not exist.\r\n");
    EXPECT_EQ(dir.read("NOPE.cmp"), "old");

    fs::create_directories(dir / "DIR.PIC");
    auto directory = pack(dir, {"DIR.PIC"});
    EXPECT_EQ(directory.exit_code, 1);
    EXPECT_EQ(directory.screen, "Error: DIR.PIC cannot be read.\r\n");
    EXPECT_FALSE(dir.exists("DIR.cmp"));
}

TEST(ImgPack, PictureNamedLikeItsCompressedFileIsNotDeleted) {
    // Compressing X.cmp writes X.cmp over it; deleting the picture then would
    // lose both.
    testkit::TempDir dir;
    dir.write("X.cmp", picture);
    auto run = pack(dir, {"*.cmp", "/o", "/d"});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(dir.read("X.cmp"), compressed);
}

// The result of the walk says whether every picture it met was compressed,
// however deep the one that failed; a failure does not stop the walk.
class ImgPackWalk : public testkit::ScreenFixture {};

TEST_F(ImgPackWalk, TheResultTellsWhetherEveryPictureOfTheTreeWasCompressed) {
    testkit::TempDir dir;
    fs::create_directories(dir / "SUB");
    dir.write("A.PIC", picture);
    dir.write("SUB/C.PIC", picture);
    const std::string top = dir.path() + "/";
    PackOptions options;
    options.overwrite_without_asking = true;
    options.walk_subdirectories = true;
    EXPECT_TRUE(compress_directory(top, "*.PIC", options));
    EXPECT_EQ(dir.read("SUB/C.cmp"), compressed);

    dir.write("SUB/BIG.PIC", std::string(40002, '\x01'));  // too long to be a picture
    fs::remove(dir / "SUB/C.cmp");
    EXPECT_FALSE(compress_directory(top, "*.PIC", options));
    EXPECT_EQ(dir.read("SUB/C.cmp"), compressed);
    con::flush();
    EXPECT_NE(sent.find("Error: " + top + "SUB/BIG.PIC is longer than 40001 bytes"),
              std::string::npos);

    options.walk_subdirectories = false;  // the failing picture is not met
    EXPECT_TRUE(compress_directory(top, "*.PIC", options));
    EXPECT_FALSE(compress_picture(top + "SUB/BIG.PIC", options));
    EXPECT_TRUE(compress_picture(top + "A.PIC", options));
}

}  // namespace
