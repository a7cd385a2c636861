// The one way the platform layer replaces a file under its name only when the
// new contents are whole, shared by ReplacementFile (text) and
// binary::replace_file (bytes) of files.h: the new file is made beside the old
// one under a hidden name that no other file has, takes over the old one's
// permissions, is deleted on every way out of the program (a fatal signal
// included) for as long as it is not under the name, and takes the name in
// one step.
#pragma once

#include <string>

struct stat;

namespace replacement {

// A new file beside the one it is to replace.
struct NewFile {
    int dir = -1;  // the directory handle its name is inside
    std::string name;
    int slot = -1;  // its place in the list of files deleted on every way out; -1 when not in it
};

// Creates a new, empty file in dir, named stem followed by a number that no
// file there has, and lists it (file.slot stays -1 when the list is full or
// the name too long for it). Returns its handle, open for writing, or -1 with
// errno set.
int create(int dir, const std::string& stem, NewFile& file);

// Lists file for deletion on every way out, or takes it off the list.
void track(NewFile& file);
void untrack(NewFile& file);

// Deletes file and takes it off the list.
void discard(NewFile& file);

// Gives the new file open as fd the permissions of the file it replaces, or
// those of a newly created file when old is null.
void take_permissions(int fd, const struct stat* old);

// Swaps the names of file and of the file it replaces (name inside dir) in
// one step: the old file then stands under file's name and stays listed.
// False when the two cannot be swapped; nothing has changed then.
bool exchange(const NewFile& file, int dir, const std::string& name);

// Renames file over name inside dir and takes it off the list; when that
// fails, deletes it. Returns 0 or the errno of the failure.
int rename_over(NewFile& file, int dir, const std::string& name);

}  // namespace replacement
