/*
 * Reads and writes the header in front of a plot file's data. Optional sections, each opened by a
 * negative code from -1 to -5, come before the line count and the point count. One parser,
 * read_header_items, serves every form of the file, because it asks a PlotItemReader for its
 * items; read_header wraps a TextFile in such a reader. Headers that break the limits end the
 * program with a message.
 */
#include "common/plotfile.h"

#include "common/numtext.h"
#include "common/platform/exit.h"
#include "common/platform/files.h"
#include "common/realfmt.h"

namespace {

void write_integer(TextFile& file, long long value) { file.write_line(format_integer(value)); }
void write_real(TextFile& file, Real6 value) {
    // The two extra characters leave room for the line end put behind the number.
    char line[kWideLength + 2];
    char* end = TextFile::put_line_end(write_wide(line, value.value()));
    file.write(std::string_view(line, static_cast<std::size_t>(end - line)));
}

}  // namespace

// The icon texts stay, but with icon_count at 0 nothing counts them as present.
void clear_header(PlotHeader& header) {
    header.has_titles = header.has_icons = header.has_values = header.has_skip_block = false;
    header.title_1.clear();
    header.title_2.clear();
    header.icon_count = header.line_count = header.point_count = header.label_count = 0;
    header.values.fill(Real6());
    header.labels.fill(TextLabel{});
}

namespace {

// The text form: every item on a line of its own; the rest of a number's line
// is discarded.
class TextItems : public PlotItemReader {
public:
    explicit TextItems(TextFile& file) : file_(file) {}
    std::int32_t integer_item() override { return read_integer_line(file_); }
    double real_item() override { return read_real_line(file_); }
    std::string text_item() override { return file_.read_line(); }
    bool at_end() override { return file_.eof(); }

private:
    TextFile& file_;
};

}  // namespace

// The adapter lives only for this call. The position is kept in file itself, so the next reading
// goes on right behind the header.
void read_header(TextFile& file, PlotHeader& header) {
    TextItems items(file);
    read_header_items(items, header);
}

// The variable value always holds the next undecided integer: a section whose code matches
// consumes its items and then fetches the next one. Sections are therefore recognised only in the
// order -1 to -5, and a code out of turn falls through to the line count, where it is refused as
// below 1. For example, -2, 1, an icon text, 3, 50 gives one icon, 3 lines and a point count of
// 50.
void read_header_items(PlotItemReader& items, PlotHeader& header) {
    header.has_titles = header.has_icons = header.has_values = header.has_skip_block = false;
    std::int32_t value = items.integer_item();
    if (value == -1) {
        header.has_titles = true;
        header.title_1 = items.text_item();
        header.title_2 = items.text_item();
        value = items.integer_item();
    }
    if (value == -2) {
        header.has_icons = true;
        header.icon_count = items.integer_item();
        // Checked before the loop, which would otherwise write past the icons array.
        if (header.icon_count > PlotHeader::kMaxIcons)
            end_with_error(
                {"", "The data file specifies more than the allowed 16 icon specifiers."});
        for (int i = 0; i < header.icon_count; ++i) header.icons[i] = items.text_item();
        value = items.integer_item();
    }
    header.label_count = 0;
    if (value == -3) {
        header.has_values = true;
        for (Real6& v : header.values) v = Real6(items.real_item());
        value = items.integer_item();
    }
    if (value == -4) {
        std::int32_t count = items.integer_item();
        if (count > PlotHeader::kMaxLabels)
            end_with_error({"", "The data file specifies more than the allowed 25 text labels."});
        // A negative count is taken as no labels, so later loops can rely on 0 to kMaxLabels.
        header.label_count = count < 0 ? 0 : count;
        for (int i = 0; i < header.label_count; ++i) {
            TextLabel& label = header.labels[i];
            label.x = Real6(items.real_item());
            label.y = Real6(items.real_item());
            label.text = items.text_item();
        }
        value = items.integer_item();
    }
    if (value == -5) {
        header.has_skip_block = true;
        for (;;) {  // a block that runs to the end of the file ends there
            // Asked before each text, since without it a block lacking its E line would never end.
            if (items.at_end()) break;
            std::string line = items.text_item();
            if (!line.empty() && (line[0] == 'E' || line[0] == 'e')) break;
        }
        value = items.integer_item();
    }
    header.line_count = value;
    if (header.line_count < 1)
        end_with_error({"The data file contains erroneous information; the number of lines is less",
                        "than 1, and is not a valid plot file \"flag\"."});
    // Not checked for sign: a negative value here is the first curve record of a scatter file,
    // which PlotReader goes on to interpret.
    header.point_count = items.integer_item();
}

// Clearing comes first because the parser sets titles, icon count and values only when their
// sections are present.
PlotHeader read_new_header(TextFile& file) {
    PlotHeader header;
    clear_header(header);
    read_header(file, header);
    return header;
}

void end_with_short_body() {
    end_with_error("Error: the data file ends before the end of the data its header announces.");
}

// Sections go out in the order the parser expects. A skip block is not written, and a header
// without labels gets no -4 section.
void write_header(TextFile& file, const PlotHeader& header) {
    if (header.has_titles) {
        file.write_line("-1");
        file.write_line(header.title_1);
        file.write_line(header.title_2);
    }
    if (header.has_icons) {
        file.write_line("-2");
        write_integer(file, header.icon_count);
        if (header.icon_count > PlotHeader::kMaxIcons)
            end_with_error(
                {"", "The data file record specifies more than the allowed 16 icon specifiers."});
        for (int i = 0; i < header.icon_count; ++i) file.write_line(header.icons[i]);
    }
    if (header.has_values) {
        file.write_line("-3");
        for (Real6 v : header.values) write_real(file, v);
    }
    if (header.label_count > 0) {
        file.write_line("-4");
        write_integer(file, header.label_count);
        for (int i = 0; i < header.label_count && i < PlotHeader::kMaxLabels; ++i) {
            const TextLabel& label = header.labels[i];
            write_real(file, label.x);
            write_real(file, label.y);
            file.write_line(label.text);
        }
    }
    write_integer(file, header.line_count);
    write_integer(file, header.point_count);
}
