// The install rules, as `make install` and `cmake --install` run them: the
// programs and their lower-case links in bin/, the man pages and their links,
// the README and the examples, and no link that hides a system command.
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

#include "suite_programs.h"

namespace fs = std::filesystem;

namespace {

using suite::Program;

class InstallTree : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        root = new testkit::TempDir;
        install =
            suite::shell(std::string(CMAKE_COMMAND) + " --install " + suite::quoted(BINARY_DIR) +
                         " --prefix " + suite::quoted(root->path() + "/usr/local") + " 2>&1");
    }
    static void TearDownTestSuite() {
        delete root;
        root = nullptr;
    }
    static fs::path prefix() { return fs::path(root->path()) / "usr/local"; }

    static inline testkit::TempDir* root = nullptr;
    static inline testkit::Run install;
};

TEST_F(InstallTree, ProgramsAndLinksInBin) {
    ASSERT_EQ(install.exit_code, 0) << install.screen;
    const fs::path bin = prefix() / "bin";
    for (const Program& p : suite::programs) {
        const fs::path program = bin / p.name, link = bin / p.command;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(program))) << program;
        EXPECT_EQ(access(program.c_str(), X_OK), 0) << program;
        ASSERT_TRUE(fs::is_symlink(link)) << link;
        EXPECT_EQ(fs::read_symlink(link), fs::path(p.name)) << link;
        // Run through the link from the install tree, not the build tree.
        auto run = suite::shell(suite::quoted(link.string()) + " --version");
        EXPECT_EQ(run.exit_code, 0);
        EXPECT_EQ(run.screen, std::string(p.name) + " (Plot Suite) " + PROJECT_VERSION + "\n");
    }
    // A lower-case install would come before the system's own in the path.
    EXPECT_FALSE(fs::exists(fs::symlink_status(bin / "install")));
    EXPECT_TRUE(fs::is_symlink(bin / "plot_install"));
}

TEST_F(InstallTree, ManPagesAndTheirLinks) {
    ASSERT_EQ(install.exit_code, 0) << install.screen;
    const fs::path man1 = prefix() / "share/man/man1";
    for (const Program& p : suite::programs) {
        const fs::path page = man1 / (std::string(p.name) + ".1");
        EXPECT_EQ(testkit::read_file(page.string()),
                  testkit::read_file(std::string(SOURCE_DIR) + "/man/" + p.name + ".1"))
            << page;
        const fs::path link = man1 / (std::string(p.command) + ".1");
        ASSERT_TRUE(fs::is_symlink(link)) << link;
        EXPECT_EQ(fs::read_symlink(link), fs::path(std::string(p.name) + ".1"));
    }
    EXPECT_FALSE(fs::exists(fs::symlink_status(man1 / "install.1")));
    if (suite::have_command("man")) {
        auto run = suite::shell("MANPATH=" + suite::quoted((prefix() / "share/man").string()) +
                                " MANPAGER=cat MANWIDTH=80 man col2xy 2>&1");
        EXPECT_EQ(run.exit_code, 0) << run.screen;
        EXPECT_NE(run.screen.find("Col2Xy InFile OutFile [pairing indicators]"), std::string::npos)
            << run.screen;
    }
}

TEST_F(InstallTree, ReadmeAndExamples) {
    ASSERT_EQ(install.exit_code, 0) << install.screen;
    const fs::path doc = prefix() / "share/doc/plot-suite";
    EXPECT_EQ(testkit::read_file((doc / "README.md").string()),
              testkit::read_file(std::string(SOURCE_DIR) + "/README.md"));
    for (const char* example : {"antenna.txt", "demo.sh", "plot.pic", "steps/10-col2xy.sh"})
        EXPECT_TRUE(fs::is_regular_file(doc / "examples" / example)) << example;
    EXPECT_EQ(access((doc / "examples/demo.sh").c_str(), X_OK),
              access((std::string(SOURCE_DIR) + "/examples/demo.sh").c_str(), X_OK));
}

// DESTDIR puts the whole tree under a staging root, the prefix kept inside it.
TEST(InstallTreeStaged, DestdirIsHonoured) {
    testkit::TempDir stage;
    auto run = suite::shell("DESTDIR=" + suite::quoted(stage.path()) + " " + CMAKE_COMMAND +
                            " --install " + suite::quoted(BINARY_DIR) + " --prefix /opt/plot 2>&1");
    ASSERT_EQ(run.exit_code, 0) << run.screen;
    EXPECT_TRUE(fs::is_regular_file(fs::path(stage.path()) / "opt/plot/bin/ListCols"));
    EXPECT_TRUE(fs::is_symlink(fs::path(stage.path()) / "opt/plot/bin/listcols"));
}

}  // namespace
