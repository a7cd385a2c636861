// Binary files: read, written and deleted whole in one call, by name or
// inside a directory handle (binary::), and read from their start in large
// pieces as checked operations (BinaryInput).
#pragma once

#include <cstdint>
#include <string>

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

// Deletes the file name.
int delete_file(const std::string& name);

// The same for a file inside a directory handle.
int read_file(const FileAt& file, std::uint8_t* buffer, std::size_t capacity, std::size_t& count);
// Creates file (an existing one is emptied) and writes the count bytes of
// data into it. The result is 0 only when every byte was written and the file
// was closed without error.
int write_in_place(const FileAt& file, const std::uint8_t* data, std::size_t count);
int delete_file(const FileAt& file);

// Writes all of data to the file open as fd (cutting the file after it when
// cut is set) and closes it: 0 or the DOS error, reported under name.
int write_and_close(int fd, const std::string& name, const std::uint8_t* data, std::size_t count,
                    bool cut = false);

// True unless the name is free: only "no such file" in an existing directory
// makes it free; any other outcome (a missing directory on the path, a name
// that cannot be looked at) counts as taken.
bool exists(const FileAt& file);

// True when both name one existing file (the same file, however named).
bool same_file(const FileAt& a, const FileAt& b);

}  // namespace binary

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
