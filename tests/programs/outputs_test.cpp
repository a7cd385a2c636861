// The output files of every program as they meet a user's files: a run that
// fails leaves an earlier output byte for byte and nothing beside it; a link
// is replaced at the file it leads to, a file with other names and a pipe are
// written through; a new output takes its mode from the umask, a replaced one
// keeps its own; the longest names work; every signal that ends a program
// takes its unfinished file with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "tests/kit/testkit.h"

namespace {

namespace fs = std::filesystem;
using testkit::crlf;

const std::string ctrl_x = "\x18";
// One scatter curve of two points, which every plot file reader takes.
const std::string plot = crlf("1\n2\ny\nn\n0\n1\n90\n0.01\n");
const std::string table = crlf("1 2\n3 4\n");
const std::string matrix = crlf("2\n1\n3\n4\n");
// A picture of a known screen size, and its compressed file.
const std::string picture = std::string("\x41\x00\x00\x42", 4).append(16380, '\x07');

std::vector<std::string> names_in(const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(directory))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

unsigned mode_of(const std::string& path) {
    struct stat st {};
    stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

// A run of a program, its input in.dat, its output out.dat (out.svg for
// Dat2Svg).
struct Job {
    const char* program;
    std::vector<std::string> args;
    std::string input;
    std::string keys;
    const char* output = "out.dat";
};

const Job jobs[] = {
    {"Col2Xy", {"in", "out"}, table, ""},
    {"Vec_Grid", {"in", "out"}, matrix, ""},
    {"ListCols", {"in", "out"}, crlf("1\n2\n1\n2\n"), "8 1\n"},
    {"Xy2Circ", {"in", "out", "1", "-40", "4", "10"}, plot, "y"},
    {"Put_Label", {"in", "out"}, plot, ctrl_x},
    {"Dat2Svg", {"in", "out.svg"}, plot, "", "out.svg"},
};

TEST(Outputs, AFailedRunLeavesAnEarlierOutputAsItWas) {
    struct Case {
        Job job;
        int exit_code;
        const char* screen_end;
    };
    const std::string short_body =
        "Error: the data file ends before the end of the data its header announces.\r\n";
    const std::string refused_header =
        "The data file contains erroneous information; the number of lines is less\r\n"
        "than 1, and is not a valid plot file \"flag\".\r\n";
    const Case cases[] = {
        // Refused tables and headers.
        {{"Col2Xy", {"in", "out"}, crlf("one column\n1\n2\n3\n"), ""},
         1,
         "Error: no row of the input file holds two numbers, so no data set can be formed.\r\n"},
        {{"Col2Xy", {"in", "out", "1", "9"}, table, ""},
         1,
         "Error: column 9 does not exist in the input file.\r\n"},
        {{"Vec_Grid", {"in", "out"}, crlf("-9\n"), ""}, 1, refused_header.c_str()},
        {{"Put_Label", {"in", "out"}, crlf("0\n3\n"), ctrl_x}, 1, refused_header.c_str()},
        // Bodies shorter than their headers.
        {{"Vec_Grid", {"in", "out"}, crlf("2\n2\n3\n4\n"), ""}, 1, short_body.c_str()},
        {{"ListCols", {"in", "out"}, crlf("1\n3\n1\n2\n"), "8 1\n"}, 1, short_body.c_str()},
        {{"Xy2Circ", {"in", "out", "1", "-40", "4", "10"}, crlf("1\n3\ny\nn\n0\n1\n"), "y"},
         1,
         short_body.c_str()},
        {{"Dat2Svg", {"in", "out.svg"}, crlf("1\n3\ny\nn\n0\n1\n"), "", "out.svg"},
         1,
         "Error: in.dat ends inside curve 1, after 1 of its 3 points.\r\n"},
        // Numbers that are none, in one pass and row by row.
        {{"ListCols", {"in", "out"}, crlf("3\n2\n1\n2\n3\n4\n5\nx\n"), "5 1\n"},
         106,
         "Runtime error 106 at reading in.dat.\r\n"},
        {{"ListCols", {"in", "out"}, crlf("1\n2\n1\nx\n"), "8 1\n"},
         106,
         "Runtime error 106 at reading in.dat.\r\n"},
        {{"Xy2Circ", {"in", "out", "1", "-40", "4", "10"}, crlf("1\n2\ny\nn\n0\n1\nx\n1\n"), "y"},
         1,
         "Error in input data file: the line\r\nx\r\nis not a valid number.\r\n"},
        // The keyboard input ends: at a question, on the form.
        {{"ListCols", {"in", "out"}, crlf("1\n2\n1\n2\n"), ""},
         1,
         "Error: the keyboard input has ended.\r\n"},
        {{"Put_Label", {"in", "out"}, plot, "abc"}, 1, "Error: the keyboard input has ended.\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.job.program) + " " + c.job.input);
        testkit::TempDir dir;
        dir.write("in.dat", c.job.input);
        dir.write(c.job.output, "keep\r\n");
        chmod((dir / c.job.output).c_str(), 0604);
        auto run = testkit::run(c.job.program, c.job.args, c.job.keys, dir.path());
        EXPECT_EQ(run.exit_code, c.exit_code);
        EXPECT_TRUE(run.screen.ends_with(c.screen_end)) << run.screen;
        EXPECT_EQ(dir.read(c.job.output), "keep\r\n");
        EXPECT_EQ(mode_of(dir / c.job.output), 0604u);
        EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"in.dat", c.job.output}));
    }
}

