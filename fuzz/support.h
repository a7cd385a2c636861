// What every fuzz target shares: the process set up for running the suite's
// routines over many inputs (standard input and output on /dev/null, every
// way out of a program thrown instead of ending the process), the input put
// into a scratch file for the readers that take a file name, and the report
// of a broken property.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/platform/exit.h"
#include "common/platform/files.h"

namespace fuzz {

// Once, before the first input (support.cpp's LLVMFuzzerInitialize, which
// every target links).
void start();

// The bytes written whole into a scratch file of this process, under the given
// name (a plain file name); returns its path.
std::string scratch_file(std::string_view name, const std::uint8_t* data, std::size_t size);
std::string scratch_path(std::string_view name);
// The whole contents of a file (at most limit bytes).
std::string file_contents(const std::string& path, std::size_t limit = 64u << 20);

// Runs body; returns the exit code of the way out it took, or -1 when it
// returned. The remembered file failure is forgotten afterwards.
template <typename Body>
int exit_code_of(Body body) {
    int code = -1;
    try {
        body();
    } catch (const ProgramEnd& end) {
        code = end.code;
    }
    io::take_result();
    return code;
}

// A broken property: the message and the input so far go to standard error
// and the process aborts, which libFuzzer reports as a crash with the input.
[[noreturn]] void fail(std::string_view what);
inline void expect(bool holds, std::string_view what) {
    if (!holds) fail(what);
}

}  // namespace fuzz
