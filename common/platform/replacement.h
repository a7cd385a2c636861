// The one way the platform layer replaces a file under its name only when the
// new contents are whole, for ReplacementFile (text) and binary::replace_file
// (bytes): the new file is made beside the old one under a hidden name that no
// other file has, takes over the old one's permissions, is deleted on every
// way out of the program (a fatal signal included) for as long as it is not
// under the name, and takes the name in one step.
#pragma once

#include <cstdint>
#include <string>

#include "common/platform/binary_files.h"
#include "common/platform/text_file.h"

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

// Where the new contents of an output name go, and how.
struct Place {
    // The file they replace: the output name, or the file its symbolic links
    // lead to (the links stay as they are).
    std::string name;
    // Written through under that name: it is no plain file (a pipe, a
    // device), it has other names, or it is another user's.
    bool in_place = false;
    bool existing = false;  // name is a file; its permissions are mode
    unsigned mode = 0;
};

// Finds where the output name inside dir is written. An existing file must
// take writing, as it would written in place. Returns 0 or the DOS error of
// creating it (a directory, a file that takes no writing, a loop of links).
int place(int dir, const std::string& name, Place& where);

// Gives the new file open as fd the permissions of the file it replaces, or
// those of a newly created file when there is none.
void take_permissions(int fd, const Place& where);

// The start of the hidden name of a new file beside the file name: short, so
// that a name of any length the system takes leaves room for it.
std::string hidden_stem(const std::string& name);

// Swaps the names of file and of the file it replaces (name inside dir) in
// one step: the old file then stands under file's name and stays listed.
// False when the two cannot be swapped; nothing has changed then.
bool exchange(const NewFile& file, int dir, const std::string& name);

// Renames file over name inside dir and takes it off the list; when that
// fails, deletes it. Returns 0 or the errno of the failure.
int rename_over(NewFile& file, int dir, const std::string& name);

}  // namespace replacement

namespace binary {

// Writes the count bytes of data as the new contents of file without ever
// showing a part of them under its name: they go to a new file beside it,
// which then takes its name (and an existing file's permissions). A failure
// leaves the old file, or none, and no new file behind. A name that is a
// link is replaced at the file it leads to; a file with other names or of
// another owner, or one that is no plain file, is written through in place,
// as write_in_place does. The result is 0 or the DOS error.
int replace_file(const FileAt& file, const std::uint8_t* data, std::size_t count);

}  // namespace binary

// A text file that replaces the file of its name only when it is complete: it
// is written under a hidden name in the same directory and renamed over the
// name by commit(), so that the name holds either what it held before or the
// whole new file. A file not committed is deleted when the object goes and on
// every way out of the program, a fatal error and a fatal signal included.
// The places of replacement::place hold: a link is replaced at the file it
// leads to, and a pipe, a device, a file with other names or of another
// owner is written through under its name (commit() then only closes it).
class ReplacementFile {
public:
    ReplacementFile() = default;
    explicit ReplacementFile(std::string name) { create(std::move(name)); }
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Begins the new contents of name: a checked operation ("creating NAME").
    void create(std::string name);
    TextFile& file() { return file_; }
    const std::string& temporary_name() const { return file_.name(); }
    void commit();  // closes the file and renames it over the name

private:
    void discard();

    std::string name_;
    std::string target_;  // the file the new one is renamed over
    TextFile file_;
    replacement::NewFile new_file_;  // listed for deletion at every way out
    bool pending_ = false;
};
