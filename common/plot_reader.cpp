#include "common/plot_reader.h"

#include "common/binplot.h"
#include "common/numtext.h"
#include "common/platform/exit.h"
#include "common/platform/files.h"
#include "common/realfmt.h"

// The items of the body in one form of the file. Reading a number or a count
// tells the end of the input apart from a value.
class BodySource {
public:
    virtual ~BodySource() = default;
    virtual void take_header(PlotHeader& header) = 0;
    // Looks at the start of the body without moving on.
    virtual Layout layout(const PlotHeader& header) = 0;
    virtual bool number(double& value) = 0;  // false at the end of the input
    virtual bool count(std::int32_t& value) = 0;
    virtual double real() = 0;       // a curve label's position
    virtual std::string text() = 0;  // a curve label's text
    virtual void skip_flag_lines() = 0;
    // The pattern of the last "dotted" directive passed over since the last
    // call, or -1 when there was none.
    virtual int take_pattern() = 0;
};

namespace {

bool is_flag_letter(int c) { return c == 'y' || c == 'Y' || c == 'n' || c == 'N'; }
bool is_directive_letter(int c) { return c == 'B' || c == 'b' || c == 'D' || c == 'd'; }

// The text form: one item a line. A body number is the number at the start of
// its line; up to two directive lines (beginning with B, b, D or d) in front
// of it are passed over, and a "dotted N" among them gives the line pattern.
class TextSource : public BodySource {
public:
    explicit TextSource(const std::string& name) : file_(name) { file_.reset(); }

    void take_header(PlotHeader& header) override { read_header(file_, header); }

    Layout layout(const PlotHeader& header) override {
        if (header.point_count < 0) return Layout::kScatter;  // a curve record comes first
        TextFile view;
        view.open_view(file_, file_.tell(), 512);
        std::string first = view.read_token();
        return first.size() == 1 && is_flag_letter(first[0]) ? Layout::kScatter : Layout::kLinear;
    }

    bool number(double& value) override {
        // The number line is taken whole, a directive line's token alone.
        for (int directives = 0;; ++directives) {
            token_ = file_.view_number_line(directives == 2 ? "" : "BbDd");
            if (token_.empty()) return false;
            if (directives == 2 || !is_directive_letter(token_[0])) break;
            take_directive();
        }
        value = convert_real(token_, file_);
        return true;
    }

    bool count(std::int32_t& value) override {
        if (!next_token()) return false;
        value = convert_integer(token_, file_);
        file_.skip_line();
        return true;
    }

    double real() override { return read_real_line(file_); }
    std::string text() override { return file_.read_line(); }

    void skip_flag_lines() override {
        file_.skip_line();
        file_.skip_line();
    }

    int take_pattern() override {
        int pattern = pattern_;
        pattern_ = -1;
        return pattern;
    }

private:
    // The next number's text as token_ (a view into the reading buffer, good
    // until the next reading), past the directive lines before it; false at
    // the end of the input.
    bool next_token() {
        for (int directives = 0;; ++directives) {
            token_ = file_.view_token();
            if (token_.empty()) return false;
            if (directives == 2 || !is_directive_letter(token_[0])) return true;
            take_directive();
        }
    }

    // The rest of the directive line whose token is token_: "dotted N" gives
    // the line pattern.
    void take_directive() {
        bool dotted = token_ == "dotted" || token_ == "Dotted" || token_ == "DOTTED";
        std::string_view rest = file_.view_line();
        std::int32_t pattern;
        if (dotted && parse_integer(rest, pattern) == 0 && pattern >= 0 && pattern <= 255)
            pattern_ = pattern;
    }

    TextFile file_;
    std::string_view token_;
    int pattern_ = -1;
};

// The binary form: one record a number or count, texts as character records.
// It holds no directives (a text and a number cannot be told apart there).
class BinarySource : public BodySource {
public:
    explicit BinarySource(const std::string& name) : items_(name) { items_.open(); }

    void take_header(PlotHeader& header) override { read_header_items(items_, header); }

    Layout layout(const PlotHeader& header) override {
        if (header.point_count < 0) return Layout::kScatter;
        float first[2];
        return items_.peek_records(first, 2) && first[1] == 0.0f && first[0] > 0 &&
                       first[0] < 128 && is_flag_letter(static_cast<int>(first[0]))
                   ? Layout::kScatter
                   : Layout::kLinear;
    }

