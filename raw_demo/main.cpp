// Raw_Demo: writes an example plot data file in its binary form, every item a
// 4-byte IEEE single-precision record with its least significant byte first.
#include <cmath>
#include <string>

#include "common/binplot.h"
#include "common/platform/exit.h"
#include "common/platform/files.h"
#include "common/program_help.h"
#include "common/program_start.h"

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

}  // namespace

int main(int argc, char** argv) {
    answer_help_and_version(argc, argv, "Raw_Demo", {kHelpText}, kUsage);
    start_program(argc, argv);
    const float flag = -1.0f;
    const std::string title_1 = "Binary data file: example data";
    const std::string title_2 = "(This label is included in the data file)";
    const float line_count = 2.0f, point_count = 5.0f;

    // TextFile writes the bytes it is given as they are; only end_line adds
    // CR LF.
    ReplacementFile output("Raw_Demo.dat");
    TextFile& file = output.file();
    file.write(binary_record(flag));
    file.write(binary_text_records(title_1));
    file.write(binary_text_records(title_2));
    file.write(binary_record(line_count));
    file.write(binary_record(point_count));
    for (long i = 1; i <= std::lround(line_count); ++i)
        for (long j = 1; j <= std::lround(point_count); ++j)
            file.write(binary_record(static_cast<float>(1.0L * i / j)));
    output.commit();
    end_program(0);
}
