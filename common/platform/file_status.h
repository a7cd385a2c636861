// What the file system tells of names: whether a name is taken, whether two
// names name one file, whether a file can be read again from its start, and
// the current directory.
#pragma once

#include <string>

namespace dos {
// The current directory, as an absolute path; empty when it cannot be told.
std::string current_directory();
}  // namespace dos

// Whether name is taken, as the old directory search told it: only "no such
// file" in an existing directory means the name is free; any other outcome
// (a dangling link, or a missing directory on the path) counts as existing.
bool file_exists(const std::string& name);

// True when both names name one existing file (the same file, however named).
bool same_file(const std::string& a, const std::string& b);

// True when name is a pipe, a terminal or another device: input that comes
// once and cannot be read again from its start. Looked at without opening
// it, so that a pipe without a writer cannot hang the look.
bool is_read_once(const std::string& name);