// A link to a device that takes no byte: a write error, reported as such,
// and the link stays.
TEST(Outputs, AWriteErrorThroughALinkIsReported) {
    for (const Job& job : jobs) {
        SCOPED_TRACE(job.program);
        testkit::TempDir dir;
        dir.write("in.dat", job.input);
        fs::create_symlink("/dev/full", dir / job.output);
        auto run = testkit::run(job.program, job.args, job.keys, dir.path());
        EXPECT_EQ(run.exit_code, 101);
        EXPECT_TRUE(run.screen.ends_with("Runtime error 101 at writing " + std::string(job.output) +
                                         ".\r\n"))
            << run.screen;
        EXPECT_EQ(fs::read_symlink(dir / job.output), "/dev/full");
    }
    testkit::TempDir dir;
    dir.write("A.pic", picture);
    fs::create_symlink("/dev/full", dir / "A.cmp");
    auto packed = testkit::run("Img_Pack", {"A", "/o"}, "", dir.path());
    EXPECT_EQ(packed.exit_code, 1);
    EXPECT_EQ(packed.screen, "Error: A.cmp could not be written; A.pic is kept.\r\n");

    fs::remove(dir / "A.cmp");
    ASSERT_EQ(testkit::run("Img_Pack", {"A"}, "", dir.path()).exit_code, 0);
    fs::remove(dir / "A.pic");
    fs::create_symlink("/dev/full", dir / "A.pic");
    auto unpacked = testkit::run("Img_Unpk", {"A"}, "y", dir.path());
    EXPECT_EQ(unpacked.exit_code, 1);
    EXPECT_TRUE(unpacked.screen.ends_with("Error: A.pic could not be written.\r\n"))
        << unpacked.screen;
    EXPECT_TRUE(fs::is_symlink(dir / "A.pic"));
}

// What a successful run writes, and how it meets the file of its name.
TEST(Outputs, LinksOtherNamesAndPermissions) {
    for (const Job& job : jobs) {
        SCOPED_TRACE(job.program);
        testkit::TempDir dir;
        dir.write("in.dat", job.input);
        // A new output: the mode of the umask.
        const mode_t mask = umask(027);
        auto fresh = testkit::run(job.program, job.args, job.keys, dir.path());
        umask(mask);
        ASSERT_EQ(fresh.exit_code, 0) << fresh.screen;
        const std::string whole = dir.read(job.output);
        ASSERT_FALSE(whole.empty());
        EXPECT_EQ(mode_of(dir / job.output), 0640u);
        fs::remove(dir / job.output);

        // A link: the file it leads to is replaced, with its mode; the link stays.
        fs::create_directory(dir / "sub");
        dir.write("sub/target", "old");
        chmod((dir / "sub/target").c_str(), 0604);
        fs::create_symlink("sub/target", dir / job.output);
        auto linked = testkit::run(job.program, job.args, job.keys, dir.path());
        EXPECT_EQ(linked.exit_code, 0) << linked.screen;
        EXPECT_EQ(fs::read_symlink(dir / job.output), "sub/target");
        EXPECT_EQ(dir.read("sub/target"), whole);
        EXPECT_EQ(mode_of(dir / "sub/target"), 0604u);
        EXPECT_EQ(names_in(dir / "sub"), std::vector<std::string>{"target"});
        fs::remove(dir / job.output);

        // A file with a second name: written in place, so both show it.
        dir.write(job.output, "old");
        fs::create_hard_link(dir / job.output, dir / "twin");
        auto twin = testkit::run(job.program, job.args, job.keys, dir.path());
        EXPECT_EQ(twin.exit_code, 0) << twin.screen;
        EXPECT_EQ(dir.read("twin"), whole);
        EXPECT_TRUE(fs::equivalent(dir / "twin", dir / job.output));
        EXPECT_EQ(names_in(dir.path()),
                  (std::vector<std::string>{"in.dat", job.output, "sub", "twin"}));
    }
}

