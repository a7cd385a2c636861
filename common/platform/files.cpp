#include "files.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "dirsearch.h"
#include "exit.h"
#include "keyboard.h"
#include "replacement.h"
#include "terminal.h"

namespace {

// A write beyond the file-size limit (ulimit -f) would raise SIGXFSZ, which
// kills the program without a word and with the terminal still in its mode.
// Ignored from the start, the write fails with EFBIG like any other failed
// write. Every program that writes a file links this unit.
const bool file_size_signal_ignored = [] {
    std::signal(SIGXFSZ, SIG_IGN);
    return true;
}();

}  // namespace

namespace dos {

int error_from_errno(int errnum, std::string_view path, bool writing) {
    switch (errnum) {
    case ENOENT: {
        // A missing file is 2, a missing directory on the way to it is 3.
        std::string p(path);
        auto slash = p.find_last_of('/');
        if (slash == std::string::npos) return kFileNotFound;
        std::string dir = slash == 0 ? "/" : p.substr(0, slash);
        struct stat st;
        return stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? kFileNotFound : kPathNotFound;
    }
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return kPathNotFound;
    case EMFILE:
    case ENFILE: return kTooManyOpenFiles;
    case ENOMEM: return kOutOfMemory;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
    case EIO: return writing ? kDiskWriteError : kAccessDenied;
    default: return writing ? kDiskWriteError : kAccessDenied;
    }
}

std::string current_directory() {
    std::string path(256, '\0');
    while (!::getcwd(path.data(), path.size())) {
        if (errno != ERANGE) return {};
        path.resize(path.size() * 2);
    }
    path.resize(path.find('\0'));
    return path;
}

}  // namespace dos

bool file_exists(const std::string& name) {
    return binary::exists(binary::FileAt{binary::here, name});
}

bool same_file(const std::string& a, const std::string& b) {
    return binary::same_file(binary::FileAt{binary::here, a}, binary::FileAt{binary::here, b});
}

bool is_read_once(const std::string& name) {
    struct stat st;
    return ::stat(name.c_str(), &st) == 0 &&
           (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode) || S_ISSOCK(st.st_mode));
}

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

