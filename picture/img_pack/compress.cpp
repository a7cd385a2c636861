#include "compress.h"

#include <cctype>
#include <vector>

#include "dialogue.h"
#include "lineedit.h"
#include "picture.h"
#include "platform/console.h"
#include "platform/dirsearch.h"
#include "platform/files.h"
#include "shell_escape.h"

namespace {

bool report(const std::string& message) {
    con::line("Error: " + message);
    return false;
}

}  // namespace

PackOptions read_pack_options() {
    PackOptions options;
    for (int n = 2; n <= param_count(); ++n) {
        std::string option = param_str(n);
        if (option.size() < 2) continue;
        switch (std::toupper(static_cast<unsigned char>(option[1]))) {
        case 'S': options.walk_subdirectories = true; break;
        case 'D': options.delete_pictures = true; break;
        case 'O': options.overwrite_without_asking = true; break;
        }
    }
    return options;
}

bool compress_picture(const std::string& picture_path, const PackOptions& options) {
    std::string compressed_name = replace_extension(picture_path, ".cmp");
    if (!options.overwrite_without_asking) confirm_overwrite(compressed_name);

    // The whole picture is read before the compressed file is created, so one
    // that cannot be read leaves an existing compressed file as it is. One byte
    // more than a picture can hold shows whether the file is longer.
    static std::uint8_t picture[kPictureBufferSize + 1];
    std::size_t length = 0;
    int error = binary::read_file(picture_path, picture, sizeof picture, length);
    if (error == dos::kFileNotFound || error == dos::kPathNotFound)
        return report(picture_path + " does not exist.");
    if (error != 0) return report(picture_path + " cannot be read.");
    if (length > kPictureBufferSize)
        return report(picture_path + " is longer than " + std::to_string(kPictureBufferSize) +
                      " bytes: it is not a picture.");
    // A compressed file written over its own picture must not be deleted next.
    const bool same_as_picture = same_file(picture_path, compressed_name);

    static std::vector<std::uint8_t> compressed;
    encode_picture({picture, length}, dos_shell_option, compressed);
    if (binary::write_file(compressed_name, compressed.data(), compressed.size()) != 0)
        return report(compressed_name + " could not be written; " + picture_path + " is kept.");
    if (!options.delete_pictures || same_as_picture) return true;
    // A compressed file longer than the expander takes cannot be turned back
    // into its picture, so the picture stays.
    if (compressed.size() > kCompressedBufferSize)
        return report(compressed_name + " is longer than " + std::to_string(kCompressedBufferSize) +
                      " bytes; " + picture_path + " is kept.");
    if (binary::delete_file(picture_path) != 0)
        return report(picture_path + " could not be deleted.");
    return true;
}

bool compress_directory(const std::string& directory, const std::string& pattern,
                        const PackOptions& options) {
    constexpr int kAnyAttribute = dir::kReadOnly | dir::kHidden | dir::kSystem | dir::kVolume |
                                  dir::kDirectory | dir::kArchive;
    dir::SearchRec entry;
    int found = dir::find_first(directory + pattern, kAnyAttribute, entry);
    if (!directory.empty()) con::line("Directory: " + directory);
    bool all_compressed = true;
    bool any_taken = false;
    for (; found == 0; found = dir::find_next(entry)) {
        if (entry.attr & (dir::kDirectory | dir::kVolume)) continue;
        if (!any_taken && directory.empty()) con::line("Directory: ");
        any_taken = true;
        con::line("Compressing " + directory + entry.name);
        all_compressed = compress_picture(directory + entry.name, options) && all_compressed;
    }
    if (any_taken) con::end_line();

    if (!options.walk_subdirectories) return all_compressed;
    for (found = dir::find_first(directory + "*.*", dir::kDirectory, entry); found == 0;
         found = dir::find_next(entry)) {
        if (!(entry.attr & dir::kDirectory) || entry.link) continue;
        if (entry.name == "." || entry.name == "..") continue;
        all_compressed =
            compress_directory(directory + entry.name + "/", pattern, options) && all_compressed;
    }
    return all_compressed;
}
