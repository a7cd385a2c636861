#include "common/platform/binary_files.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/platform/checked_io.h"
#include "common/platform/dos_errors.h"

namespace binary {

const int here = AT_FDCWD;

int read_file(const FileAt& file, std::uint8_t* buffer, std::size_t capacity, std::size_t& count) {
    const std::string& name = file.name;
    count = 0;
    int fd;
    // Not blocking, so that a pipe without a writer cannot hang the open.
    do fd = ::openat(file.dir, name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return dos::error_from_errno(errno, name);
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return dos::kAccessDenied;
    }
    int result = 0;
    while (count < capacity) {
        ssize_t n = ::read(fd, buffer + count, capacity - count);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) result = dos::error_from_errno(errno, name);
        if (n <= 0) break;
        count += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return result;
}

int read_file(const std::string& name, std::uint8_t* buffer, std::size_t capacity,
              std::size_t& count) {
    return read_file(FileAt{here, name}, buffer, capacity, count);
}

int write_and_close(int fd, const std::string& name, const std::uint8_t* data, std::size_t count,
                    bool cut) {
    int result = 0;
    for (std::size_t done = 0; done < count;) {
        ssize_t n = ::write(fd, data + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            result = dos::error_from_errno(n < 0 ? errno : ENOSPC, name, true);
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (cut && result == 0 && ::ftruncate(fd, static_cast<off_t>(count)) != 0)
        result = dos::error_from_errno(errno, name, true);
    if (::close(fd) != 0 && result == 0) result = dos::error_from_errno(errno, name, true);
    return result;
}

int write_in_place(const FileAt& file, const std::uint8_t* data, std::size_t count) {
    int fd;
    do fd = ::openat(file.dir, file.name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return dos::error_from_errno(errno, file.name);
    return write_and_close(fd, file.name, data, count);
}

int delete_file(const FileAt& file) {
    return ::unlinkat(file.dir, file.name.c_str(), 0) == 0
               ? 0
               : dos::error_from_errno(errno, file.name);
}

int delete_file(const std::string& name) { return delete_file(FileAt{here, name}); }

bool exists(const FileAt& file) {
    struct stat st;
    if (fstatat(file.dir, file.name.c_str(), &st, 0) == 0 ||
        fstatat(file.dir, file.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
        return true;
    if (errno != ENOENT) return true;
    return dos::error_from_errno(ENOENT, file.name) != dos::kFileNotFound;
}

bool same_file(const FileAt& a, const FileAt& b) {
    struct stat sa, sb;
    if (fstatat(a.dir, a.name.c_str(), &sa, 0) != 0 || fstatat(b.dir, b.name.c_str(), &sb, 0) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace binary

namespace {

// BinaryInput reads its file in pieces of this many bytes.
constexpr std::size_t kPiece = 1 << 16;

}  // namespace

BinaryInput::~BinaryInput() { close(); }

void BinaryInput::open() {
    close();
    if (io::remembered()) return io::check("opening " + name_);
    do fd_ = ::open(name_.c_str(), O_RDONLY | O_CLOEXEC);
    while (fd_ < 0 && errno == EINTR);
    struct stat st;
    if (fd_ >= 0 && fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        errno = EISDIR;
    }
    if (fd_ < 0) io::fail(dos::error_from_errno(errno, name_));
    io::check("opening " + name_);
}

void BinaryInput::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    buffer_.clear();
    pos_ = 0;
    at_end_ = false;
}

bool BinaryInput::fill(std::size_t wanted) {
    if (buffer_.size() - pos_ >= wanted) return true;
    if (fd_ < 0) {
        io::fail(dos::kFileNotOpen);
        io::check("reading " + name_);
        return false;
    }
    buffer_.erase(0, pos_);
    pos_ = 0;
    while (!at_end_ && buffer_.size() < wanted) {
        std::size_t have = buffer_.size();
        buffer_.resize(have + kPiece);
        ssize_t n;
        do n = ::read(fd_, buffer_.data() + have, kPiece);
        while (n < 0 && errno == EINTR);
        buffer_.resize(have + static_cast<std::size_t>(n > 0 ? n : 0));
        if (n < 0) {
            io::fail(dos::error_from_errno(errno, name_));
            io::check("reading " + name_);
        }
        if (n <= 0) at_end_ = true;
    }
    return buffer_.size() >= wanted;
}

std::size_t BinaryInput::peek(std::uint8_t* data, std::size_t count) {
    count = std::min<std::size_t>(count, 4096);
    fill(count);
    std::size_t n = std::min(count, buffer_.size() - pos_);
    std::copy_n(buffer_.data() + pos_, n, data);
    return n;
}

std::size_t BinaryInput::read(std::uint8_t* data, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        if (!fill(1)) break;
        std::size_t n = std::min(count - done, buffer_.size() - pos_);
        std::copy_n(buffer_.data() + pos_, n, data + done);
        pos_ += n;
        done += n;
    }
    return done;
}
