/*
 * Appends delimited fields at end_ and passes them on to the file when room runs out, a long text
 * comes or flush is called. The methods text, number and integer make room first, then let
 * next_field put the separator, then write the value. end_row sets first_ again so that the next
 * row starts without a separator. No destructor empties the buffer, so rows written after the last
 * flush are lost.
 */
#include "dat2csv/table_writer.h"

#include <algorithm>
#include <charconv>

#include "common/platform/files.h"
#include "common/realfmt.h"

TableWriter::TableWriter(TextFile& file, TableForm form)
    : file_(file), form_(form), separator_(form == TableForm::kCsv ? ',' : '\t') {}

void TableWriter::text(std::string_view utf8) {
    make_room(1);
    next_field();
    bool as_it_is = utf8.find_first_of(form_ == TableForm::kCsv ? ",\"\r\n" : "\t\r\n") ==
                    std::string_view::npos;
    if (as_it_is && utf8.size() <= kSlack) {
        make_room(utf8.size());
        end_ = std::copy(utf8.begin(), utf8.end(), end_);
        return;
    }
    std::string field;  // the field as it is written
    if (form_ == TableForm::kTsv) {
        field.assign(utf8);
        for (char& c : field)
            if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    } else if (as_it_is) {
        field.assign(utf8);
    } else {
        // The text a"b is written as "a""b".
        field.push_back('"');
        for (char c : utf8) {
            if (c == '"') field.push_back('"');
            field.push_back(c);
        }
        field.push_back('"');
    }
    // The separator is already in the buffer, so the flush must come before the direct write to
    // keep the order.
    if (field.size() > kSlack) {
        flush();
        file_.write(field);
        return;
    }
    make_room(field.size());
    end_ = std::copy(field.begin(), field.end(), end_);
}

void TableWriter::number(double value) {
    make_room(kShortestLength + 1);
    next_field();
    end_ = write_shortest(end_, value);
}

void TableWriter::integer(std::int64_t value) {
    // One byte for the separator and 20 for the longest value, -9223372036854775808.
    make_room(21);
    next_field();
    end_ = std::to_chars(end_, end_ + 20, value).ptr;
}

void TableWriter::end_row() {
    make_room(2);
    if (form_ == TableForm::kCsv) *end_++ = '\r';
    *end_++ = '\n';
    first_ = true;
}

void TableWriter::flush() {
    if (end_ == buffer_.data()) return;
    file_.write(std::string_view(buffer_.data(), static_cast<std::size_t>(end_ - buffer_.data())));
    end_ = buffer_.data();
}