    bool number(double& value) override {
        float record;
        if (!items_.record(record)) return false;
        value = record;
        return true;
    }

    bool count(std::int32_t& value) override {
        if (items_.at_end()) return false;
        value = items_.integer_item();
        return true;
    }

    double real() override { return items_.real_item(); }
    std::string text() override { return items_.text_item(); }

    void skip_flag_lines() override {
        items_.text_item();
        items_.text_item();
    }

    int take_pattern() override { return -1; }

private:
    BinaryPlotItems items_;
};

}  // namespace

PlotReader::PlotReader(const std::string& name) : name_(name) {
    // The programs read a file twice (its layout and ranges first): input
    // that comes only once is refused before anything waits on it.
    if (is_read_once(name))
        end_with_error("Error: " + name +
                       " is a pipe or a device, which cannot be read twice; give a file.");
    binary_ = is_binary_plot_file(name);
    if (binary_)
        source_ = std::make_unique<BinarySource>(name);
    else
        source_ = std::make_unique<TextSource>(name);
    clear_header(header_);
    source_->take_header(header_);
    layout_ = source_->layout(header_);
}

PlotReader::~PlotReader() = default;

void PlotReader::ends_early(const std::string& where) const {
    end_with_error("Error: " + name_ + " ends " + where + ".");
}

void PlotReader::ends_inside(const char* kind, std::int32_t number, std::int32_t read,
                             std::int32_t promised) const {
    ends_early("inside " + std::string(kind) + " " + format_integer(number) + ", after " +
               format_integer(read) + " of its " + format_integer(promised) +
               (layout_ == Layout::kLinear ? " items" : " points"));
}

void PlotReader::read_body(CurveSink& sink) {
    if (layout_ == Layout::kLinear)
        read_linear(sink);
    else
        read_scatter(sink);
}

void PlotReader::read_linear(CurveSink& sink) {
    CurveStart line;
    line.points = header_.point_count;
    if (line.points <= 0) return;  // lines without items: however many, nothing to hand on
    for (line.number = 1; line.number <= header_.line_count; ++line.number) {
        sink.begin_curve(line);
        for (std::int32_t j = 1; j <= line.points; ++j) {
            double y;
            if (!source_->number(y)) ends_inside("line", line.number, j - 1, line.points);
            sink.point(j, y);
        }
        sink.end_curve();
    }
}

void PlotReader::read_scatter(CurveSink& sink) {
    std::int32_t value = header_.point_count;
    for (std::int32_t k = 1; k <= header_.line_count; ++k) {
        auto next_count = [&](std::int32_t& count) {
            if (!source_->count(count))
                ends_early("before curve " + format_integer(k) + " of its " +
                           format_integer(header_.line_count) + " curves");
        };
        if (k > 1) next_count(value);
        // The curve records in front of the point count: -1 a label, -2
        // alone, -3 with one argument.
        CurveStart curve;
        curve.number = k;
        if (value == -1) {
            curve.has_label = true;
            curve.label_x = source_->real();
            curve.label_y = source_->real();
            curve.label_text = source_->text();
            next_count(value);
        }
        if (value == -2) next_count(value);
        if (value == -3) {
            next_count(value);
            next_count(value);
        }
        if (value < 0)
            end_with_error("Error: curve " + format_integer(k) + " of " + name_ +
                           " has the point count " + format_integer(value) + ".");
        curve.points = value;
        source_->skip_flag_lines();
        source_->take_pattern();
        if (curve.points == 0) {
            sink.begin_curve(curve);
            sink.end_curve();
            continue;
        }
        double x, y;
        if (!source_->number(x)) ends_inside("curve", k, 0, curve.points);
        if (int pattern = source_->take_pattern(); pattern >= 0) curve.pattern = pattern;
        sink.begin_curve(curve);
        for (std::int32_t j = 1;; ++j) {
            if (!source_->number(y)) ends_inside("curve", k, j - 1, curve.points);
            sink.point(x, y);
            if (j == curve.points) break;
            if (!source_->number(x)) ends_inside("curve", k, j, curve.points);
        }
        sink.end_curve();
    }
}
