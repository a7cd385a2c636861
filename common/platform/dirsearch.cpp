#include "common/platform/dirsearch.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#ifdef __linux__
#include <linux/openat2.h>
#include <sys/syscall.h>
#endif

#include "common/platform/files.h"
#include "common/platform/tree_reader.h"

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
// type) for each entry; false, with errno set, when the reading failed. The
// handle stays open. On Linux the listing is read straight into one buffer of
// the thread, which saves the calls that a directory stream costs when it is
// opened.
template <class Take>
bool read_listing(int fd, Take take) {
#ifdef __linux__
    alignas(dirent64) thread_local char buffer[1 << 15];
    for (;;) {
        ssize_t n;
        do n = getdents64(fd, buffer, sizeof buffer);
        while (n < 0 && errno == EINTR);
        if (n <= 0) return n == 0;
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
        return false;
    }
    errno = 0;
    while (const dirent* entry = readdir(listing)) take(entry->d_name, entry->d_type);
    const int error = errno;
    closedir(listing);
    errno = error;
    return error == 0;
#endif
}

constexpr int kDirectoryOpen = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Opens the directory path below the directory at, with no link on the way;
// path is one name where the system cannot refuse links along a path.
int open_below(int at, const std::string& path) {
#if defined(__linux__) && defined(SYS_openat2)
    open_how how{};
    how.flags = kDirectoryOpen;
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    long fd;
    do fd = syscall(SYS_openat2, at, path.c_str(), &how, sizeof how);
    while (fd < 0 && errno == EINTR);
    return static_cast<int>(fd);
#else
    return openat(at, path.c_str(), kDirectoryOpen);
#endif
}

// Whether open_below takes whole paths: the system call is there and let
// through (a sandbox may refuse it).
bool paths_open_whole() {
#if defined(__linux__) && defined(SYS_openat2)
    static const bool whole = [] {
        int fd = open_below(AT_FDCWD, "/");
        if (fd >= 0) ::close(fd);
        return fd >= 0;
    }();
    return whole;
#else
    return false;
#endif
}

// Opens the directory of node from the open start, a path of as many names
// as the system takes at a time, so that no depth or length of path stops
// it and no more than two handles are open at once; -1, with errno set,
// when it cannot.
int open_node(int start, const TreeNode& node) {
    if (!node.parent) return start;
    std::vector<const std::string*> names;
    for (const TreeNode* n = &node; n->parent; n = n->parent) names.push_back(&n->name);
    const std::size_t most = paths_open_whole() ? 3000 : 0;
    int at = start;
    std::string path;
    for (std::size_t left = names.size(); left > 0;) {
        path = *names[--left];
        while (left > 0 && path.size() + 1 + names[left - 1]->size() <= most)
            (path += '/') += *names[--left];
        int next = open_below(at, path);
        const int error = errno;
        if (at != start) ::close(at);
        if (next < 0) {
            errno = error;
            return -1;
        }
        at = next;
    }
    return at;
}

// How many directories the workers may have read before the walk gets to
// them: enough to keep every core busy, few enough that the listings held
// stay small.
constexpr std::size_t kReadAhead = 4096;

// What the walk reads of each directory: the start's handle and the error of
// its opening, and what to look for.
struct WalkPlan {
    int start = -1;
    int start_error = 0;
    std::string_view pattern;
    int mask = 0;
    bool into_subdirectories = false;
};

// Reads the listing of node: the entries that match, and the subdirectories to
// enter.
void read_node(const WalkPlan& plan, TreeNode& node) {
    const int fd = node.parent ? open_node(plan.start, node) : plan.start;
    if (fd < 0) {
        node.error = node.parent ? errno : plan.start_error;
        return;
    }
    // A search for volume labels alone finds nothing: there are none here.
    const bool searching = !plan.pattern.empty() && plan.mask != kVolume;
    bool read = read_listing(fd, [&](const char* entry_name, unsigned char type) {
        std::string_view name = entry_name;
        bool dots = is_dots(name);
        bool matching =
            searching && may_match(name, type, plan.mask) && matches(plan.pattern, name);
        // A subdirectory to enter: what a search with the directory mask
        // finds as a directory, never a link, never the dots.
        bool candidate = plan.into_subdirectories && !dots && name[0] != '.' &&
                         (type == DT_DIR || type == DT_UNKNOWN);
        if (!matching && !candidate) return;
        if (dots) {
            node.found.push_back({entry_name, true, false});
            return;
        }
        bool is_directory, is_link;
        if (!walk_type(fd, entry_name, type, is_directory, is_link)) return;
        if (matching && (!is_directory || (plan.mask & kDirectory)))
            node.found.push_back({entry_name, is_directory, is_link});
        if (candidate && is_directory && !is_link) node.add_subdirectory(entry_name);
    });
    if (!read) node.error = errno;
    if (fd != plan.start) ::close(fd);
}

unsigned long open_file_limit() {
    rlimit limit{};
    return getrlimit(RLIMIT_NOFILE, &limit) == 0 ? limit.rlim_cur : 0;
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

WalkDirectory::WalkDirectory(int start, const TreeNode& node, std::string shown)
    : path(std::move(shown)), error(node.error), start_(start), node_(node) {}

WalkDirectory::~WalkDirectory() {
    if (handle_ >= 0 && handle_ != start_) ::close(handle_);
}

int WalkDirectory::handle() const {
    if (!opened_) {
        opened_ = true;
        handle_ = error == 0 ? open_node(start_, node_) : -1;
    }
    return handle_;
}

std::string WalkDirectory::error_line() const {
    return "Error: the directory " + (path.empty() ? std::string("./") : path) +
           " cannot be read (" + std::strerror(error) + ").";
}

void walk_tree(const std::string& start, std::string_view pattern, int attr_mask,
               bool into_subdirectories, const WalkVisit& visit) {
    WalkPlan plan{-1, 0, pattern, attr_mask, into_subdirectories};
    plan.start = ::open(start.empty() ? "." : start.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A start that is no directory is an empty tree, not a failure.
    if (plan.start < 0 && errno != ENOENT && errno != ENOTDIR) plan.start_error = errno;

    TreeNode root;
    {
        const unsigned workers = into_subdirectories ? reading_workers(open_file_limit()) : 0;
        TreeReader reader([&plan](TreeNode& node) { read_node(plan, node); }, workers, kReadAhead);
        // Depth first: each directory, then its subdirectories in listing
        // order, each with its whole subtree. A level is the directory, how
        // many of its subdirectories were entered, and how long its path is.
        struct Level {
            TreeNode* node;
            std::size_t entered;
            std::size_t path_length;
        };
        std::vector<Level> levels;
        std::string path = start;
        for (TreeNode* node = &root; node;) {
            reader.take(*node);
            visit(WalkDirectory(plan.start, *node, path), node->found);
            node->found = {};
            levels.push_back({node, 0, path.size()});
            node = nullptr;
            while (!levels.empty() && !node) {
                Level& level = levels.back();
                if (level.entered < level.node->subdirectories.size()) {
                    node = level.node->subdirectories[level.entered++].get();
                    path.resize(level.path_length);
                    (path += node->name) += '/';
                } else {
                    level.node->subdirectories.clear();  // its whole subtree was walked
                    levels.pop_back();
                }
            }
        }
    }
    if (plan.start >= 0) ::close(plan.start);
}

int entry_status(const WalkDirectory& listed, const WalkEntry& entry, SearchRec& rec) {
    return describe(listed.handle(), entry.name.c_str(), entry.link ? DT_LNK : DT_UNKNOWN, rec)
               ? 0
               : dos::kNoMoreFiles;
}

}  // namespace dir
