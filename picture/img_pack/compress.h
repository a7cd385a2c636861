// The work of Img_Pack: one picture, or the matching pictures of a directory
// and (with /s) of its whole tree.
#pragma once

#include <string>

// The options of a run.
struct PackOptions {
    bool walk_subdirectories = false;       // /s
    bool delete_pictures = false;           // /d
    bool overwrite_without_asking = false;  // /o
};

// The options from the parameters after the first. Only the second character
// of each counts: /s, -s and xs are all /s.
PackOptions read_pack_options();

// Compresses the picture file into a file of the same name with the
// extension ".cmp", asking before an existing one is replaced unless /o.
// False when the picture could not be read, compressed, written or deleted,
// each such failure reported with an error line, or when /d keeps a picture
// that its compressed file cannot give back whole, with a warning line.
bool compress_picture(const std::string& picture_path, const PackOptions& options);

// Compresses the pictures of directory (empty for the current one, else
// ending with "/") that match pattern, listing them, and with /s walks its
// subdirectories depth first, never through a link. False when any picture
// failed, or a directory could not be read (reported with its error line
// where the walk met it).
bool compress_directory(const std::string& directory, const std::string& pattern,
                        const PackOptions& options);