// The hidden name of a new file is short: an output name of 255 characters,
// the longest a directory takes, is replaced as any other.
TEST(Outputs, TheLongestNamesAreReplaced) {
    for (const Job& job : jobs) {
        SCOPED_TRACE(job.program);
        testkit::TempDir dir;
        dir.write("in.dat", job.input);
        const std::string name = std::string(251, 'n') + ".out";
        std::vector<std::string> args = job.args;
        args[1] = name;
        dir.write(name, "old");
        auto run = testkit::run(job.program, args, job.keys, dir.path());
        EXPECT_EQ(run.exit_code, 0) << run.screen;
        EXPECT_NE(dir.read(name), "old");
        EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"in.dat", name}));
    }
    testkit::TempDir dir;
    const std::string stem(251, 'p');
    dir.write(stem + ".pic", picture);
    dir.write(stem + ".cmp", "old");
    auto run = testkit::run("Img_Pack", {stem, "/o"}, "", dir.path());
    EXPECT_EQ(run.exit_code, 0) << run.screen;
    EXPECT_NE(dir.read(stem + ".cmp"), "old");
}

// A pipe named as the output is written through and stays a pipe.
TEST(Outputs, APipeIsWrittenThrough) {
    for (const Job& job : jobs) {
        SCOPED_TRACE(job.program);
        testkit::TempDir dir;
        dir.write("in.dat", job.input);
        auto plain = testkit::run(job.program, job.args, job.keys, dir.path());
        ASSERT_EQ(plain.exit_code, 0);
        const std::string whole = dir.read(job.output);
        fs::remove(dir / job.output);
        ASSERT_EQ(mkfifo((dir / job.output).c_str(), 0600), 0);
        std::string piped;
        std::thread reader([&] { piped = testkit::read_file(dir / job.output); });
        auto run = testkit::run(job.program, job.args, job.keys, dir.path());
        reader.join();
        EXPECT_EQ(run.exit_code, 0) << run.screen;
        EXPECT_EQ(piped, whole);
        EXPECT_TRUE(fs::is_fifo(dir / job.output));
    }
}

// Put_Label with its form open holds its unfinished output; whatever signal
// ends it, the earlier output stays and nothing is left beside it.
TEST(Outputs, EverySignalThatEndsAProgramTakesItsUnfinishedFile) {
    for (int sig :
         {SIGINT, SIGHUP, SIGTERM, SIGQUIT, SIGXCPU, SIGALRM, SIGUSR1, SIGUSR2, SIGPIPE}) {
        SCOPED_TRACE(strsignal(sig));
        testkit::TempDir dir;
        dir.write("in.dat", plot);
        dir.write("out.dat", "keep\r\n");
        auto body = [&] {
            if (chdir(dir.path().c_str()) != 0) _exit(126);
            pid_t pid = fork();
            if (pid == 0) {
                rlimit no_core{0, 0};  // QUIT would leave a core file beside the output
                setrlimit(RLIMIT_CORE, &no_core);
                const std::string program = testkit::program("Put_Label");
                execl(program.c_str(), "Put_Label", "in", "out", static_cast<char*>(nullptr));
                _exit(127);
            }
            // The form is open once its unfinished file is there and the
            // program waits for a key.
            for (int i = 0; i < 400 && names_in(".").size() < 3; ++i) usleep(10000);
            usleep(300000);
            kill(pid, sig);
            int status = 0;
            waitpid(pid, &status, 0);
            std::string report = WIFSIGNALED(status)
                                     ? "[signal " + std::to_string(WTERMSIG(status))
                                     : "[exit " + std::to_string(WEXITSTATUS(status));
            report += "]";
            if (write(STDOUT_FILENO, report.data(), report.size()) < 0) _exit(1);
        };
        auto run = testkit::run_in_pty_child(body, {});
        EXPECT_NE(run.screen.find("Ctrl-X Exit"), std::string::npos);
        EXPECT_TRUE(run.screen.ends_with("[signal " + std::to_string(sig) + "]")) << run.screen;
        EXPECT_EQ(dir.read("out.dat"), "keep\r\n");
        EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"in.dat", "out.dat"}));
    }
}

}  // namespace
