// Files with the old conventions: DOS error numbers, and text files whose
// operations are checked or whose failure is remembered; binary files read
// and written whole; and files that take their name only when complete.
//
// Every operation on a TextFile is checked by default: a failure ends the
// program with the fatal error line. Inside an io::Unchecked scope a failure
// is only remembered; while it is remembered every further file operation does
// nothing, and the next checked operation reports it as its own failure.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "replacement.h"

// DOS error numbers.
namespace dos {
constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kTooManyOpenFiles = 4;
constexpr int kAccessDenied = 5;
constexpr int kNoMoreFiles = 18;
constexpr int kReadPastEnd = 100;
constexpr int kDiskWriteError = 101;
constexpr int kFileNotOpen = 103;
constexpr int kNotOpenForInput = 104;
constexpr int kNotOpenForOutput = 105;
constexpr int kInvalidNumber = 106;
constexpr int kOutOfMemory = 203;

// The DOS number for an errno value met while opening or writing path.
int error_from_errno(int errnum, std::string_view path, bool writing = false);

// The current directory, as an absolute path; empty when it cannot be told.
std::string current_directory();
}  // namespace dos

// Whether name is taken, as the old directory search told it: only "no such
// file" in an existing directory means the name is free; any other outcome
// (a dangling link, or a missing directory on the path) counts as existing.
bool file_exists(const std::string& name);

// True when both names name one existing file (the same file, however named).
bool same_file(const std::string& a, const std::string& b);

// True when name is a pipe, a terminal or another device: input that comes
// once and cannot be read again from its start. Looked at without opening
// it, so that a pipe without a writer cannot hang the look.
bool is_read_once(const std::string& name);

namespace io {

int remembered();   // the remembered failure, 0 when there is none
int take_result();  // the remembered failure, which is then forgotten
void fail(int code);
// Reports a remembered failure when operations are checked.
void check(std::string_view where);

class Unchecked {
public:
    Unchecked();
    ~Unchecked();
    Unchecked(const Unchecked&) = delete;
    Unchecked& operator=(const Unchecked&) = delete;

private:
    bool was_checking_;
};

}  // namespace io

// Binary files read or written whole in one call. Each returns 0 or the DOS
// error number, and none ends the program: the caller decides what a failure
// means. They take no part in the remembered failure of io.
namespace binary {

// The handle that stands for the current directory.
extern const int here;

// A file named inside an open directory: dir is a directory handle (here for
// the current directory, where name may be any path), so that a file deep in
// a tree is reached whatever the length of its whole path.
struct FileAt {
    int dir;
    std::string name;
};

// Reads the file name from its start into buffer until capacity bytes are
// read or the file ends; count is the number read. Only a regular file (or a
// link to one) can be read: a directory, device or pipe gives 5.
int read_file(const std::string& name, std::uint8_t* buffer, std::size_t capacity,
              std::size_t& count);

// Creates name (an existing file is emptied) and writes the count bytes of
// data into it. The result is 0 only when every byte was written and the file
// was closed without error.
int write_file(const std::string& name, const std::uint8_t* data, std::size_t count);

// Deletes the file name.
int delete_file(const std::string& name);

// The same for a file inside a directory handle.
int read_file(const FileAt& file, std::uint8_t* buffer, std::size_t capacity, std::size_t& count);
int delete_file(const FileAt& file);

// Writes the count bytes of data as the new contents of file without ever
// showing a part of them under its name: they go to a new file beside it,
// which then takes its name (and an existing file's permissions). A failure
// leaves the old file, or none, and no new file behind. A name that is a
// link, a file with other names, or one that is no plain file is written
// through in place, as write_file does. The result is 0 or the DOS error.
int replace_file(const FileAt& file, const std::uint8_t* data, std::size_t count);

// True unless the name is free: only "no such file" in an existing directory
// makes it free; any other outcome (a missing directory on the path, a name
// that cannot be looked at) counts as taken.
bool exists(const FileAt& file);

// True when both name one existing file (the same file, however named).
bool same_file(const FileAt& a, const FileAt& b);

}  // namespace binary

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

// A binary file read from its start in large pieces, so that a file of any
// size takes little memory. Opening and reading are checked operations, as
// those of a TextFile.
class BinaryInput {
public:
    explicit BinaryInput(std::string name) : name_(std::move(name)) {}
    ~BinaryInput();
    BinaryInput(const BinaryInput&) = delete;
    BinaryInput& operator=(const BinaryInput&) = delete;

    const std::string& name() const { return name_; }
    void open();  // at the start (again, if open)
    void close();
    // Copies the next count bytes into data; fewer only at the end of the file.
    std::size_t read(std::uint8_t* data, std::size_t count);
    // The same without moving on; count is at most 4096.
    std::size_t peek(std::uint8_t* data, std::size_t count);

private:
    bool fill(std::size_t wanted);  // at least wanted bytes buffered, unless the file ends

    std::string name_;
    int fd_ = -1;
    std::string buffer_;
    std::size_t pos_ = 0;
    bool at_end_ = false;
};

// A text file that replaces the file of its name only when it is complete: it
// is written under a temporary name in the same directory and renamed over the
// name by commit(), so that the name holds either what it held before or the
// whole new file. A file not committed is deleted when the object goes and on
// every way out of the program, a fatal error and a fatal signal included.
class ReplacementFile {
public:
    explicit ReplacementFile(std::string name);  // creates the temporary file
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    TextFile& file() { return file_; }
    const std::string& temporary_name() const { return file_.name(); }
    void commit();  // closes the file and renames it over the name

private:
    void discard();

    std::string name_;
    TextFile file_;
    replacement::NewFile new_file_;  // listed for deletion at every way out
    bool pending_ = false;
};
