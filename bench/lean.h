// The plain pieces of the lean programs: each does one benchmark job of a
// text program the plainest fast way, as a yardstick for the program's own
// reading and writing. The input is read whole into memory, lines and
// numbers are taken from it with the standard library, and the output is
// gathered in a large buffer written with fwrite. The written real forms and
// the 6-byte real are the suite's, since they define the output bytes.
#pragma once

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace lean {

inline std::string read_all(const char* name) {
    std::FILE* file = std::fopen(name, "rb");
    if (file == nullptr) {
        std::perror(name);
        std::exit(2);
    }
    std::string data;
    char chunk[1 << 16];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) data.append(chunk, n);
    std::fclose(file);
    return data;
}

// The lines of a text in memory, without their CR LF.
class Lines {
public:
    explicit Lines(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}
    bool done() const { return p_ >= end_; }
    std::string_view next() {
        const char* e =
            static_cast<const char*>(std::memchr(p_, '\n', static_cast<std::size_t>(end_ - p_)));
        if (e == nullptr) e = end_;
        std::string_view line(p_, static_cast<std::size_t>(e - p_));
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        p_ = e < end_ ? e + 1 : end_;
        return line;
    }
    // The number that begins the next line.
    double number() {
        std::string_view line = next();
        double value = 0;
        std::from_chars(line.data(), line.data() + line.size(), value);
        return value;
    }

private:
    const char* p_;
    const char* end_;
};

// Output gathered in a buffer of 1 MiB and written when it fills.
class Output {
public:
    explicit Output(const char* name) : file_(std::fopen(name, "wb")) {
        if (file_ == nullptr) {
            std::perror(name);
            std::exit(2);
        }
    }
    ~Output() {
        flush();
        std::fclose(file_);
    }
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    // Room for n bytes at the returned place; wrote(end) takes what was put there.
    char* room(std::size_t n) {
        if (kSize - used_ < n) flush();
        return buffer_ + used_;
    }
    void wrote(const char* end) { used_ = static_cast<std::size_t>(end - buffer_); }
    void text(std::string_view s) { wrote(put(room(s.size()), s)); }
    void line(std::string_view s) { wrote(end_line(put(room(s.size() + 2), s))); }

    static char* put(char* out, std::string_view s) {
        std::memcpy(out, s.data(), s.size());
        return out + s.size();
    }
    static char* end_line(char* out) { return put(out, "\r\n"); }

private:
    void flush() {
        std::fwrite(buffer_, 1, used_, file_);
        used_ = 0;
    }

    static constexpr std::size_t kSize = 1 << 20;
    std::FILE* file_;
    char buffer_[kSize];
    std::size_t used_ = 0;
};

}  // namespace lean
