/*
 * Creates files under names not yet in use, lists up to eight for deletion by the exit and
 * fatal-signal hooks, and renames them into place. create lists a file through track, and
 * rename_over or discard takes it off again. After exchange the entry stays and names the old
 * file.
 */
#include "replacement.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "exit.h"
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

// fchmod ignores the umask, so new_file_mode has already applied it: 022 gives 0644.
void take_permissions(int fd, const struct stat* old) {
    ::fchmod(fd, old ? old->st_mode & 07777 : new_file_mode());
}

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