namespace {

// Writes all of data to fd (cutting the file after it when cut is set) and
// closes it: 0 or the DOS error.
int write_and_close(int fd, const std::string& name, const std::uint8_t* data, std::size_t count,
                    bool cut = false) {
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

}  // namespace

int write_file(const std::string& name, const std::uint8_t* data, std::size_t count) {
    return write_in_place(FileAt{here, name}, data, count);
}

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

namespace io {
namespace {
int remembered_code = 0;
bool checking = true;
}  // namespace

int remembered() { return remembered_code; }

int take_result() {
    int code = remembered_code;
    remembered_code = 0;
    return code;
}

void fail(int code) {
    if (remembered_code == 0) remembered_code = code;
}

void check(std::string_view where) {
    if (checking && remembered_code != 0) fatal_error(take_result(), where);
}

Unchecked::Unchecked() : was_checking_(checking) { checking = false; }
Unchecked::~Unchecked() { checking = was_checking_; }

}  // namespace io

namespace {

// The byte that ends a text file, the key code of Ctrl-Z.
using kbd::kCtrlZ;
constexpr std::size_t kDefaultChunk = 1 << 16;

// Output files still open when the program ends are flushed, so that what was
// written before a fatal error or a halt is not lost.
std::vector<TextFile*>& open_files() {
    static std::vector<TextFile*> files;
    return files;
}

void flush_open_files() {
    io::Unchecked quiet;
    for (TextFile* f : open_files()) f->flush();
}

void track(TextFile* f, bool on) {
    auto& files = open_files();
    std::erase(files, f);
    if (on) {
        files.push_back(f);
        add_exit_hook(flush_open_files);
    }
}

}  // namespace

TextFile::~TextFile() {
    io::Unchecked quiet;
    close();
}

void TextFile::check(std::string_view verb) const {
    if (io::remembered())
        io::check(std::string(verb) + " " + (reported_name_.empty() ? name_ : reported_name_));
}

bool TextFile::start(std::string_view verb, bool for_input) {
    if (io::remembered()) {
        check(verb);
        return false;
    }
    if (fd_ < 0) {
        io::fail(dos::kFileNotOpen);
    } else if (input_ != for_input) {
        io::fail(for_input ? dos::kNotOpenForInput : dos::kNotOpenForOutput);
    }
    check(verb);
    return io::remembered() == 0;
}

void TextFile::open_as(int fd, bool for_input, std::uint64_t offset) {
    fd_ = fd;
    input_ = for_input;
    buffer_.clear();
    pos_ = 0;
    file_offset_ = offset;
    at_physical_end_ = false;
}

void TextFile::reset() {
    if (io::remembered()) return check("opening");
    if (fd_ >= 0) close();
    int fd;
    do fd = ::open(name_.c_str(), O_RDONLY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    struct stat st;
    if (fd >= 0 && fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        fd = -1;
        errno = EISDIR;
    }
    if (fd < 0) {
        io::fail(dos::error_from_errno(errno, name_));
    } else {
        open_as(fd, true, 0);
        owns_fd_ = true;
        chunk_ = kDefaultChunk;
    }
    check("opening");
}

void TextFile::open_view(const TextFile& base, std::uint64_t offset, std::size_t buffer_size) {
    if (fd_ >= 0) close();
    name_ = base.name_;
    if (io::remembered()) return check("opening");
    open_as(base.fd_, true, offset);
    owns_fd_ = false;
    chunk_ = buffer_size;
    at_physical_end_ = base.fd_ < 0;
}

void TextFile::open_output_view(TextFile& base, std::uint64_t offset, std::size_t buffer_size) {
    if (fd_ >= 0) close();
    name_ = base.name_;
    if (!base.start("writing", false)) return;
    base.flush();
    open_as(base.fd_, false, offset);
    owns_fd_ = false;
    chunk_ = buffer_size;
    track(this, true);
}

bool TextFile::writes_at_offsets() const {
    struct stat st;
    return fd_ >= 0 && !input_ && fstat(fd_, &st) == 0 && S_ISREG(st.st_mode);
}

void TextFile::rewrite() {
    if (io::remembered()) return check("creating");
    if (fd_ >= 0) close();
    int fd;
    do fd = ::open(name_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        io::fail(dos::error_from_errno(errno, name_));
    } else {
        open_as(fd, false, 0);
        owns_fd_ = true;
        chunk_ = kDefaultChunk;
        track(this, true);
    }
    check("creating");
}

void TextFile::close() {
    if (fd_ < 0) return;
    if (!input_) flush();
    if (owns_fd_) ::close(fd_);
    fd_ = -1;
    if (!input_) track(this, false);
    buffer_.clear();
    pos_ = 0;
}

bool TextFile::refill() {
    if (at_physical_end_) return false;
    buffer_.erase(0, pos_);
    pos_ = 0;
    // The buffer keeps its size of chunk_ bytes unless a line longer than
    // that makes it grow.
    const std::size_t kept = buffer_.size();
    const std::size_t wanted = kept < chunk_ ? chunk_ - kept : chunk_;
    buffer_.resize(kept + wanted);
    char* into = buffer_.data() + kept;
    ssize_t n;
    do n = ::pread(fd_, into, wanted, static_cast<off_t>(file_offset_));
    while (n < 0 && errno == EINTR);
    if (n < 0 && errno == ESPIPE) {  // a pipe or a terminal: read it as it comes
        do n = ::read(fd_, into, wanted);
        while (n < 0 && errno == EINTR);
    }
    if (n < 0) {
        buffer_.resize(kept);
        io::fail(dos::error_from_errno(errno, name_));
        at_physical_end_ = true;
        return false;
    }
    file_offset_ += static_cast<std::uint64_t>(n);
    buffer_.resize(kept + static_cast<std::size_t>(n));
    if (n == 0) at_physical_end_ = true;
    return n > 0;
}

int TextFile::peek() {
    if (pos_ < buffer_.size() || refill()) return static_cast<unsigned char>(buffer_[pos_]);
    return -1;
}

bool TextFile::eof() {
    if (!start("reading", true)) return true;
    int c = peek();
    check("reading");
    return c < 0 || c == kCtrlZ;
}

namespace {

bool ends_token(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == kCtrlZ;
}
bool is_blank_or_line_end(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The length of the token that starts at p, at least from, at most limit.
// Every byte that ends a token is below '!': eight bytes at a time are
// looked at for one, and only such a byte is tested further.
std::size_t token_length(const char* p, std::size_t from, std::size_t limit) {
    std::size_t n = from;
    while (n < limit) {
        if (std::endian::native == std::endian::little && limit - n >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p + n, 8);
            // The lowest flagged byte is exactly the first below '!'.
            const std::uint64_t low = (word - 0x2121212121212121) & ~word & 0x8080808080808080;
            if (low == 0) {
                n += 8;
                continue;
            }
            n += static_cast<std::size_t>(std::countr_zero(low)) / 8;
        }
        if (ends_token(static_cast<unsigned char>(p[n]))) break;
        ++n;
    }
    return n;
}

bool is_line_end(char c) { return c == '\r' || c == '\n' || c == kCtrlZ; }

// The first CR, LF or Ctrl-Z in [p, end), or end. The first 16 bytes are
// looked at eight at a time: every line end is below 0x1B, so only such a
// byte is tested further (the lines of numbers mostly end there). Then
// memchr searches a window that doubles as it goes, so that a line costs
// about its own length whichever of the line ends the file uses.
const char* find_line_end(const char* p, const char* end) {
    if constexpr (std::endian::native == std::endian::little) {
        for (int word = 0; word < 2 && end - p >= 8; ++word, p += 8) {
            std::uint64_t bytes;
            std::memcpy(&bytes, p, 8);
            // Every byte below 0x1B is flagged (and some above the first).
            for (std::uint64_t low = (bytes - 0x1B1B1B1B1B1B1B1B) & ~bytes & 0x8080808080808080;
                 low != 0; low &= low - 1) {
                const char* q = p + std::countr_zero(low) / 8;
                if (is_line_end(*q)) return q;
            }
        }
    }
    for (std::size_t window = 64; p < end; window *= 2) {
        const char* stop = end - p > static_cast<std::ptrdiff_t>(window) ? p + window : end;
        for (int c : {int{'\n'}, int{'\r'}, int{kCtrlZ}})
            if (const void* q = std::memchr(p, c, static_cast<std::size_t>(stop - p)))
                stop = static_cast<const char*>(q);
        if (stop < end && is_line_end(*stop)) return stop;
        p = stop;
    }
    return end;
}

}  // namespace

// Moves past the end of the current line.
void TextFile::scan_line() {
    for (;;) {
        if (peek() < 0) return;
        const char* begin = buffer_.data() + pos_;
        // Most often the line ends right here, after the number just read.
        const char* p = *begin == '\r' || *begin == '\n'
                            ? begin
                            : find_line_end(begin, buffer_.data() + buffer_.size());
        pos_ += static_cast<std::size_t>(p - begin);
        if (pos_ == buffer_.size()) continue;  // the line goes on in the next chunk
        if (*p == kCtrlZ) return;
        ++pos_;
        if (*p == '\r' && peek() == '\n') ++pos_;
        return;
    }
}

std::string_view TextFile::view_line(std::size_t limit) {
    if (!start("reading", true)) return {};
    if (peek() < 0) {
        check("reading");
        return {};
    }
    // n counts the bytes of the line found so far, from pos_; a refill keeps
    // them and only moves them to the start of the buffer.
    std::size_t n = 0;
    for (;;) {
        const char* begin = buffer_.data() + pos_;
        const char* end = buffer_.data() + buffer_.size();
        const char* p = find_line_end(begin + n, end);
        n = static_cast<std::size_t>(p - begin);
        // A CR as the last byte read may have its LF in the next chunk.
        bool complete = p < end && !(*p == '\r' && p + 1 == end && !at_physical_end_);
        if (complete || n > limit) break;
        if (!refill()) break;  // the physical end ends the line
    }
    if (n > limit) {  // a long line: its start is kept, the rest skipped
        held_.assign(buffer_.data() + pos_, limit);
        pos_ += n;
        scan_line();
        check("reading");
        return held_;
    }
    std::string_view line(buffer_.data() + pos_, n);
    pos_ += n;
    if (pos_ < buffer_.size() && buffer_[pos_] != kCtrlZ) {
        if (buffer_[pos_++] == '\r' && pos_ < buffer_.size() && buffer_[pos_] == '\n') ++pos_;
    }
    check("reading");
    return line;
}

void TextFile::skip_line() {
    if (!start("reading", true)) return;
    scan_line();
    check("reading");
}

void TextFile::skip_blanks_and_line_ends() {
    for (;;) {
        while (pos_ < buffer_.size() && is_blank_or_line_end(buffer_[pos_])) ++pos_;
        if (pos_ < buffer_.size() || !refill()) return;
    }
}

std::int64_t TextFile::skip_number_lines(std::int64_t count) {
    if (!start("reading", true)) return 0;
    std::int64_t done = 0;
    for (; done < count; ++done) {
        skip_blanks_and_line_ends();
        if (pos_ >= buffer_.size() || buffer_[pos_] == kCtrlZ) break;
        scan_line();
    }
    check("reading");
    return done;
}

std::string_view TextFile::view_token() {
    if (!start("reading", true)) return {};
    skip_blanks_and_line_ends();
    std::size_t n = 0;  // the token's bytes found so far, from pos_
    for (;;) {
        const char* begin = buffer_.data() + pos_;
        const std::size_t available = buffer_.size() - pos_;
        n = token_length(begin, n, std::min(available, kMaxLine));
        if (n < available || n == kMaxLine || !refill()) break;
    }
    if (n == kMaxLine) {
        // A token of 255 characters or more: its start is kept, the rest
        // skipped.
        held_.assign(buffer_.data() + pos_, n);
        pos_ += n;
        while (peek() >= 0 && !ends_token(static_cast<unsigned char>(buffer_[pos_]))) ++pos_;
        check("reading");
        return held_;
    }
    std::string_view token(buffer_.data() + pos_, n);
    pos_ += n;
    check("reading");
    return token;
}

void TextFile::write(std::string_view text) {
    if (!start("writing", false)) return;
    buffer_.append(text);
    if (buffer_.size() >= chunk_) flush();
}

void TextFile::end_line() { write("\r\n"); }

void TextFile::flush() {
    if (fd_ < 0 || input_ || buffer_.empty()) return;
    if (io::remembered()) return check("writing");
    std::size_t done = 0;
    while (done < buffer_.size()) {
        // A view writes at its own offset; the file's own writes go on at
        // the end of what it has written.
        ssize_t n = owns_fd_ ? ::write(fd_, buffer_.data() + done, buffer_.size() - done)
                             : ::pwrite(fd_, buffer_.data() + done, buffer_.size() - done,
                                        static_cast<off_t>(file_offset_ + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            io::fail(dos::error_from_errno(n < 0 ? errno : ENOSPC, name_, true));
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    file_offset_ += done;
    buffer_.clear();
    check("writing");
}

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
        buffer_.resize(have + kDefaultChunk);
        ssize_t n;
        do n = ::read(fd_, buffer_.data() + have, kDefaultChunk);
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
