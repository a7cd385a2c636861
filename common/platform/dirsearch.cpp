#include "dirsearch.h"

#include <cctype>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "files.h"

namespace dir {

struct Search {
    DIR* handle = nullptr;
    std::string pattern;
    int mask = 0;

    Search() = default;
    Search(const Search&) = delete;
    Search& operator=(const Search&) = delete;
    ~Search() { close(); }
    void close() {
        if (handle) closedir(handle);
        handle = nullptr;
    }
};

namespace {

bool in_group(gid_t gid) {
    static const std::vector<gid_t> groups = [] {
        std::vector<gid_t> list{getegid()};
        int n = getgroups(0, nullptr);
        if (n > 0) {
            std::vector<gid_t> more(static_cast<std::size_t>(n));
            n = getgroups(n, more.data());
            if (n > 0) list.insert(list.end(), more.begin(), more.begin() + n);
        }
        return list;
    }();
    for (gid_t g : groups)
        if (g == gid) return true;
    return false;
}

// The write permission bit of the class (owner, group, others) the user is in.
bool may_write(const struct stat& st) {
    static const uid_t uid = geteuid();
    if (st.st_uid == uid) return st.st_mode & S_IWUSR;
    if (in_group(st.st_gid)) return st.st_mode & S_IWGRP;
    return st.st_mode & S_IWOTH;
}

int open_error(int errnum) {
    switch (errnum) {
    case EACCES:
    case EPERM: return dos::kAccessDenied;
    case EMFILE:
    case ENFILE: return dos::kTooManyOpenFiles;
    default: return dos::kPathNotFound;
    }
}

// The attributes and size of the entry name of the directory fd, whose
// listing gave it the type d_type, into rec; false when the entry has gone
// since it was listed. A link is reported as its target, a link to nothing as
// itself.
bool describe(int fd, const char* name, unsigned char d_type, SearchRec& rec) {
    struct stat st;
    bool known = d_type != DT_UNKNOWN;
    bool link = d_type == DT_LNK;
    if (!known) {
        if (fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
        link = S_ISLNK(st.st_mode);
    }
    if ((known || link) && fstatat(fd, name, &st, 0) != 0 &&
        (!link || fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0))
        return false;
    bool is_dir = S_ISDIR(st.st_mode);
    int attr = name[0] == '.' ? kHidden : 0;
    attr |= is_dir ? kDirectory : kArchive;
    if (!may_write(st)) attr |= kReadOnly;
    rec.attr = attr;
    rec.size = is_dir ? 0 : static_cast<std::uint64_t>(st.st_size);
    rec.name = name;
    rec.link = link;
    return true;
}

bool is_dots(std::string_view name) { return name == "." || name == ".."; }

// Whether a listed entry can match a search's mask before its type is known
// for sure: hidden names need the hidden bit, listed directories and the dots
// the directory bit.
bool may_match(std::string_view name, unsigned char d_type, int mask) {
    bool dots = is_dots(name);
    if (name[0] == '.' && !dots && !(mask & kHidden)) return false;
    if ((dots || d_type == DT_DIR) && !(mask & kDirectory)) return false;
    return true;
}

// Reads on until an entry matches the search's pattern and mask; closes the
// listing when there is none left.
int next_match(Search& s, SearchRec& rec) {
    while (s.handle) {
        errno = 0;
        const dirent* entry = readdir(s.handle);
        if (!entry) break;
        if (!may_match(entry->d_name, entry->d_type, s.mask)) continue;
        if (!matches(s.pattern, entry->d_name)) continue;
        if (is_dots(entry->d_name)) {  // the directory itself and its parent, as plain directories
            rec.attr = kDirectory;
            rec.size = 0;
            rec.name = entry->d_name;
            rec.link = false;
            return 0;
        }
        SearchRec found;
        if (!describe(dirfd(s.handle), entry->d_name, entry->d_type, found)) continue;
        if ((found.attr & kDirectory) && !(s.mask & kDirectory)) continue;
        rec.attr = found.attr;
        rec.size = found.size;
        rec.name = std::move(found.name);
        rec.link = found.link;
        return 0;
    }
    s.close();
    return dos::kNoMoreFiles;
}

// What a walk needs of a listed entry: whether it is a link and whether it is
// (or points to) a directory. The listing's type says it for most entries; a
// status call is made only where it says nothing or names a link. False when
// the entry has gone.
bool walk_type(int fd, const char* name, unsigned char type, bool& is_directory, bool& is_link) {
    struct stat st;
    if (type == DT_UNKNOWN) {
        if (fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
        if (!S_ISLNK(st.st_mode)) {
            is_link = false;
            is_directory = S_ISDIR(st.st_mode);
            return true;
        }
        type = DT_LNK;
    }
    is_link = type == DT_LNK;
    is_directory = type == DT_DIR;
    if (is_link) is_directory = fstatat(fd, name, &st, 0) == 0 && S_ISDIR(st.st_mode);
    return true;
}

// Reads the listing of the directory open as fd once, calling take(name,
// type) for each entry. The handle stays open. On Linux the listing is read
// straight into one buffer, which saves the calls that a directory stream
// costs when it is opened; a walk reads one listing at a time.
template <class Take>
void read_listing(int fd, Take take) {
#ifdef __linux__
    alignas(dirent64) static char buffer[1 << 15];
    for (;;) {
        ssize_t n;
        do n = getdents64(fd, buffer, sizeof buffer);
        while (n < 0 && errno == EINTR);
        if (n <= 0) return;
        for (ssize_t at = 0; at < n;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
            take(entry->d_name, entry->d_type);
            at += entry->d_reclen;
        }
    }
#else
    int copy = dup(fd);
    DIR* listing = copy >= 0 ? fdopendir(copy) : nullptr;
    if (!listing) {
        if (copy >= 0) ::close(copy);
        return;
    }
    while (const dirent* entry = readdir(listing)) take(entry->d_name, entry->d_type);
    closedir(listing);
#endif
}

// Walks the directory open as fd (-1 when it could not be opened), shown as
// path, and closes it.
void walk_directory(int fd, const std::string& path, std::string_view pattern, int mask,
                    bool into_subdirectories, const WalkVisit& visit) {
    std::vector<WalkEntry> found;
    std::vector<std::string> subdirectories;
    // A search for volume labels alone finds nothing: there are none here.
    const bool searching = !pattern.empty() && mask != kVolume;
    if (fd >= 0) {
        read_listing(fd, [&](const char* entry_name, unsigned char type) {
            std::string_view name = entry_name;
            bool dots = is_dots(name);
            bool matching = searching && may_match(name, type, mask) && matches(pattern, name);
            // A subdirectory to enter: what a search with the directory mask
            // finds as a directory, never a link, never the dots.
            bool candidate = into_subdirectories && !dots && name[0] != '.' &&
                             (type == DT_DIR || type == DT_UNKNOWN);
            if (!matching && !candidate) return;
            if (dots) {
                found.push_back({entry_name, true, false});
                return;
            }
            bool is_directory, is_link;
            if (!walk_type(fd, entry_name, type, is_directory, is_link)) return;
            if (matching && (!is_directory || (mask & kDirectory)))
                found.push_back({entry_name, is_directory, is_link});
            if (candidate && is_directory && !is_link) subdirectories.emplace_back(entry_name);
        });
    }
    visit(WalkDirectory{fd, path}, found);
    for (const std::string& name : subdirectories) {
        int child = openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        walk_directory(child, path + name + "/", pattern, mask, true, visit);
    }
    if (fd >= 0) ::close(fd);
}

unsigned char fold(char c) {
    return static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(c)));
}

}  // namespace

bool matches(std::string_view pattern, std::string_view name) {
    if (pattern == "*.*") return true;
    // Left to right; on a mismatch the last "*" takes one more character.
    std::size_t p = 0, n = 0, star = std::string_view::npos, star_n = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            star_n = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || fold(pattern[p]) == fold(name[n]))) {
            ++p;
            ++n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++star_n;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

int find_first(const std::string& path_pattern, int attr_mask, SearchRec& rec) {
    rec.search_ = std::make_shared<Search>();
    Search& s = *rec.search_;
    const std::string directory = directory_part(path_pattern);
    s.pattern = path_pattern.substr(directory.size());
    s.mask = attr_mask;
    // A search for volume labels alone finds nothing: there are none here.
    if (s.pattern.empty() || attr_mask == kVolume) return dos::kNoMoreFiles;
    s.handle = opendir(directory.empty() ? "." : directory.c_str());
    if (!s.handle) return open_error(errno);
    return next_match(s, rec);
}

int find_next(SearchRec& rec) {
    if (!rec.search_) return dos::kNoMoreFiles;
    return next_match(*rec.search_, rec);
}

void walk_tree(const std::string& start, std::string_view pattern, int attr_mask,
               bool into_subdirectories, const WalkVisit& visit) {
    int fd = ::open(start.empty() ? "." : start.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    walk_directory(fd, start, pattern, attr_mask, into_subdirectories, visit);
}

int entry_status(const WalkDirectory& listed, const WalkEntry& entry, SearchRec& rec) {
    return describe(listed.handle, entry.name.c_str(), entry.link ? DT_LNK : DT_UNKNOWN, rec)
               ? 0
               : dos::kNoMoreFiles;
}

}  // namespace dir
