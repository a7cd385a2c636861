#include "fuzz/support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace fuzz {
namespace {

std::string scratch_dir;

void remove_scratch() {
    std::error_code ignored;
    std::filesystem::remove_all(scratch_dir, ignored);
}

void to_null(int fd, int flags) {
    int null = ::open("/dev/null", flags);
    if (null < 0 || ::dup2(null, fd) < 0) fail("/dev/null cannot be opened");
    ::close(null);
}

}  // namespace

void start() {
    // The keyboard finds its input ended, and the console writes go nowhere:
    // libFuzzer reports on standard error.
    to_null(STDIN_FILENO, O_RDONLY);
    to_null(STDOUT_FILENO, O_WRONLY);
    throw_at_end();
    // Memory rather than a disk: a file emptied and written again on every run
    // has a disk file system write it out each time.
    std::filesystem::path base = std::filesystem::temp_directory_path();
    if (std::getenv("TMPDIR") == nullptr && std::filesystem::is_directory("/dev/shm"))
        base = "/dev/shm";
    std::string pattern = (base / "plot-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) fail("no scratch directory");
    scratch_dir = pattern;
    std::atexit(remove_scratch);
}

std::string scratch_path(std::string_view name) { return scratch_dir + "/" + std::string(name); }

std::string scratch_file(std::string_view name, const std::uint8_t* data, std::size_t size) {
    std::string path = scratch_path(name);
    if (binary::write_in_place({binary::here, path}, data, size) != 0)
        fail("the scratch file cannot be written");
    return path;
}

std::string file_contents(const std::string& path, std::size_t limit) {
    std::error_code error;
    std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) fail("a file written is not there: " + path);
    std::string bytes(std::min<std::uintmax_t>(size, limit), '\0');
    std::size_t count = 0;
    if (binary::read_file(path, reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size(),
                          count) != 0)
        fail("a file written cannot be read back: " + path);
    bytes.resize(count);
    return bytes;
}

void fail(std::string_view what) {
    std::fprintf(stderr, "\nBroken: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

}  // namespace fuzz

// libFuzzer calls this once before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start();
    return 0;
}
