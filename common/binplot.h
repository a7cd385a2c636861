// The binary form of a plot data file: the items of the text form as 4-byte
// IEEE single-precision records, least significant byte first, with nothing
// around them. A flag or a count is its value, a text is one record per
// character code followed by a record 0.0, and a real is its value.
#pragma once

#include <string>
#include <string_view>

#include "common/platform/files.h"
#include "common/plotfile.h"

// The record of a value as the binary form holds it, and a text as its
// records: one per character code, then a record 0.0.
std::string binary_record(float value);
std::string binary_text_records(std::string_view text);

// True when the file begins as a binary plot file does: with a flag (-1 to
// -5) or a line count held as a record, whatever the count. A record of a
// value below 65536 begins with a zero byte, which text never does; a larger
// line count must be followed by a whole point count.
bool is_binary_plot_file(const std::string& name);

// The items of a binary plot file, read one record at a time. A flag or a
// count that is not a whole number is the failure "invalid number" (106).
class BinaryPlotItems : public PlotItemReader {
public:
    explicit BinaryPlotItems(std::string name) : input_(std::move(name)) {}

    const std::string& name() const { return input_.name(); }
    void open() { input_.open(); }  // at the start (again)

    bool record(float& value);  // the next record; false at the end of the file
    // The next count records (at most 1024) without moving on; false when the
    // file holds fewer.
    bool peek_records(float* values, int count);

    std::int32_t integer_item() override;
    double real_item() override;
    std::string text_item() override;
    bool at_end() override;

private:
    BinaryInput input_;
};
