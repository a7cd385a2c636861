/*
 * Turns a plot data file into rows of delimited text. export_plot drives it: table_shape checks
 * the options against the opened file and picks a shape, then write_table hands the reader a sink
 * for that shape. The reader pushes the body through the sink's begin_curve and point, and the
 * sinks turn those calls into cells of a shared TableWriter, directly or through a block of held
 * values. The wide and complex shapes may need several readings, the first from the open reader
 * and the later ones from the file opened again by name. The texts and values of the header go to
 * a second table, and both outputs are committed at the end.
 */
#include "dat2csv/dat2csv.h"

#include <algorithm>
#include <vector>

#include "common/dialogue.h"
#include "common/numtext.h"
#include "common/platform/exit.h"
#include "common/platform/files.h"
#include "common/plot_text.h"
#include "common/realfmt.h"

namespace {

// Every item of every line, in the order of the file.
class LinearRows : public CurveSink {
public:
    explicit LinearRows(TableWriter& table) : table_(table) {}
    void begin_curve(const CurveStart& curve) override { line_ = curve.number; }
    void point(double x, double y) override {
        table_.integer(line_);
        // For linear files x carries the item's index as a double, so it is turned back into an
        // integer and printed without decimals.
        table_.integer(static_cast<std::int64_t>(x));
        table_.number(y);
        table_.end_row();
    }
    void end_curve() override {}

private:
    TableWriter& table_;
    std::int32_t line_ = 0;
};

// Every point of every curve, with the curve's label.
class ScatterRows : public CurveSink {
public:
    explicit ScatterRows(TableWriter& table) : table_(table) {}
    void begin_curve(const CurveStart& curve) override {
        curve_ = curve.number;
        // Set on every curve, so that a curve without a label gets an empty cell and not the label
        // of the curve before it.
        label_ = curve.has_label ? plot_text_utf8(curve.label_text) : std::string();
        point_ = 0;
    }
    void point(double x, double y) override {
        table_.integer(curve_);
        table_.text(label_);
        // Incremented before use: the points of each curve count from 1.
        table_.integer(++point_);
        table_.number(x);
        table_.number(y);
        table_.end_row();
    }
    void end_curve() override {}

private:
    TableWriter& table_;
    std::int32_t curve_ = 0;
    std::string label_;
    std::int64_t point_ = 0;
};

// The items first .. first + rows - 1 of every line, kept line after line
// as they come (block[(line - 1) * rows + item - first]), so that the block
// grows only with the values the file really holds.
class WideBlock : public CurveSink {
public:
    WideBlock(std::vector<double>& block, std::int64_t first, std::int64_t rows)
        : block_(block), first_(first), rows_(rows) {
        // The block is the caller's and is shared by successive readings; the values of the
        // previous one must go, since point appends.
        block_.clear();
    }
    void begin_curve(const CurveStart&) override {}
    void point(double x, double y) override {
        // With first 101 and 100 rows, item 150 gives 49 and is kept, while item 201 gives 100 and
        // is dropped. The offset only selects; a value's place in the block is its order of
        // arrival, so the items must come line after line in ascending order.
        auto item = static_cast<std::int64_t>(x) - first_;
        if (item >= 0 && item < rows_) block_.push_back(y);
    }
    void end_curve() override {}

private:
    std::vector<double>& block_;
    std::int64_t first_, rows_;
};

// The columns first .. first + columns - 1 of a complex matrix, of every
// row or of one: the real parts (an odd line) are kept until the imaginary
// parts (the even line after it) come.
class ComplexRows : public CurveSink {
public:
    ComplexRows(TableWriter& table, std::int64_t first, std::int64_t columns, std::int32_t only_row)
        : table_(table),
          first_(first),
          real_(static_cast<std::size_t>(columns)),
          only_row_(only_row) {}
    void begin_curve(const CurveStart& curve) override {
        line_ = curve.number;
        wanted_ = only_row_ == 0 || (line_ + 1) / 2 == only_row_;
    }
    void point(double x, double y) override {
        auto column = static_cast<std::int64_t>(x);
        // A column before first_ wraps to a huge unsigned value here, so the range test below must
        // come before at is used as an index.
        auto at = static_cast<std::size_t>(column - first_);
        if (!wanted_ || column < first_ || at >= real_.size()) return;
        if (line_ % 2 == 1) {
            real_[at] = y;
            return;
        }
        table_.integer(line_ / 2);
        table_.integer(column);
        table_.number(real_[at]);
        table_.number(y);
        table_.end_row();
    }
    void end_curve() override {}

private:
    TableWriter& table_;
    std::int64_t first_;
    std::vector<double> real_;
    std::int32_t only_row_;  // 0: every row
    std::int32_t line_ = 0;
    bool wanted_ = false;
};

void header_row(TableWriter& table, std::initializer_list<std::string_view> names) {
    for (std::string_view name : names) table.text(name);
    table.end_row();
}

// The reading of block number `block` (from 0): the reader already open for
// the first, the file opened again for each one after it.
void read_block(PlotReader& reader, std::int64_t block, CurveSink& sink) {
    if (block == 0) return reader.read_body(sink);
    PlotReader again(reader.name());
    again.read_body(sink);
}

// The header row is written after the first reading, so that a file whose
// counts promise more than it holds ends before anything is written.
void write_wide(PlotReader& reader, TableWriter& table, std::int64_t values_held) {
    std::int32_t lines = reader.header().line_count;
    std::int64_t items = reader.header().point_count;
    // Three lines and 1048576 values held give 349525 rows a reading. With more lines than values
    // held it is still one row, as a reading must make progress.
    std::int64_t rows_held = std::max<std::int64_t>(1, values_held / lines);
    std::vector<double> block;
    // The test on n forces one pass for a file without items: rows is then 0, but the body is read
    // and the header row written.
    for (std::int64_t first = 1, n = 0; first <= items || n == 0; first += rows_held, ++n) {
        // The last block may be shorter: 10 items in blocks of 4 leave 10 - 9 + 1 = 2 rows for the
        // third.
        std::int64_t rows = std::min(rows_held, items - first + 1);
        WideBlock sink(block, first, rows);
        read_block(reader, n, sink);
        if (n == 0) {
            table.text("index");
            for (std::int32_t line = 1; line <= lines; ++line)
                table.text("line " + format_integer(line));
            table.end_row();
        }
        for (std::int64_t row = 0; row < rows; ++row) {
            table.integer(first + row);
            // The stride is rows, not rows_held, because the lines lie packed at this block's own
            // length. In a block of 2 rows, the second line starts at position 2.
            for (std::int64_t line = 0; line < lines; ++line)
                table.number(block[static_cast<std::size_t>(line * rows + row)]);
            table.end_row();
        }
    }
}

// A matrix whose rows fit in what is held takes one reading; otherwise each
// row takes one reading for each block of its columns, so that the rows
// still come in their order.
void write_complex(PlotReader& reader, TableWriter& table, std::int64_t values_held) {
    std::int64_t columns = reader.header().point_count;
    std::int32_t rows = reader.header().line_count / 2;
    header_row(table, {"row", "column", "real", "imaginary"});
    // Only one row's real parts are held at a time, so the number of columns alone decides,
    // whatever the number of rows.
    if (columns <= values_held) {
        ComplexRows sink(table, 1, columns, 0);
        return reader.read_body(sink);
    }
    // Counts readings over the whole matrix and does not restart with each row: only the very
    // first may use the reader already open, whose body is consumed after that.
    std::int64_t n = 0;
    for (std::int32_t row = 1; row <= rows; ++row)
        for (std::int64_t first = 1; first <= columns; first += values_held, ++n) {
            ComplexRows sink(table, first, std::min(values_held, columns - first + 1), row);
            read_block(reader, n, sink);
        }
}

// A null x or y gives an empty cell, so that every row keeps its four columns and a missing number
// differs from a 0.
void meta_row(TableWriter& table, std::string_view kind, const double* x, const double* y,
              std::string_view text) {
    table.text(kind);
    for (const double* value : {x, y})
        if (value)
            table.number(*value);
        else
            table.empty();
    table.text(plot_text_utf8(text));
    table.end_row();
}

}  // namespace

