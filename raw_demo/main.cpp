// Raw_Demo: writes an example plot data file in its binary form, every item a
// 4-byte IEEE single-precision record with its least significant byte first.
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/exit.h"
#include "platform/files.h"
#include "program_help.h"

static_assert(std::numeric_limits<float>::is_iec559, "records are IEEE single precision");

namespace {

constexpr std::string_view kHelpText[] = {
    "Program Raw_Demo",
    "",
    "This program writes the file Raw_Demo.dat in the current directory, an",
    "example of a plot data file in its binary form: every item is a 4-byte",
    "single-precision number with its least significant byte first.  An",
    "existing Raw_Demo.dat is replaced.  Nothing is written on the screen.",
};
constexpr UsageItem kExitCodes[] = {
    {"0", "Raw_Demo.dat was written"},
    {"N",
     "Runtime error N of Raw_Demo.dat that cannot be created or written (5 access "
     "denied, 101 write error)"},
};
constexpr Usage kUsage{"Raw_Demo", {}, kExitCodes};

// TextFile writes the bytes it is given as they are; only end_line adds CR LF.
void write_real(TextFile& file, float value) {
    auto bits = std::bit_cast<std::uint32_t>(value);
    char record[4];
    for (char& byte : record) {
        byte = static_cast<char>(bits & 0xFF);
        bits >>= 8;
    }
    file.write(std::string_view(record, sizeof record));
}

// A text is one record per character code, then the terminator.
void write_text(TextFile& file, const std::string& text, float terminator) {
    for (char c : text) write_real(file, static_cast<float>(static_cast<unsigned char>(c)));
    write_real(file, terminator);
}

}  // namespace

int main(int argc, char** argv) {
    answer_help_and_version(argc, argv, "Raw_Demo", {kHelpText}, kUsage);
    const float flag = -1.0f, terminator = 0.0f;
    const std::string title_1 = "Binary data file: example data";
    const std::string title_2 = "(This label is included in the data file)";
    const float line_count = 2.0f, point_count = 5.0f;

    TextFile file("Raw_Demo.dat");
    file.rewrite();
    write_real(file, flag);
    write_text(file, title_1, terminator);
    write_text(file, title_2, terminator);
    write_real(file, line_count);
    write_real(file, point_count);
    for (long i = 1; i <= std::lround(line_count); ++i)
        for (long j = 1; j <= std::lround(point_count); ++j)
            write_real(file, static_cast<float>(1.0L * i / j));
    file.close();
    end_program(0);
}
