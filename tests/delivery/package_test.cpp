// The Debian package of this build tree: built with cpack, its control fields
// read, unpacked with dpkg-deb -x into a scratch root, and two programs run
// from there.
#include <filesystem>
#include <gtest/gtest.h>

#include "suite_programs.h"

namespace fs = std::filesystem;

namespace {

TEST(Package, UnpacksAndRunsFromAScratchRoot) {
    if (!suite::have_command("dpkg-deb"))
        GTEST_SKIP() << "dpkg-deb is not installed: the Debian package is not checked";
    testkit::TempDir work;
    auto pack = suite::shell(std::string(CPACK_COMMAND) + " -G DEB --config " +
                             suite::quoted(std::string(BINARY_DIR) + "/CPackConfig.cmake") +
                             " -B " + suite::quoted(work / "out") + " 2>&1");
    ASSERT_EQ(pack.exit_code, 0) << pack.screen;
    std::string deb;
    for (const auto& entry : fs::directory_iterator(work / "out"))
        if (entry.path().extension() == ".deb") deb = entry.path().string();
    ASSERT_FALSE(deb.empty()) << pack.screen;
    EXPECT_TRUE(fs::path(deb).filename().string().starts_with(std::string("plot-suite_") +
                                                              PROJECT_VERSION + "_"))
        << deb;

    auto fields = suite::shell("dpkg-deb -f " + suite::quoted(deb) + " Package Version Maintainer");
    EXPECT_EQ(fields.screen, std::string("Package: plot-suite\nVersion: ") + PROJECT_VERSION +
                                 "\nMaintainer: Plot Suite team\n");
    auto depends = suite::shell("dpkg-deb -f " + suite::quoted(deb) + " Depends");
    EXPECT_NE(depends.screen.find("libc6"), std::string::npos) << depends.screen;

    ASSERT_EQ(suite::shell("dpkg-deb -x " + suite::quoted(deb) + " " +
                           suite::quoted(work / "root") + " 2>&1")
                  .exit_code,
              0);
    const std::string bin = work / "root/usr/bin";
    EXPECT_TRUE(fs::is_regular_file(work / "root/usr/share/man/man1/Col2Xy.1"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(bin + "/install")));

    auto version = suite::shell(suite::quoted(bin + "/listcols") + " --version");
    EXPECT_EQ(version.exit_code, 0);
    EXPECT_EQ(version.screen, std::string("ListCols (Plot Suite) ") + PROJECT_VERSION + "\n");

    // The README's Col2Xy example, run by the packaged program.
    fs::create_directory(work / "run");
    testkit::write_file(work / "run/table.txt",
                        "Measured on the bench\n"
                        "  freq   gain   phase   noise   temp\n"
                        "  1      2      3       4       5\n"
                        "  6      7      8       9       10\n"
                        "  11     12     13      14      15\n");
    auto convert =
        suite::shell("cd " + suite::quoted(work / "run") + " && " + suite::quoted(bin + "/col2xy") +
                     " table.txt curves 5 1 </dev/null");
    EXPECT_EQ(convert.exit_code, 0) << convert.screen;
    EXPECT_EQ(testkit::read_file(work / "run/curves.dat"),
              testkit::crlf("1\n3\ny\nn\n"
                            " 5.00000000000000E+0000\n 1.00000000000000E+0000\n"
                            " 1.00000000000000E+0001\n 6.00000000000000E+0000\n"
                            " 1.50000000000000E+0001\n 1.10000000000000E+0001\n"));
}

}  // namespace
