#include "dat2csv/table_writer.h"

#include <charconv>

#include "platform/files.h"
#include "realfmt.h"

TableWriter::TableWriter(TextFile& file, TableForm form)
    : file_(file), form_(form), separator_(form == TableForm::kCsv ? ',' : '\t') {
    buffer_.reserve(kChunk + 4096);
}

void TableWriter::text(std::string_view utf8) {
    next_field();
    if (form_ == TableForm::kTsv) {
        for (char c : utf8) buffer_.push_back(c == '\t' || c == '\r' || c == '\n' ? ' ' : c);
    } else if (utf8.find_first_of(",\"\r\n") == std::string_view::npos) {
        buffer_.append(utf8);
    } else {
        buffer_.push_back('"');
        for (char c : utf8) {
            if (c == '"') buffer_.push_back('"');
            buffer_.push_back(c);
        }
        buffer_.push_back('"');
    }
    flush_when_full();
}

void TableWriter::number(double value) {
    next_field();
    std::size_t at = buffer_.size();
    buffer_.resize(at + kShortestLength);
    char* end = write_shortest(buffer_.data() + at, value);
    buffer_.resize(static_cast<std::size_t>(end - buffer_.data()));
}

void TableWriter::integer(std::int64_t value) {
    next_field();
    char digits[24];
    char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    buffer_.append(digits, end);
}

void TableWriter::end_row() {
    if (form_ == TableForm::kCsv) buffer_.push_back('\r');
    buffer_.push_back('\n');
    first_ = true;
    flush_when_full();
}

void TableWriter::flush() {
    if (buffer_.empty()) return;
    file_.write(buffer_);
    buffer_.clear();
}
