// Directory search in the old style: the first and then each next entry of a
// directory that matches a name pattern and an attribute mask, each with its
// attribute byte, size and name; and the split of a path into directory, name
// and extension.
//
// Patterns match names without regard to letter case: `*` matches any run of
// characters, `?` any one character, and `*.*` matches every name. Attributes:
// a directory has `directory`; a name that begins with "." is `hidden`; an
// entry whose permission bits (of the owner, group or others class the user
// falls in) deny writing is `read_only`; every other file is `archive`.
// Ordinary entries always match the mask; hidden and directory entries only
// when the mask has their bit. "." and ".." are returned, as plain directory
// entries, when the mask asks for directories. A symbolic link is reported as
// what it points to, with `link` set so that a walk can refuse to enter it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace dir {

constexpr int kReadOnly = 1, kHidden = 2, kSystem = 4, kVolume = 8, kDirectory = 16, kArchive = 32;

struct Search;  // an open directory listing, its pattern and mask

struct SearchRec {
    int attr = 0;
    std::uint64_t size = 0;  // 0 for a directory
    std::string name;
    bool link = false;  // the entry is a symbolic link (attr and size are its target's)

private:
    // The search of this record: every record keeps its own, so nested walks do
    // not disturb one another. Copies of a record share its search position.
    std::shared_ptr<Search> search_;
    friend int find_first(const std::string&, int, SearchRec&);
    friend int find_next(SearchRec&);
};

// Starts a search for path_pattern (a directory part up to the last "/", then
// the name pattern; no directory part means the current directory). Returns 0
// when an entry was found and put into rec, else the DOS error: 18 no more
// entries, 3 path not found, 4 too many open files, 5 access denied.
int find_first(const std::string& path_pattern, int attr_mask, SearchRec& rec);

// The next entry of rec's search: 0, or 18 when there are no more.
int find_next(SearchRec& rec);

// True when name matches pattern (the rules above).
bool matches(std::string_view pattern, std::string_view name);

// Splits path into its directory part (up to and including the last "/"), the
// name and the extension of the last component (from its last ".", the dot
// included; "." and ".." have none). Joined again they give the path.
void split_path(const std::string& path, std::string& dir, std::string& name, std::string& ext);

}  // namespace dir
