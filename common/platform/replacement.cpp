#include "replacement.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "checked_io.h"
#include "dos_errors.h"
#include "exit.h"
#include "paths.h"
#include "terminal.h"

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

void take_permissions(int fd, const struct stat* old) {
    ::fchmod(fd, old ? old->st_mode & 07777 : new_file_mode());
}

bool exchange(const NewFile& file, int dir, const std::string& name) {
    return ::renameat2(file.dir, file.name.c_str(), dir, name.c_str(), RENAME_EXCHANGE) == 0;
}

int rename_over(NewFile& file, int dir, const std::string& name) {
    if (::renameat(file.dir, file.name.c_str(), dir, name.c_str()) == 0) {
        untrack(file);
        return 0;
    }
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

int replace_file(const FileAt& file, const std::uint8_t* data, std::size_t count) {
    // An existing file must take writing, as it would written in place; its
    // permissions go over to the new file. One that the new file could not
    // stand for (a link, a file with more names or of another owner, no plain
    // file) is written in place.
    static const uid_t user = geteuid();
    bool existing = false;
    struct stat st;
    if (fstatat(file.dir, file.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (!S_ISREG(st.st_mode) || st.st_nlink != 1 || st.st_uid != user)
            return write_in_place(file, data, count);
        int fd;
        do fd = ::openat(file.dir, file.name.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        while (fd < 0 && errno == EINTR);
        if (fd < 0) return dos::error_from_errno(errno, file.name);
        ::close(fd);
        existing = true;
    }

    // The new contents go to a hidden file beside the old one: the spare when
    // it is in the same directory, else a new one.
    const std::string beside = dir::directory_part(file.name);
    struct stat place;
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
        fd = replacement::create(file.dir, beside + ".new-", made);
        // A directory that takes no new file still lets an existing one be
        // written over.
        if (fd < 0 && existing && (errno == EACCES || errno == EPERM || errno == EROFS))
            return write_in_place(file, data, count);
        if (fd < 0) return dos::error_from_errno(errno, file.name);
    }
    replacement::NewFile& temporary = reused ? spare.file : made;
    if (reused || existing) replacement::take_permissions(fd, existing ? &st : nullptr);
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

ReplacementFile::ReplacementFile(std::string name) : name_(std::move(name)) {
    if (io::remembered()) {
        io::check("creating " + name_);
        return;
    }
    // A directory of that name would only refuse the rename at the end, after
    // the whole file was written: it is refused at once, as creating a file of
    // a directory's name is.
    struct stat st;
    bool exists = ::stat(name_.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) {
        io::fail(dos::kAccessDenied);
        io::check("creating " + name_);
        return;
    }
    const std::string beside = dir::directory_part(name_);
    int fd = replacement::create(binary::here, beside + "." + name_.substr(beside.size()) + ".",
                                 new_file_);
    if (fd >= 0 && new_file_.slot < 0) {  // cannot be kept track of
        ::close(fd);
        replacement::discard(new_file_);
        fd = -1;
        errno = EMFILE;
    }
    if (fd < 0) {
        io::fail(dos::error_from_errno(errno, name_));
        io::check("creating " + name_);
        return;
    }
    replacement::take_permissions(fd, exists ? &st : nullptr);
    ::close(fd);
    pending_ = true;
    file_.assign(new_file_.name);
    file_.report_as(name_);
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
    if (!pending_) return;
    file_.close();
    pending_ = false;
    if (int error = replacement::rename_over(new_file_, binary::here, name_)) {
        io::fail(dos::error_from_errno(error, name_, true));
        io::check("writing " + name_);
    }
}
