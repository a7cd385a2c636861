#include "common/platform/replacement.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/platform/checked_io.h"
#include "common/platform/dos_errors.h"
#include "common/platform/exit.h"
#include "common/platform/paths.h"
#include "common/platform/terminal.h"

namespace replacement {
namespace {

// The new files not under their names yet, deleted on every way out of the
// program: also from a signal handler, so they are kept in fixed slots and
// only unlinked there.
constexpr int kMaxListed = 8;
constexpr std::size_t kMaxListedName = 4096;
int listed_dirs[kMaxListed];
char listed_names[kMaxListed][kMaxListedName];
volatile std::sig_atomic_t listed_used[kMaxListed];

void delete_listed() {
    for (int i = 0; i < kMaxListed; ++i) {
        if (listed_used[i]) ::unlinkat(listed_dirs[i], listed_names[i], 0);
        listed_used[i] = 0;
    }
}

mode_t new_file_mode() {
    static const mode_t mode = [] {
        // The umask can only be read by setting it, so it is put back at once.
        mode_t mask = ::umask(0);
        ::umask(mask);
        return 0666 & ~mask;
    }();
    return mode;
}

}  // namespace

void track(NewFile& file) {
    file.slot = -1;
    if (file.name.size() >= kMaxListedName) return;
    for (int i = 0; i < kMaxListed; ++i) {
        if (listed_used[i]) continue;
        listed_dirs[i] = file.dir;
        std::copy_n(file.name.c_str(), file.name.size() + 1, listed_names[i]);
        // Set last, so a slot counts as taken only once its directory and name are filled in.
        listed_used[i] = 1;
        file.slot = i;
        add_exit_hook(delete_listed);
        term::add_fatal_signal_hook(delete_listed);
        return;
    }
}

void untrack(NewFile& file) {
    if (file.slot >= 0) listed_used[file.slot] = 0;
    file.slot = -1;
}

int create(int dir, const std::string& stem, NewFile& file) {
    static unsigned serial = 0;
    static const std::string stamp = std::to_string(getpid());
    int fd;
    do {
        // With stem ".new" and process 123 the first try is ".new123-1"; if that exists,
        // ".new123-2" follows.
        file.name = stem + stamp + "-" + std::to_string(++serial);
        fd = ::openat(dir, file.name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    } while (fd < 0 && (errno == EEXIST || errno == EINTR));
    file.dir = dir;
    file.slot = -1;
    if (fd >= 0) track(file);
    return fd;
}

void discard(NewFile& file) {
    ::unlinkat(file.dir, file.name.c_str(), 0);
    untrack(file);
}

int place(int dir, const std::string& name, Place& where) {
    static const uid_t user = geteuid();
    where = Place{name};
    struct stat st;
    // Each link is followed from the directory it stands in, as opening the
    // name would; a new file is made where the last one leads.
    for (int links = 0;; ++links) {
        if (fstatat(dir, where.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return errno == ENOENT ? 0 : dos::error_from_errno(errno, where.name);
        if (!S_ISLNK(st.st_mode)) break;
        if (links == 40) return dos::error_from_errno(ELOOP, name);
        std::string target(static_cast<std::size_t>(st.st_size) + 256, '\0');
        ssize_t n = ::readlinkat(dir, where.name.c_str(), target.data(), target.size());
        if (n < 0) return dos::error_from_errno(errno, where.name);
        target.resize(static_cast<std::size_t>(n));
        where.name = target.starts_with('/') ? target : dir::directory_part(where.name) + target;
    }
    if (S_ISDIR(st.st_mode)) return dos::kAccessDenied;
    where.existing = true;
    where.mode = st.st_mode & 07777;
    where.in_place = !S_ISREG(st.st_mode) || st.st_nlink != 1 || st.st_uid != user;
    if (where.in_place) return 0;
    int fd;
    do fd = ::openat(dir, where.name.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return dos::error_from_errno(errno, where.name);
    ::close(fd);
    return 0;
}

void take_permissions(int fd, const Place& where) {
    ::fchmod(fd, where.existing ? where.mode : new_file_mode());
}

std::string hidden_stem(const std::string& name) { return dir::directory_part(name) + ".new-"; }

bool exchange(const NewFile& file, int dir, const std::string& name) {
    return ::renameat2(file.dir, file.name.c_str(), dir, name.c_str(), RENAME_EXCHANGE) == 0;
}

int rename_over(NewFile& file, int dir, const std::string& name) {
    if (::renameat(file.dir, file.name.c_str(), dir, name.c_str()) == 0) {
        // Unlisting before the rename would let a signal in between leave the file behind.
        untrack(file);
        return 0;
    }
    // Kept now because the unlinkat in discard may change errno.
    int error = errno;
    discard(file);
    return error;
}

}  // namespace replacement

namespace binary {

namespace {

// The file that the last replacement put out of its name, kept under a
// hidden name beside it to take the next new contents written in the same
// directory: writing into the blocks it holds costs far less than freeing them
// and taking new ones. It stays listed, so it goes on every way out of the
// program.
struct Spare {
    replacement::NewFile file;  // file.dir: a handle of its directory, its own; -1 for none
    dev_t dev = 0;
    ino_t ino = 0;  // of its directory
};
Spare spare;

// Lets go of the spare once it has become a new file or is gone.
void forget_spare() {
    replacement::untrack(spare.file);
    ::close(spare.file.dir);
    spare.file.dir = -1;
}

void drop_spare() {
    if (spare.file.dir < 0) return;
    replacement::discard(spare.file);
    forget_spare();
}

}  // namespace

int replace_file(const FileAt& output, const std::uint8_t* data, std::size_t count) {
    replacement::Place where;
    if (int error = replacement::place(output.dir, output.name, where)) return error;
    const FileAt file{output.dir, where.name};
    if (where.in_place) return write_in_place(file, data, count);
    const bool existing = where.existing;

    // The new contents go to a hidden file beside the old one: the spare when
    // it is in the same directory, else a new one.
    const std::string beside = dir::directory_part(file.name);
    struct stat place;  // of the directory
    if (fstatat(file.dir, beside.empty() ? "." : beside.c_str(), &place, 0) != 0)
        return dos::error_from_errno(errno, file.name);
    int fd = -1;
    bool reused = false;
    if (spare.file.dir >= 0 && spare.dev == place.st_dev && spare.ino == place.st_ino) {
        do
            fd = ::openat(spare.file.dir, spare.file.name.c_str(),
                          O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
        while (fd < 0 && errno == EINTR);
        reused = fd >= 0;
    }
    replacement::NewFile made;
    if (!reused) {
        drop_spare();
        fd = replacement::create(file.dir, replacement::hidden_stem(file.name), made);
        // A directory that takes no new file still lets an existing one be
        // written over.
        if (fd < 0 && existing && (errno == EACCES || errno == EPERM || errno == EROFS))
            return write_in_place(file, data, count);
        if (fd < 0) return dos::error_from_errno(errno, file.name);
    }
    replacement::NewFile& temporary = reused ? spare.file : made;
    if (reused || existing) replacement::take_permissions(fd, where);
    int result = write_and_close(fd, file.name, data, count, reused);
    if (result != 0) {
        replacement::discard(temporary);
        if (reused) forget_spare();
        return result;
    }

    // The two files swap names in one step, and the old one is kept as the
    // next spare. A plain rename over the old file would make the file system
    // write the new one out at once, and freeing the old one's blocks costs
    // as much again.
    if (existing && replacement::exchange(temporary, file.dir, file.name)) {
        if (!reused) {
            int own = ::openat(file.dir, beside.empty() ? "." : beside.c_str(),
                               O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (own < 0) {
                replacement::discard(made);
                return 0;
            }
            spare.file.dir = own;
            spare.file.name = made.name.substr(beside.size());
            replacement::track(spare.file);
            replacement::untrack(made);
            spare.dev = place.st_dev;
            spare.ino = place.st_ino;
        }
        return 0;
    }
    if (int error = replacement::rename_over(temporary, file.dir, file.name))
        result = dos::error_from_errno(error, file.name, true);
    if (reused) forget_spare();  // it has become the new file, or gone
    return result;
}

}  // namespace binary

void ReplacementFile::create(std::string name) {
    discard();
    name_ = std::move(name);
    if (io::remembered()) return io::check("creating " + name_);
    // A directory of that name would only refuse the rename at the end, after
    // the whole file was written: it is refused at once, as creating a file of
    // a directory's name is.
    replacement::Place where;
    if (int error = replacement::place(binary::here, name_, where)) {
        io::fail(error);
        return io::check("creating " + name_);
    }
    file_.report_as(name_);
    int fd = -1;
    if (!where.in_place) {
        fd = replacement::create(binary::here, replacement::hidden_stem(where.name), new_file_);
        if (fd >= 0 && new_file_.slot < 0) {  // cannot be kept track of
            ::close(fd);
            replacement::discard(new_file_);
            fd = -1;
            errno = EMFILE;
        }
        // A directory that takes no new file still lets an existing one be
        // written over.
        if (fd < 0 && where.existing && (errno == EACCES || errno == EPERM || errno == EROFS))
            where.in_place = true;
    }
    if (where.in_place) {
        file_.assign(where.name);
        return file_.rewrite();
    }
    if (fd < 0) {
        io::fail(dos::error_from_errno(errno, name_));
        return io::check("creating " + name_);
    }
    replacement::take_permissions(fd, where);
    ::close(fd);
    pending_ = true;
    target_ = where.name;
    file_.assign(new_file_.name);
    file_.rewrite();
}

ReplacementFile::~ReplacementFile() { discard(); }

void ReplacementFile::discard() {
    if (!pending_) return;
    {
        io::Unchecked quiet;
        file_.close();
    }
    replacement::discard(new_file_);
    pending_ = false;
}

void ReplacementFile::commit() {
    file_.close();
    if (!pending_) return;
    pending_ = false;
    if (int error = replacement::rename_over(new_file_, binary::here, target_)) {
        io::fail(dos::error_from_errno(error, name_, true));
        io::check("writing " + name_);
    }
}
