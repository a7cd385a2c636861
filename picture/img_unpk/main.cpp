// Img_Unpk: expands one compressed picture file back into a picture file of
// the same name in the same directory.
#include <string>

#include "common/dialogue.h"
#include "common/lineedit.h"
#include "common/platform/console.h"
#include "common/platform/exit.h"
#include "common/platform/files.h"
#include "common/program_help.h"
#include "picture/picture.h"

namespace {

// Runs one compressed picture through memory: the file is read into one fixed buffer, decoded into
// a second, and the leading part of that is written out as the picture. A failed check ends the
// program with a message, and the later steps rely on end_with_error not returning. The picture
// file is written only after both the runs and the screen size have been accepted.
constexpr std::string_view kHelpText[] = {
    "Program Img_Unpk:",
    "",
    "This program expands a .CMP file back into a .PIC file.  Note that since",
    "ROVEZIZ can read a compressed file, there is normally no need to expand",
    "a compressed .PIC file.  Program usage is simply:",
    "",
    "  Img_Unpk File",
    "",
    "Where File is assumed to be a .CMP file.  The expanded output will",
    "be written to File.PIC.",
};

constexpr UsageItem kParameters[] = {
    {"File",
     "the compressed picture (\".cmp\" added to a name without an extension), "
     "expanded into the same name with \".pic\""},
};
constexpr UsageItem kExitCodes[] = {
    {"0", "the picture was written"},
    {"1",
     "the help screen (no parameters), a missing or unreadable file, an unknown "
     "screen size, a file that is no compressed picture, a picture that cannot "
     "be written, or the keyboard input ended"},
};
constexpr Usage kUsage{"Img_Unpk File", kParameters, kExitCodes};

void show_help() { con::lines(kHelpText); }

}  // namespace

int main(int argc, char** argv) {
    answer_help_and_version(argc, argv, "Img_Unpk", {kHelpText}, kUsage);
    start_program(argc, argv, show_help);
    std::string name;
    get_string_parameter(1, "Enter the input picture file name:", name);
    default_extension(name, ".cmp");
    if (!file_exists(name)) end_with_error(name + " does not exist.");

    // One byte more than the decoder takes, to see whether the file is longer.
    static std::uint8_t compressed[kCompressedBufferSize + 1];
    std::size_t length = 0;
    if (binary::read_file(name, compressed, sizeof compressed, length) != 0)
        end_with_error("Error: " + name + " cannot be read.");
    // At most 50002 bytes are read, so a length of 50002 stands for every longer file too, while a
    // file of exactly 50001 bytes still passes.
    if (length > kCompressedBufferSize)
        end_with_error("Error: " + name + " is longer than " +
                       std::to_string(kCompressedBufferSize) +
                       " bytes: it is not a compressed picture.");

    std::string picture_name = replace_extension(name, ".pic");
    confirm_overwrite(picture_name);

    static PictureBuffer picture;
    DecodedPicture decoded = decode_picture({compressed, length}, picture);
    // The decoder's too-long status cannot come back here because the length was checked above,
    // which is why any failure is reported as runs beyond the picture.
    if (decoded.status != DecodeStatus::kOk)
        end_with_error("Error: the runs of " + name + " reach beyond the end of a picture.");
    // The number of bytes to write comes from this table, not straight from the recorded size:
    // 38559 gives 38399. Every size it returns is below the 40001 bytes of the buffer. An empty
    // file decodes without error to screen size 0 and is refused here.
    auto written = screen_size_table(decoded.screen_size);
    if (!written)
        end_with_error("Error: screen size = " + std::to_string(decoded.screen_size) +
                       " is not known.");
    if (binary::replace_file(binary::FileAt{binary::here, picture_name}, picture.data(),
                             *written) != 0)
        end_with_error("Error: " + picture_name + " could not be written.");
    end_program(0);
}
