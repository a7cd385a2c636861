#include "plotfile.h"

#include "numtext.h"
#include "platform/console.h"
#include "platform/exit.h"
#include "platform/files.h"
#include "realfmt.h"

namespace {

[[noreturn]] void reject(std::string_view first_line, std::string_view second_line = {}) {
    if (second_line.empty()) {
        con::end_line();
        con::line(first_line);
    } else {
        con::line(first_line);
        con::line(second_line);
    }
    end_program(1);
}

void write_integer(TextFile& file, long long value) { file.write_line(format_integer(value)); }
void write_real(TextFile& file, Real6 value) { file.write_line(format_wide(value.value())); }

}  // namespace

void CLEAR_HEADER(PLOT_HEADER& header) {
    header.HAS_TITLES = header.HAS_ICONS = header.HAS_VALUES = header.HAS_SKIP_BLOCK = false;
    header.TITLE_1.clear();
    header.TITLE_2.clear();
    header.ICON_COUNT = header.LINE_COUNT = header.POINT_COUNT = header.LABEL_COUNT = 0;
    header.VALUES.fill(Real6());
    header.LABELS.fill(TEXT_LABEL{});
}

void READ_HEADER(TextFile& file, PLOT_HEADER& header) {
    header.HAS_TITLES = header.HAS_ICONS = header.HAS_VALUES = header.HAS_SKIP_BLOCK = false;
    std::int32_t value = read_integer_line(file);
    if (value == -1) {
        header.HAS_TITLES = true;
        header.TITLE_1 = file.read_line();
        header.TITLE_2 = file.read_line();
        value = read_integer_line(file);
    }
    if (value == -2) {
        header.HAS_ICONS = true;
        header.ICON_COUNT = read_integer_line(file);
        if (header.ICON_COUNT > PLOT_HEADER::max_icons)
            reject("The data file specifies more than the allowed 16 icon specifiers.");
        for (int i = 0; i < header.ICON_COUNT; ++i) header.ICONS[i] = file.read_line();
        value = read_integer_line(file);
    }
    header.LABEL_COUNT = 0;
    if (value == -3) {
        header.HAS_VALUES = true;
        for (Real6& v : header.VALUES) v = Real6(read_real_line(file));
        value = read_integer_line(file);
    }
    if (value == -4) {
        std::int32_t count = read_integer_line(file);
        if (count > PLOT_HEADER::max_labels)
            reject("The data file specifies more than the allowed 25 text labels.");
        header.LABEL_COUNT = count < 0 ? 0 : count;
        for (int i = 0; i < header.LABEL_COUNT; ++i) {
            TEXT_LABEL& label = header.LABELS[i];
            label.X = Real6(read_real_line(file));
            label.Y = Real6(read_real_line(file));
            label.TEXT = file.read_line();
        }
        value = read_integer_line(file);
    }
    if (value == -5) {
        header.HAS_SKIP_BLOCK = true;
        for (;;) {  // a block that runs to the end of the file ends there
            if (file.eof()) break;
            std::string line = file.read_line();
            if (!line.empty() && (line[0] == 'E' || line[0] == 'e')) break;
        }
        value = read_integer_line(file);
    }
    header.LINE_COUNT = value;
    if (header.LINE_COUNT < 1)
        reject("The data file contains erroneous information; the number of lines is less",
               "than 1, and is not a valid plot file \"flag\".");
    header.POINT_COUNT = read_integer_line(file);
}

void WRITE_HEADER(TextFile& file, const PLOT_HEADER& header) {
    if (header.HAS_TITLES) {
        file.write_line("-1");
        file.write_line(header.TITLE_1);
        file.write_line(header.TITLE_2);
    }
    if (header.HAS_ICONS) {
        file.write_line("-2");
        write_integer(file, header.ICON_COUNT);
        if (header.ICON_COUNT > PLOT_HEADER::max_icons)
            reject("The data file record specifies more than the allowed 16 icon specifiers.");
        for (int i = 0; i < header.ICON_COUNT; ++i) file.write_line(header.ICONS[i]);
    }
    if (header.HAS_VALUES) {
        file.write_line("-3");
        for (Real6 v : header.VALUES) write_real(file, v);
    }
    if (header.LABEL_COUNT > 0) {
        file.write_line("-4");
        write_integer(file, header.LABEL_COUNT);
        for (int i = 0; i < header.LABEL_COUNT && i < PLOT_HEADER::max_labels; ++i) {
            const TEXT_LABEL& label = header.LABELS[i];
            write_real(file, label.X);
            write_real(file, label.Y);
            file.write_line(label.TEXT);
        }
    }
    write_integer(file, header.LINE_COUNT);
    write_integer(file, header.POINT_COUNT);
}