ExportOptions read_options() {
    ExportOptions o;
    get_string_parameter(1, "Enter the input file name: ", o.input);
    default_extension(o.input, ".dat");
    bool has_output = false;
    // Options and the output name may come in any order. The first parameter that is no option
    // names the output; a second one is refused.
    for (int n = 2; n <= param_count(); ++n) {
        std::string p = param_str(n), option = option_of(p);
        if (option == "/t")
            o.form = TableForm::kTsv;
        else if (option == "/w")
            o.wide = true;
        else if (option == "/c")
            o.complex = true;
        else if (option.empty() && !has_output)
            o.output = p, has_output = true;
        else
            refuse_parameter(p);
    }
    // Chosen after the loop, since /t may follow the output name.
    std::string extension = o.form == TableForm::kCsv ? ".csv" : ".tsv";
    if (has_output)
        default_extension(o.output, extension);
    else
        o.output = replace_extension(o.input, extension);
    return o;
}

TableShape table_shape(const ExportOptions& options, const PlotReader& reader) {
    const std::string& name = reader.name();
    bool scatter = reader.layout() == Layout::kScatter;
    if (options.wide && options.complex)
        end_with_error("Error: /w and /c cannot be given together.");
    if (options.wide && scatter)
        end_with_error("Error: /w is for linear files, and " + name + " is a scatter file.");
    if (options.complex && scatter)
        end_with_error("Error: /c is for linear files, and " + name + " is a scatter file.");
    // write_complex relies on this test when it halves the line count to get the rows.
    if (options.complex && reader.header().line_count % 2 != 0)
        end_with_error("Error: /c needs an even number of lines, and " + name + " has " +
                       format_integer(reader.header().line_count) + ".");
    if (scatter) return TableShape::kScatter;
    if (options.wide) return TableShape::kWide;
    return options.complex ? TableShape::kComplex : TableShape::kLinear;
}

