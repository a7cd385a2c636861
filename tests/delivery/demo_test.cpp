// The demo script as a user runs it: it writes only into a new or empty
// folder or into its own earlier output, and deletes nothing it did not write.
#include <filesystem>
#include <gtest/gtest.h>

#include "tests/delivery/suite_programs.h"

namespace fs = std::filesystem;

namespace {

testkit::Run demo(const std::string& cwd, const std::string& args) {
    return suite::shell("cd " + suite::quoted(cwd) + " && bash " +
                        suite::quoted(std::string(SOURCE_DIR) + "/examples/demo.sh") + " " + args +
                        " 2>&1");
}

TEST(Demo, WritesOnlyIntoItsOwnFolder) {
    testkit::TempDir dir;
    const std::string bin = suite::quoted(PROGRAM_DIR);
    const std::string refused =
        "holds files that the demo did not write; nothing is deleted.\n"
        "Give a new or empty folder, or the demo's own earlier output.\n";

    // A folder that holds a file of the user's is refused, untouched.
    fs::create_directory(dir / "keep");
    dir.write("keep/notes.txt", "my notes\n");
    auto kept = demo(dir.path(), bin + " keep");
    EXPECT_EQ(kept.exit_code, 1);
    EXPECT_TRUE(kept.screen.ends_with(refused)) << kept.screen;
    EXPECT_EQ(dir.read("keep/notes.txt"), "my notes\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "keep"), fs::directory_iterator{}), 1);

    // A new folder, then the demo's own output again.
    for (int run = 0; run < 2; ++run) {
        auto made = demo(dir.path(), bin + " new/out");
        EXPECT_EQ(made.exit_code, 0) << made.screen;
        EXPECT_TRUE(fs::is_regular_file(dir / "new/out/polar_plot.svg"));
        EXPECT_TRUE(fs::is_regular_file(dir / "new/out/graphics/Environ.par"));
    }

    // A file put among its output, however deep, is not the demo's.
    dir.write("new/out/graphics/mine.txt", "mine\n");
    auto among = demo(dir.path(), bin + " new/out");
    EXPECT_EQ(among.exit_code, 1);
    EXPECT_TRUE(among.screen.ends_with(refused)) << among.screen;
    EXPECT_EQ(dir.read("new/out/graphics/mine.txt"), "mine\n");
    EXPECT_TRUE(fs::is_regular_file(dir / "new/out/polar_plot.svg"));
}

}  // namespace
