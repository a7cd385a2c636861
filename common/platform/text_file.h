// The text file of the old run-time: lines that end at CR, LF or CR LF, a
// Ctrl-Z that ends the input, tokens of numbers, CR LF written at each line
// end; read and written through a buffer, so that the lines and tokens read
// are views into it. Every operation is a checked one (checked_io.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class TextFile {
public:
    static constexpr std::size_t kMaxLine = 255;

    TextFile() = default;
    explicit TextFile(std::string name) : name_(std::move(name)) {}
    ~TextFile();
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    void assign(std::string name) { name_ = std::move(name); }
    const std::string& name() const { return name_; }
    // The name that failures of this file are reported under, when it is
    // not its own (a file written under a temporary name).
    void report_as(std::string name) { reported_name_ = std::move(name); }

    void reset();  // opens for reading at the start (again, if open)
    // Opens a second reading position in a file that base has open for
    // reading, at the given offset, with a buffer of buffer_size bytes. The
    // view shares base's file and must not outlive it.
    void open_view(const TextFile& base, std::uint64_t offset, std::size_t buffer_size);
    // The offset of the next byte to read or to write.
    std::uint64_t tell() const {
        return input_ ? file_offset_ - (buffer_.size() - pos_) : file_offset_ + buffer_.size();
    }
    void rewrite();  // creates or empties for writing
    // Whether the file open for writing takes writes at any offset: a
    // regular file does, a pipe or a terminal does not.
    bool writes_at_offsets() const;
    // Opens a second writing position in a file that base has open for
    // writing, at the given offset, with a buffer of buffer_size bytes. What
    // base holds unwritten is written first. The view shares base's file and
    // must be closed before it.
    void open_output_view(TextFile& base, std::uint64_t offset, std::size_t buffer_size);
    void close();
    bool is_open() const { return fd_ >= 0; }

    // Reading. A line ends at CR (one LF after it is skipped) or at a lone LF;
    // a Ctrl-Z or the physical end ends the input.
    //
    // The views returned point into the reading buffer (nothing is copied)
    // and stay valid until the next operation on the file.
    bool eof();
    std::string read_line() { return std::string(view_line()); }
    // The line's first limit characters; the rest of the line is skipped.
    // With kNoLimit the whole line, the buffer growing to hold it.
    static constexpr std::size_t kNoLimit = std::string_view::npos;
    std::string_view view_line(std::size_t limit = kMaxLine);
    void skip_line();  // the rest of the current line
    // Skips blanks, tabs and line ends, then takes the run of characters up to
    // the next blank, tab or line end (its first 255): the text of a number.
    // Empty at the end.
    std::string_view view_token();
    std::string read_token() { return std::string(view_token()); }
    // The token of view_token with the rest of its line passed over, as
    // skip_line does after it: the text of a number line. A token that
    // begins with one of the bytes of keep_line leaves the rest of its line
    // to be read.
    std::string_view view_number_line(std::string_view keep_line = {});
    // Passes over count number lines (for each, blanks and line ends, then the
    // line that holds the number) without converting the numbers. Returns how
    // many there were before the end of the input.
    std::int64_t skip_number_lines(std::int64_t count);
    void skip_number_line() { skip_number_lines(1); }

    // Writing.
    void write(std::string_view text);
    void end_line();  // CR LF
    // The line end of end_line put at out, for lines built in a caller's
    // buffer and written whole; returns the end of what it put.
    static char* put_line_end(char* out) {
        out[0] = '\r';
        out[1] = '\n';
        return out + 2;
    }
    void write_line(std::string_view text) {
        write(text);
        end_line();
    }
    void flush();

private:
    int peek();  // the next byte, or -1 at the physical end
    // Reads more of the file after the unread bytes, which move to the start
    // of the buffer; false at the physical end.
    bool refill();
    bool start(std::string_view verb, bool for_input);
    void check(std::string_view verb) const;  // reports a remembered failure
    void open_as(int fd, bool for_input, std::uint64_t offset);
    void scan_line();
    void skip_blanks_and_line_ends();

    std::string name_;
    std::string reported_name_;
    int fd_ = -1;
    bool owns_fd_ = true;
    bool input_ = false;
    std::uint64_t file_offset_ = 0;  // where the next read or write of the file starts
    std::size_t chunk_ = 1 << 16;
    std::string buffer_;
    std::size_t pos_ = 0;  // reading position in buffer_
    bool at_physical_end_ = false;
    std::string held_;  // the start of a line or token too long to view in place
};
