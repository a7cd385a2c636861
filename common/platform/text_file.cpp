#include "common/platform/text_file.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/platform/checked_io.h"
#include "common/platform/dos_errors.h"
#include "common/platform/keyboard.h"

namespace {

// The byte that ends a text file, the key code of Ctrl-Z.
using kbd::kCtrlZ;
constexpr std::size_t kDefaultChunk = 1 << 16;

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
    io::track_output(this, true);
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
        io::track_output(this, true);
    }
    check("creating");
}

void TextFile::close() {
    if (fd_ < 0) return;
    if (!input_) flush();
    if (owns_fd_) ::close(fd_);
    fd_ = -1;
    if (!input_) io::track_output(this, false);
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

// The first CR, LF or Ctrl-Z in [p, end), or end. The first 128 bytes are
// looked at eight at a time: every line end is below 0x1B, so only such a
// byte is tested further (the lines of numbers mostly end there). Then
// memchr searches a window that doubles as it goes, so that a line costs
// about its own length whichever of the line ends the file uses.
const char* find_line_end(const char* p, const char* end) {
    if constexpr (std::endian::native == std::endian::little) {
        for (int word = 0; word < 16 && end - p >= 8; ++word, p += 8) {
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

std::string_view TextFile::view_number_line(std::string_view keep_line) {
    auto keeps_line = [&](std::string_view token) {
        return !token.empty() && std::ranges::find(keep_line, token[0]) != keep_line.end();
    };
    // Most often the token and the line end right after it are in the
    // buffer: both are passed over here, as view_token and skip_line would.
    if (fd_ >= 0 && input_ && io::remembered() == 0) {
        const char* p = buffer_.data() + pos_;
        const char* end = buffer_.data() + buffer_.size();
        while (p < end && is_blank_or_line_end(*p)) ++p;
        const auto available = static_cast<std::size_t>(end - p);
        const std::size_t n = token_length(p, 0, std::min(available, kMaxLine));
        const char* after = p + n;
        // A CR needs the byte after it, which may be its LF.
        if (n < available && n < kMaxLine &&
            (*after == '\n' || (*after == '\r' && after + 1 < end))) {
            const std::string_view token(p, n);
            pos_ = static_cast<std::size_t>(after - buffer_.data());
            if (!keeps_line(token)) pos_ += *after == '\r' && after[1] == '\n' ? 2 : 1;
            return token;
        }
    }
    // Elsewhere the token is kept apart, since the rest of its line may need
    // more of the file read.
    const std::string_view token = view_token();
    if (keeps_line(token)) return token;
    if (token.data() != held_.data()) held_.assign(token);
    skip_line();
    return held_;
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
