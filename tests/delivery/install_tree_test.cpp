// The install rules, as `make install` and `cmake --install` run them: the
// programs and their lower-case links in bin/, the compressed man pages and
// their links, the documents and the examples, no link that hides a system
// command; and `make uninstall`, which takes away exactly what they put.
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <unistd.h>

#include "tests/delivery/suite_programs.h"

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
        const fs::path page = man1 / (std::string(p.name) + ".1.gz");
        EXPECT_EQ(suite::shell("gzip -dc " + suite::quoted(page.string())).screen,
                  testkit::read_file(std::string(SOURCE_DIR) + "/man/" + p.name + ".1"))
            << page;
        const fs::path link = man1 / (std::string(p.command) + ".1.gz");
        ASSERT_TRUE(fs::is_symlink(link)) << link;
        EXPECT_EQ(fs::read_symlink(link), page.filename());
    }
    EXPECT_FALSE(fs::exists(fs::symlink_status(man1 / "install.1.gz")));
    const fs::path format_page = prefix() / "share/man/man5/plot_data.5.gz";
    EXPECT_EQ(suite::shell("gzip -dc " + suite::quoted(format_page.string())).screen,
              testkit::read_file(std::string(SOURCE_DIR) + "/man/plot_data.5"));
    if (suite::have_command("man")) {
        auto run = suite::shell("MANPATH=" + suite::quoted((prefix() / "share/man").string()) +
                                " MANPAGER=cat MANWIDTH=80 man col2xy 2>&1");
        EXPECT_EQ(run.exit_code, 0) << run.screen;
        EXPECT_NE(run.screen.find("Col2Xy InFile OutFile [pairing indicators]"), std::string::npos)
            << run.screen;
    }
}

TEST_F(InstallTree, DocumentsAndExamples) {
    ASSERT_EQ(install.exit_code, 0) << install.screen;
    const fs::path doc = prefix() / "share/doc/plot-suite";
    EXPECT_EQ(testkit::read_file((doc / "README.md").string()),
              testkit::read_file(std::string(SOURCE_DIR) + "/README.md"));
    // The licence as a machine-readable copyright file, its text whole.
    std::string copyright = testkit::read_file((doc / "copyright").string());
    EXPECT_TRUE(copyright.starts_with(
        "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"))
        << copyright;
    EXPECT_NE(copyright.find("\nCopyright: 2026 the Plot Suite authors\nLicense: Expat\n "
                             "Permission is hereby granted, free of charge,"),
              std::string::npos)
        << copyright;
    EXPECT_NE(copyright.find("\n .\n THE SOFTWARE IS PROVIDED \"AS IS\""), std::string::npos);
    EXPECT_TRUE(copyright.ends_with("\n SOFTWARE.\n")) << copyright;
    auto changelog = suite::shell("gzip -dc " + suite::quoted((doc / "changelog.gz").string()));
    EXPECT_TRUE(changelog.screen.starts_with(std::string("plot-suite (") + PROJECT_VERSION + ") "))
        << changelog.screen;
    for (const char* example : {"antenna.txt", "demo.sh", "plot.pic", "steps/10-col2xy.sh"})
        EXPECT_TRUE(fs::is_regular_file(doc / "examples" / example)) << example;
    EXPECT_EQ(access((doc / "examples/demo.sh").c_str(), X_OK),
              access((std::string(SOURCE_DIR) + "/examples/demo.sh").c_str(), X_OK));
}

// The installed demo without arguments: the programs from the PATH, the
// results in demo-out of the current folder.
TEST_F(InstallTree, InstalledDemoRunsWithoutArguments) {
    ASSERT_EQ(install.exit_code, 0) << install.screen;
    testkit::TempDir cwd;
    auto run = suite::shell(
        "cd " + suite::quoted(cwd.path()) +
        " && PATH=" + suite::quoted((prefix() / "bin").string()) + ":/usr/bin:/bin bash " +
        suite::quoted((prefix() / "share/doc/plot-suite/examples/demo.sh").string()) + " 2>&1");
    EXPECT_EQ(run.exit_code, 0) << run.screen;
    EXPECT_NE(run.screen.find("Img_Unpk: plot.cmp -> plot.pic, identical\n"), std::string::npos);
    EXPECT_NE(run.screen.find("The demo's results are in " + cwd.path() + "/demo-out:\n"),
              std::string::npos);
    for (const char* result : {"polar_plot.svg", "series_table.txt", "graphics/Environ.par"})
        EXPECT_TRUE(fs::is_regular_file(fs::path(cwd / "demo-out") / result)) << result;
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

// Every file and link below the root, directories left out.
std::set<std::string> files_below(const fs::path& root) {
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (!entry.is_directory() || entry.is_symlink())
            files.insert(entry.path().lexically_relative(root).string());
    return files;
}

// make uninstall into the same DESTDIR and prefix takes away every file and
// link of the install and the package's doc folder, and nothing of anyone
// else's: not a file beside the programs, not one in the doc folder's parent,
// not a tree staged under another prefix.
TEST(InstallTreeStaged, UninstallRemovesExactlyWhatInstallPut) {
    testkit::TempDir stage;
    const fs::path root = stage.path();
    fs::create_directories(root / "opt/plot/bin");
    fs::create_directories(root / "opt/plot/share/doc");
    testkit::write_file((root / "opt/plot/bin/other").string(), "another program\n");
    testkit::write_file((root / "opt/plot/share/doc/README").string(), "another package\n");
    const std::set<std::string> before = files_below(root);
    auto with_destdir = [&](const std::string& command) {
        return suite::shell("DESTDIR=" + suite::quoted(stage.path()) + " " + command + " 2>&1");
    };
    auto install = with_destdir(std::string(CMAKE_COMMAND) + " --install " +
                                suite::quoted(BINARY_DIR) + " --prefix /opt/plot");
    ASSERT_EQ(install.exit_code, 0) << install.screen;
    // The same install under another prefix: the list of what it puts, which
    // must all stay.
    auto elsewhere = with_destdir(std::string(CMAKE_COMMAND) + " --install " +
                                  suite::quoted(BINARY_DIR) + " --prefix /srv/plot");
    ASSERT_EQ(elsewhere.exit_code, 0) << elsewhere.screen;
    const std::set<std::string> installed = files_below(root / "srv/plot");
    EXPECT_TRUE(installed.count("bin/listcols") &&
                installed.count("share/doc/plot-suite/copyright"));

    auto uninstall =
        with_destdir(std::string(CMAKE_COMMAND) + " -DBUILD=" + suite::quoted(BINARY_DIR) +
                     " -DPREFIX=/opt/plot -P " +
                     suite::quoted(std::string(SOURCE_DIR) + "/packaging/uninstall.cmake"));
    ASSERT_EQ(uninstall.exit_code, 0) << uninstall.screen;
    std::set<std::string> after = files_below(root);
    std::set<std::string> expected = before;
    for (const std::string& file : installed) expected.insert("srv/plot/" + file);
    EXPECT_EQ(after, expected);
    EXPECT_FALSE(fs::exists(root / "opt/plot/share/doc/plot-suite"));
    EXPECT_TRUE(fs::is_directory(root / "opt/plot/share/man/man1"));
}

}  // namespace
