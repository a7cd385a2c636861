#include "compress.h"

#include <vector>

#include "dialogue.h"
#include "lineedit.h"
#include "picture.h"
#include "platform/console.h"
#include "platform/dirsearch.h"
#include "platform/files.h"
#include "shell_escape.h"

bool walk_subdirectories = false;
bool delete_pictures = false;
bool overwrite_without_asking = false;
bool any_picture_failed = false;

namespace {

void report(const std::string& message) {
    con::line("Error: " + message);
    any_picture_failed = true;
}

}  // namespace

void COMPRESS_PICTURE(const std::string& picture_path) {
    std::string compressed_name = replace_extension(picture_path, ".cmp");
    if (!overwrite_without_asking) CONFIRM_OVERWRITE(compressed_name);

    // The whole picture is read before the compressed file is created, so one
    // that cannot be read leaves an existing compressed file as it is. One byte
    // more than a picture can hold shows whether the file is longer.
    static std::uint8_t picture[picture_buffer_size + 1];
    std::size_t length = 0;
    int error = binary::read_file(picture_path, picture, sizeof picture, length);
    if (error == dos::file_not_found || error == dos::path_not_found)
        return report(picture_path + " does not exist.");
    if (error != 0) return report(picture_path + " cannot be read.");
    if (length > picture_buffer_size)
        return report(picture_path + " is longer than " + std::to_string(picture_buffer_size) +
                      " bytes: it is not a picture.");
    // A compressed file written over its own picture must not be deleted next.
    const bool same_as_picture = same_file(picture_path, compressed_name);

    static std::vector<std::uint8_t> compressed;
    ENCODE_PICTURE({picture, length}, DOS_SHELL_OPTION, compressed);
    if (binary::write_file(compressed_name, compressed.data(), compressed.size()) != 0)
        return report(compressed_name + " could not be written; " + picture_path + " is kept.");
    if (!delete_pictures || same_as_picture) return;
    // A compressed file longer than the expander takes cannot be turned back
    // into its picture, so the picture stays.
    if (compressed.size() > compressed_buffer_size)
        return report(compressed_name + " is longer than " +
                      std::to_string(compressed_buffer_size) + " bytes; " + picture_path +
                      " is kept.");
    if (binary::delete_file(picture_path) != 0) report(picture_path + " could not be deleted.");
}

void COMPRESS_DIRECTORY(const std::string& directory, const std::string& pattern) {
    constexpr int any_attribute =
        dir::read_only | dir::hidden | dir::system | dir::volume | dir::directory | dir::archive;
    dir::SearchRec entry;
    int found = dir::find_first(directory + pattern, any_attribute, entry);
    if (!directory.empty()) con::line("Directory: " + directory);
    bool any_taken = false;
    for (; found == 0; found = dir::find_next(entry)) {
        if (entry.attr & (dir::directory | dir::volume)) continue;
        if (!any_taken && directory.empty()) con::line("Directory: ");
        any_taken = true;
        con::line("Compressing " + directory + entry.name);
        COMPRESS_PICTURE(directory + entry.name);
    }
    if (any_taken) con::end_line();

    if (!walk_subdirectories) return;
    for (found = dir::find_first(directory + "*.*", dir::directory, entry); found == 0;
         found = dir::find_next(entry)) {
        if (!(entry.attr & dir::directory) || entry.link) continue;
        if (entry.name == "." || entry.name == "..") continue;
        COMPRESS_DIRECTORY(directory + entry.name + "/", pattern);
    }
}
