// The Debian package of this build tree, built once with cpack: its control
// fields, lintian's checks (when lintian is installed), and, unpacked with
// dpkg-deb -x into a scratch root, its documents, pages and programs, two of
// them run from there.
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

#include "tests/delivery/suite_programs.h"

namespace fs = std::filesystem;

namespace {

using suite::Program;

class Package : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!suite::have_command("dpkg-deb")) return;
        work = new testkit::TempDir;
        pack = suite::shell(std::string(CPACK_COMMAND) + " -G DEB --config " +
                            suite::quoted(std::string(BINARY_DIR) + "/CPackConfig.cmake") + " -B " +
                            suite::quoted(*work / "out") + " 2>&1");
        for (const auto& entry : fs::directory_iterator(*work / "out"))
            if (entry.path().extension() == ".deb") deb = entry.path().string();
        if (!deb.empty())
            unpacked = suite::shell("dpkg-deb -x " + suite::quoted(deb) + " " +
                                    suite::quoted(*work / "root") + " 2>&1")
                           .exit_code == 0;
    }
    static void TearDownTestSuite() {
        delete work;
        work = nullptr;
    }
    void SetUp() override {
        if (!work) GTEST_SKIP() << "dpkg-deb is not installed: the Debian package is not checked";
        ASSERT_FALSE(deb.empty()) << pack.screen;
        ASSERT_TRUE(unpacked) << deb;
    }
    static std::string field(const std::string& name) {
        return suite::shell("dpkg-deb -f " + suite::quoted(deb) + " " + name).screen;
    }
    static fs::path root() { return *work / "root"; }

    static inline testkit::TempDir* work = nullptr;
    static inline testkit::Run pack;
    static inline std::string deb;
    static inline bool unpacked = false;
};

TEST_F(Package, ControlFields) {
    EXPECT_TRUE(fs::path(deb).filename().string().starts_with(std::string("plot-suite_") +
                                                              PROJECT_VERSION + "_"))
        << deb;
    EXPECT_EQ(field("Package Version Maintainer"),
              std::string("Package: plot-suite\nVersion: ") + PROJECT_VERSION +
                  "\nMaintainer: Plot Suite team <team@plot-suite.example>\n");
    EXPECT_NE(field("Depends").find("libc6"), std::string::npos) << field("Depends");
}

// Errors, warnings and the pedantic tags; informational ones are not counted.
TEST_F(Package, LintianFindsNoErrorOrWarning) {
    if (!suite::have_command("lintian"))
        GTEST_SKIP() << "lintian is not installed: its checks are not run";
    auto lintian = suite::shell("lintian --pedantic " + suite::quoted(deb) + " 2>&1");
    std::string findings;
    std::istringstream lines(lintian.screen);
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("E: ") || line.starts_with("W: ") || line.starts_with("P: "))
            findings += line + "\n";
    EXPECT_EQ(findings, "");
}

// The licence, the changelog of a native package, and every man page
// compressed with gzip -n, its lower-case link pointing at the .gz name.
TEST_F(Package, DocumentsAndCompressedPages) {
    const fs::path doc = root() / "usr/share/doc/plot-suite";
    EXPECT_NE(testkit::read_file(doc / "copyright").find("\nLicense: Expat\n"), std::string::npos);
    EXPECT_TRUE(fs::is_regular_file(doc / "changelog.gz"));
    EXPECT_FALSE(fs::exists(doc / "changelog"));
    // No name and no time in the header: its flags and time bytes are 0.
    auto check_gzip_n = [](const fs::path& page) {
        EXPECT_EQ(testkit::read_file(page).substr(0, 8), std::string("\x1f\x8b\x08\0\0\0\0\0", 8))
            << page;
    };
    check_gzip_n(root() / "usr/share/man/man5/plot_data.5.gz");
    const fs::path man1 = root() / "usr/share/man/man1";
    for (const Program& p : suite::programs) {
        const std::string page = std::string(p.name) + ".1.gz";
        check_gzip_n(man1 / page);
        EXPECT_EQ(fs::read_symlink(man1 / (std::string(p.command) + ".1.gz")), fs::path(page));
        EXPECT_FALSE(fs::exists(fs::symlink_status(man1 / (std::string(p.name) + ".1"))));
    }
}

// No symbol table and no compilers' .comment: neither section name is in the
// file.
TEST_F(Package, ProgramsAreStripped) {
    for (const Program& p : suite::programs) {
        std::string bytes = testkit::read_file(root() / "usr/bin" / p.name);
        EXPECT_EQ(bytes.find(std::string("\0.comment\0", 10)), std::string::npos) << p.name;
        EXPECT_EQ(bytes.find(std::string("\0.symtab\0", 9)), std::string::npos) << p.name;
    }
}

// Installed-Size, in KiB, is at least the bytes of the unpacked tree and at
// most one KiB more for each of its entries (each file rounded up, each
// directory and link one), as dpkg counts it: a link is not its file again.
TEST_F(Package, InstalledSizeIsTheTreesSize) {
    std::uintmax_t bytes = 0, entries = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root())) {
        ++entries;
        if (entry.is_regular_file() && !entry.is_symlink()) bytes += entry.file_size();
    }
    const std::uintmax_t kib = std::stoull(field("Installed-Size"));
    EXPECT_GE(kib * 1024, bytes);
    EXPECT_LE(kib, bytes / 1024 + entries + 1);
}

TEST_F(Package, RunsFromAScratchRoot) {
    const std::string bin = root() / "usr/bin";
    EXPECT_FALSE(fs::exists(fs::symlink_status(bin + "/install")));
    auto version = suite::shell(suite::quoted(bin + "/listcols") + " --version");
    EXPECT_EQ(version.exit_code, 0);
    EXPECT_EQ(version.screen, std::string("ListCols (Plot Suite) ") + PROJECT_VERSION + "\n");

    // The Col2Xy man page's example, run by the packaged program.
    const std::string run = *work / "run";
    fs::create_directory(run);
    testkit::write_file(run + "/table.txt",
                        "Measured on the bench\n"
                        "  freq   gain   phase   noise   temp\n"
                        "  1      2      3       4       5\n"
                        "  6      7      8       9       10\n"
                        "  11     12     13      14      15\n");
    auto convert =
        suite::shell("cd " + suite::quoted(run) + " && " + suite::quoted(bin + "/col2xy") +
                     " table.txt curves 5 1 </dev/null");
    EXPECT_EQ(convert.exit_code, 0) << convert.screen;
    EXPECT_EQ(testkit::read_file(run + "/curves.dat"),
              testkit::crlf("1\n3\ny\nn\n"
                            " 5.00000000000000E+0000\n 1.00000000000000E+0000\n"
                            " 1.00000000000000E+0001\n 6.00000000000000E+0000\n"
                            " 1.50000000000000E+0001\n 1.10000000000000E+0001\n"));
}

}  // namespace