void write_table(PlotReader& reader, TableShape shape, TableWriter& table,
                 std::int64_t values_held) {
    switch (shape) {
    case TableShape::kLinear: {
        header_row(table, {"line", "index", "value"});
        LinearRows rows(table);
        reader.read_body(rows);
        break;
    }
    case TableShape::kScatter: {
        header_row(table, {"curve", "label", "point", "x", "y"});
        ScatterRows rows(table);
        reader.read_body(rows);
        break;
    }
    case TableShape::kWide: write_wide(reader, table, values_held); break;
    case TableShape::kComplex: write_complex(reader, table, values_held); break;
    }
}

// Decides whether the second table is created at all, so its conditions must stay in step with
// what write_meta writes. Two empty titles count as none, while the four values count even when
// they are zero.
bool has_meta(const PlotHeader& header) {
    return (header.has_titles && !(header.title_1.empty() && header.title_2.empty())) ||
           header.label_count > 0 || (header.has_icons && header.icon_count > 0) ||
           header.has_values;
}

void write_meta(const PlotHeader& header, TableWriter& table) {
    header_row(table, {"kind", "x", "y", "text"});
    if (header.has_titles)
        for (const std::string* title : {&header.title_1, &header.title_2})
            if (!title->empty()) meta_row(table, "title", nullptr, nullptr, *title);
    // No flag is tested here, unlike for the other kinds: the count alone says whether there are
    // labels.
    for (std::int32_t i = 0; i < header.label_count; ++i) {
        const TextLabel& label = header.labels[static_cast<std::size_t>(i)];
        double x = label.x.value(), y = label.y.value();
        meta_row(table, "label", &x, &y, label.text);
    }
    if (header.has_icons)
        for (std::int32_t i = 0; i < header.icon_count; ++i)
            meta_row(table, "icon", nullptr, nullptr, header.icons[static_cast<std::size_t>(i)]);
    if (header.has_values)
        for (Real6 value : header.values) {
            double x = value.value();
            meta_row(table, "value", &x, nullptr, "");
        }
}

std::string meta_name(const std::string& output) { return replace_extension(output, ".meta.csv"); }

void export_plot(const ExportOptions& options) {
    PlotReader reader(options.input);
    TableShape shape = table_shape(options, reader);
    bool meta = has_meta(reader.header());
    std::string meta_file = meta_name(options.output);
    // Tested before any output is opened, because the name of the header's table is derived and
    // the user may not expect it to match the input.
    if (meta) refuse_same_file(options.input, meta_file);

    ReplacementFile output(options.output);
    TableWriter table(output.file(), options.form);
    write_table(reader, shape, table);
    // Rows still held by the writer must reach the file before the commit below.
    table.flush();
    if (meta) {
        ReplacementFile meta_output(meta_file);
        TableWriter meta_table(meta_output.file(), TableForm::kCsv);
        write_meta(reader.header(), meta_table);
        meta_table.flush();
        meta_output.commit();
    }
    // Committed last: if writing the header's table ends the run early, the main table has not yet
    // taken its name.
    output.commit();
}
