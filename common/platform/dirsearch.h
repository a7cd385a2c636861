// Directory search in the old style: the first and then each next entry of a
// directory that matches a name pattern and an attribute mask, each with its
// attribute byte, size and name (the split of a path into directory, name and
// extension is in paths.h).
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
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/platform/paths.h"  // the split of a path

namespace dir {

constexpr int kReadOnly = 1, kHidden = 2, kSystem = 4, kVolume = 8, kDirectory = 16, kArchive = 32;
// The mask that every entry matches.
constexpr int kAnyAttribute = kReadOnly | kHidden | kSystem | kVolume | kDirectory | kArchive;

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

// A walk of a directory tree through directory handles, so that no length of
// the whole path limits how deep it goes, and no depth the number of files
// open: a directory is reached again from the start, a name at a time or as
// many as one path may hold, never through a link. Each directory is read
// once, by worker threads ahead of the walk where there are several cores.
struct WalkEntry {
    std::string name;
    bool is_directory = false;  // for a link: what it points to
    bool link = false;
};

struct TreeNode;

// A directory as the walk visits it.
class WalkDirectory {
public:
    std::string path;  // as shown: the start path, then each name and "/"
    int error = 0;     // the errno of a directory that could not be opened or read, else 0

    WalkDirectory(int start, const TreeNode& node, std::string shown);
    ~WalkDirectory();
    WalkDirectory(const WalkDirectory&) = delete;
    WalkDirectory& operator=(const WalkDirectory&) = delete;

    // The open directory (binary::FileAt takes it), during the visit only;
    // opened when first asked for, -1 when it cannot be opened any more.
    int handle() const;

    // "Error: the directory PATH cannot be read (REASON)."
    std::string error_line() const;

private:
    int start_;
    const TreeNode& node_;
    mutable int handle_ = -1;
    mutable bool opened_ = false;
};

// Called for each directory with the entries of its listing that match the
// pattern and the mask as find_first takes them, in listing order (none when
// it cannot be read).
using WalkVisit = std::function<void(const WalkDirectory&, const std::vector<WalkEntry>&)>;

// Visits the directory start (a path ending in "/", or empty for the current
// directory), then, with into_subdirectories, walks each of its subdirectories
// in listing order the same way, depth first: those a directory search with
// the directory mask finds, other than "." and "..", and never through a link
// (it may lead out of the tree or round it). A directory that cannot be
// opened or read is visited with its error, and the walk goes on; a start
// that is no directory at all is visited as an empty one.
void walk_tree(const std::string& start, std::string_view pattern, int attr_mask,
               bool into_subdirectories, const WalkVisit& visit);

// The attributes and size of an entry of a visited directory, as a search
// gives them in rec; 0, or 18 when the entry has gone.
int entry_status(const WalkDirectory& listed, const WalkEntry& entry, SearchRec& rec);

}  // namespace dir
