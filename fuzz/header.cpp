// The header reader on any bytes, in the text form or (when the file begins
// as one) the binary form. A header read from text and written again reads
// back the same.
#include <cstdint>

#include "common/binplot.h"
#include "common/plotfile.h"
#include "fuzz/support.h"

namespace {

bool same_headers(const PlotHeader& a, const PlotHeader& b) {
    if (a.has_titles != b.has_titles || a.title_1 != b.title_1 || a.title_2 != b.title_2 ||
        a.has_icons != b.has_icons || a.icon_count != b.icon_count ||
        a.has_values != b.has_values || a.values != b.values || a.label_count != b.label_count ||
        a.line_count != b.line_count || a.point_count != b.point_count)
        return false;
    for (int i = 0; i < a.icon_count; ++i)
        if (a.icons[i] != b.icons[i]) return false;
    for (int i = 0; i < a.label_count; ++i)
        if (a.labels[i].text != b.labels[i].text || a.labels[i].x != b.labels[i].x ||
            a.labels[i].y != b.labels[i].y)
            return false;
    return true;
}

void expect_sound(const PlotHeader& h) {
    fuzz::expect(h.line_count >= 1, "a header with fewer than 1 line was taken");
    fuzz::expect(h.icon_count <= PlotHeader::kMaxIcons, "more than 16 icon specifiers taken");
    fuzz::expect(h.label_count >= 0 && h.label_count <= PlotHeader::kMaxLabels,
                 "a label count outside 0 to 25 was taken");
    for (const std::string* text : {&h.title_1, &h.title_2})
        fuzz::expect(text->size() <= TextFile::kMaxLine, "a title longer than a line was kept");
}

// The way out a header error takes: a message and exit code 1, or the
// runtime error of a number that is not one.
void expect_header_error(int code) {
    fuzz::expect(code == 1 || code == dos::kInvalidNumber,
                 "the header reader ended with exit code " + std::to_string(code));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::scratch_file("input.dat", data, size);
    PlotHeader header;
    clear_header(header);
    if (is_binary_plot_file(path)) {
        int code = fuzz::exit_code_of([&] {
            BinaryPlotItems items(path);
            items.open();
            read_header_items(items, header);
        });
        if (code != -1) return expect_header_error(code), 0;
        expect_sound(header);
        return 0;
    }

    int code = fuzz::exit_code_of([&] {
        TextFile file(path);
        file.reset();
        header = read_new_header(file);
    });
    if (code != -1) return expect_header_error(code), 0;
    expect_sound(header);

    const std::string copy = fuzz::scratch_path("copy.dat");
    PlotHeader again;
    code = fuzz::exit_code_of([&] {
        TextFile out(copy);
        out.rewrite();
        write_header(out, header);
        out.close();
        TextFile in(copy);
        in.reset();
        again = read_new_header(in);
    });
    fuzz::expect(code == -1,
                 "a header written does not read back: exit code " + std::to_string(code));
    fuzz::expect(same_headers(header, again), "a header written reads back otherwise");
    return 0;
}
