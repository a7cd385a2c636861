// The work of Img_Pack: one picture, or the matching pictures of a directory
// and (with /s) of its whole tree.
#pragma once

#include <string>

// The options, set once from the command line.
extern bool walk_subdirectories;       // /s
extern bool delete_pictures;           // /d
extern bool overwrite_without_asking;  // /o

// Set when a picture could not be read, compressed, written or deleted.
extern bool any_picture_failed;

// Compresses the picture file into a file of the same name with the
// extension ".cmp", asking before an existing one is replaced unless /o.
void compress_picture(const std::string& picture_path);

// Compresses the pictures of directory (empty for the current one, else
// ending with "/") that match pattern, listing them, and with /s walks its
// subdirectories depth first, never through a link.
void compress_directory(const std::string& directory, const std::string& pattern);
