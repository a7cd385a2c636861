// Rows of delimited text written to a file: RFC 4180 CSV (comma, CR LF, a
// field quoted only when it holds a comma, a quote or a line end, its quotes
// doubled) or tab-separated values (tab, LF, tabs and line ends inside a
// text replaced by blanks). Rows are built in a buffer of the writer's own
// and handed to the file in large pieces.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class TextFile;

enum class TableForm { kCsv, kTsv };

class TableWriter {
public:
    TableWriter(TextFile& file, TableForm form);

    // A field of UTF-8 text, quoted or cleaned as the form needs.
    void text(std::string_view utf8);
    // A number in its shortest form that reads back as the same double.
    void number(double value);
    void integer(std::int64_t value);
    void empty() { next_field(); }
    void end_row();
    // Hands what is buffered to the file: called once the last row is written.
    void flush();

private:
    void next_field() {
        if (!first_) *end_++ = separator_;
        first_ = false;
    }
    // Room for count more bytes in the buffer (count at most kSlack).
    void make_room(std::size_t count) {
        if (static_cast<std::size_t>(buffer_.data() + buffer_.size() - end_) < count) flush();
    }

    static constexpr std::size_t kChunk = 1 << 16;
    static constexpr std::size_t kSlack = 64;  // a number, an integer or a separator
    TextFile& file_;
    TableForm form_;
    char separator_;
    std::array<char, kChunk + kSlack> buffer_;
    char* end_ = buffer_.data();  // of what is buffered
    bool first_ = true;
};
