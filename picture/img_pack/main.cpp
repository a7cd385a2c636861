// Img_Pack: compresses picture files (.PIC) into compressed picture files
// (.CMP): one file, the matching files of a directory, or with /s those of a
// whole directory tree.
#include <string>

#include "common/dialogue.h"
#include "common/platform/console.h"
#include "common/platform/dirsearch.h"
#include "common/platform/exit.h"
#include "common/program_help.h"
#include "picture/img_pack/compress.h"

namespace {

// Turns the command line, or the answer to a prompt, into one file name or pattern and hands it to
// the compressing functions; no file is opened here. The name is first trimmed and given its
// extension, then split into directory and pattern, and only then is it decided whether one
// picture or a directory is compressed. The options are read once, before that choice. A single
// success flag comes back and becomes the exit code.
constexpr std::string_view kHelpText[] = {
    "Program Img_Pack:",
    "",
    "This program compresses a .PIC file into a smaller .CMP file.",
    "Program Img_Unpk expands the file back to a .PIC file.",
    "Program usage is simply:",
    "",
    "  Img_Pack File [/s /d /o]",
    "",
    "Where File is assumed to be a .PIC file.  The compressed output will",
    "be written to File.CMP.  The /s option indicates that .PIC files in",
    "subdirectories should also be compressed, /d indicates that the .PIC",
    "file should be deleted after the .CMP file is created, and /o means",
    "that any existing .CMP files that have the same name as specified .PIC",
    "files (other than the extension) will be overwritten with new .CMP files.",
    "If /o is not specified, then the program will give a prompt for each",
    "file that would have been overwritten.",
};

constexpr UsageItem kParameters[] = {
    {"File",
     "a picture (\".pic\" added to a name without an extension), or a pattern of * "
     "and ? (quoted) for the matching pictures"},
    {"/s", "also every subdirectory, depth first"},
    {"/d",
     "delete each picture once its compressed file is written, when that gives back every "
     "byte of it (16384, 32766 or 38399 bytes long); any other is kept with a warning"},
    {"/o", "replace existing compressed files without asking"},
};
constexpr UsageItem kExitCodes[] = {
    {"0", "every picture was compressed"},
    {"1",
     "the help screen (no parameters), a picture that failed, a picture kept with /d, "
     "a directory of the walk that could not be read, or the keyboard input ended"},
};
constexpr Usage kUsage{"Img_Pack File [/s /d /o]", kParameters, kExitCodes};

void show_help() { con::lines(kHelpText); }

}  // namespace

int main(int argc, char** argv) {
    answer_help_and_version(argc, argv, "Img_Pack", {kHelpText}, kUsage);
    start_program(argc, argv, show_help);
    std::string name;
    get_string_parameter(1, "Enter the input picture file name:", name);
    // This must come before the default extension is added: "*.*" cut to "*" can then become
    // "*.pic", while an uncut name would already have an extension and get no other.
    if (auto wildcard_extension = name.find(".*"); wildcard_extension != std::string::npos)
        name.erase(wildcard_extension);  // *.* becomes *, X.* becomes X
    default_extension(name, ".pic");
    const PackOptions options = read_pack_options();

    std::string directory, stem, extension;
    dir::split_path(name, directory, stem, extension);
    const std::string pattern = stem + extension;
    // With /s even a plain name such as A.pic goes through the directory search. The * is looked
    // for in the pattern alone, so one in the directory part does not count.
    const bool all_compressed =
        options.walk_subdirectories || pattern.find('*') != std::string::npos
            ? compress_directory(directory, pattern, options)
            : compress_picture(directory + pattern, options);
    end_program(all_compressed ? 0 : 1);
}
