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

// Reads on until an entry matches the search's pattern and mask; closes the
// listing when there is none left.
int next_match(Search& s, SearchRec& rec) {
    while (s.handle) {
        errno = 0;
        const dirent* entry = readdir(s.handle);
        if (!entry) break;
        std::string_view name = entry->d_name;
        bool dots = name == "." || name == "..";
        int attr = name[0] == '.' && !dots ? kHidden : 0;
        if ((attr & kHidden) && !(s.mask & kHidden)) continue;
        if ((dots || entry->d_type == DT_DIR) && !(s.mask & kDirectory)) continue;
        if (!matches(s.pattern, entry->d_name)) continue;
        if (dots) {  // the directory itself and its parent, as plain directories
            rec.attr = kDirectory;
            rec.size = 0;
            rec.name = entry->d_name;
            rec.link = false;
            return 0;
        }

        int fd = dirfd(s.handle);
        struct stat st;
        bool known = entry->d_type != DT_UNKNOWN;
        bool link = entry->d_type == DT_LNK;
        if (!known) {
            if (fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
            link = S_ISLNK(st.st_mode);
        }
        // A link is reported as its target, a link to nothing as itself; an
        // entry that went since it was listed is passed over.
        if ((known || link) && fstatat(fd, entry->d_name, &st, 0) != 0 &&
            (!link || fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0))
            continue;

        bool is_dir = S_ISDIR(st.st_mode);
        if (is_dir && !(s.mask & kDirectory)) continue;
        attr |= is_dir ? kDirectory : kArchive;
        if (!may_write(st)) attr |= kReadOnly;
        rec.attr = attr;
        rec.size = is_dir ? 0 : static_cast<std::uint64_t>(st.st_size);
        rec.name = entry->d_name;
        rec.link = link;
        return 0;
    }
    s.close();
    return dos::kNoMoreFiles;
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
    auto slash = path_pattern.find_last_of('/');
    std::string directory_part =
        slash == std::string::npos ? "." : path_pattern.substr(0, slash + 1);
    s.pattern = slash == std::string::npos ? path_pattern : path_pattern.substr(slash + 1);
    s.mask = attr_mask;
    // A search for volume labels alone finds nothing: there are none here.
    if (s.pattern.empty() || attr_mask == kVolume) return dos::kNoMoreFiles;
    s.handle = opendir(directory_part.c_str());
    if (!s.handle) return open_error(errno);
    return next_match(s, rec);
}

int find_next(SearchRec& rec) {
    if (!rec.search_) return dos::kNoMoreFiles;
    return next_match(*rec.search_, rec);
}

void split_path(const std::string& path, std::string& dir, std::string& name, std::string& ext) {
    auto slash = path.find_last_of('/');
    std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    dir = path.substr(0, start);
    std::string last = path.substr(start);
    auto dot = last.find_last_of('.');
    if (last == "." || last == ".." || dot == std::string::npos) {
        name = last;
        ext.clear();
    } else {
        name = last.substr(0, dot);
        ext = last.substr(dot);
    }
}

}  // namespace dir
