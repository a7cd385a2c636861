#include "picture/img_pack/compress.h"

#include <cctype>
#include <vector>

#include "common/dialogue.h"
#include "common/lineedit.h"
#include "common/platform/console.h"
#include "common/platform/dirsearch.h"
#include "common/platform/files.h"
#include "common/shell_escape.h"
#include "picture/picture.h"

namespace {

// Writes the error line of a picture that was not compressed; false, for the
// caller to return.
bool report(const std::string& message) {
    con::line("Error: " + message);
    return false;
}

// Compresses the picture name of the directory open as handle (binary::here
// for the current one, where name may be a whole path), shown in messages
// with shown_directory before its name. False when it failed, as reported.
bool compress_picture_at(int handle, const std::string& shown_directory, const std::string& name,
                         const PackOptions& options) {
    const binary::FileAt picture_file{handle, name};
    const std::string picture_path = shown_directory + name;
    binary::FileAt compressed_file{handle, replace_extension(name, ".cmp")};
    std::string compressed_name = shown_directory + compressed_file.name;
    if (!options.overwrite_without_asking && binary::exists(compressed_file)) {
        // A name the user types instead is a path from the current directory.
        std::string asked = compressed_name;
        confirm_overwrite(asked);
        if (asked != compressed_name) {
            compressed_file = {binary::here, asked};
            compressed_name = asked;
        }
    }

    // The whole picture is read before the compressed file is created, so one
    // that cannot be read leaves an existing compressed file as it is. One byte
    // more than a picture can hold shows whether the file is longer.
    static std::uint8_t picture[kPictureBufferSize + 1];
    std::size_t length = 0;
    int error = binary::read_file(picture_file, picture, sizeof picture, length);
    if (error == dos::kFileNotFound || error == dos::kPathNotFound)
        return report(picture_path + " does not exist.");
    if (error != 0) return report(picture_path + " cannot be read.");
    if (length > kPictureBufferSize)
        return report(picture_path + " is longer than " + std::to_string(kPictureBufferSize) +
                      " bytes: it is not a picture.");
    // A compressed file written over its own picture must not be deleted next.
    const bool same_as_picture = binary::same_file(picture_file, compressed_file);

    // The compressed file takes its name only when it is whole: an old one
    // stays as it was until then, and a failure leaves no part of the new.
    static std::vector<std::uint8_t> compressed;
    encode_picture({picture, length}, dos_shell_option, compressed);
    if (binary::replace_file(compressed_file, compressed.data(), compressed.size()) != 0)
        return report(compressed_name + " could not be written; " + picture_path + " is kept.");
    if (!options.delete_pictures || same_as_picture) return true;
    // Only a picture that its compressed file gives back byte for byte may go:
    // the expander refuses an unknown screen size, and a picture of 38,559
    // bytes comes back without its last 160.
    if (!expands_whole(length)) {
        con::line("Warning: " + picture_path +
                  " is kept, because its compressed file cannot give back all of its bytes.");
        return false;
    }
    // A compressed file longer than the expander takes cannot be turned back
    // into its picture, so the picture stays.
    if (compressed.size() > kCompressedBufferSize)
        return report(compressed_name + " is longer than " + std::to_string(kCompressedBufferSize) +
                      " bytes; " + picture_path + " is kept.");
    if (binary::delete_file(picture_file) != 0)
        return report(picture_path + " could not be deleted.");
    return true;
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
    return compress_picture_at(binary::here, "", picture_path, options);
}

bool compress_directory(const std::string& directory, const std::string& pattern,
                        const PackOptions& options) {
    bool all_compressed = true;
    // Each directory's pictures are compressed in listing order.
    auto compress_listed = [&](const dir::WalkDirectory& listed,
                               const std::vector<dir::WalkEntry>& found) {
        if (!listed.path.empty()) con::line("Directory: " + listed.path);
        if (listed.error != 0) {
            con::line(listed.error_line());
            all_compressed = false;
        }
        bool any_taken = false;
        for (const dir::WalkEntry& entry : found) {
            if (entry.is_directory) continue;
            if (!any_taken && listed.path.empty()) con::line("Directory: ");
            any_taken = true;
            con::line("Compressing " + listed.path + entry.name);
            all_compressed =
                compress_picture_at(listed.handle(), listed.path, entry.name, options) &&
                all_compressed;
        }
        if (any_taken) con::end_line();
    };
    dir::walk_tree(directory, pattern, dir::kAnyAttribute, options.walk_subdirectories,
                   compress_listed);
    return all_compressed;
}
