// Reading a plot data file of any layout, in its text or its binary form, as
// a sequence of curves: the lines of a linear file (item j at x = j) or the
// curves of a scatter file, each with its label and line pattern.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "common/plotfile.h"

enum class Layout { kLinear, kScatter };

struct CurveStart {
    std::int32_t number = 0;  // from 1
    std::int32_t points = 0;
    bool has_label = false;  // a -1 curve record: text placed at (label_x, label_y)
    double label_x = 0, label_y = 0;
    std::string label_text;
    int pattern = 255;  // the 8 bits of its "dotted" directive; 255 draws a solid line
};

// What a reading of the body is handed, curve by curve.
class CurveSink {
public:
    virtual ~CurveSink() = default;
    virtual void begin_curve(const CurveStart& curve) = 0;
    virtual void point(double x,
                       double y) = 0;  // a value of the binary form may be NaN or infinite
    virtual void end_curve() = 0;
};

// The body items of one form of the file.
class BodySource;

class PlotReader {
public:
    // Opens the file, in whichever form it is, and reads its header. A pipe
    // or a device is refused at once with a message and exit code 1.
    explicit PlotReader(const std::string& name);
    ~PlotReader();

    const std::string& name() const { return name_; }
    const PlotHeader& header() const { return header_; }
    Layout layout() const { return layout_; }
    bool binary() const { return binary_; }

    // Reads the body once, from its start, handing every curve to sink. A
    // number that is not real number text is the failure 106; a file that
    // ends inside a curve, or before the curves or items its counts promise,
    // ends the program with a message and exit code 1. The lines of a linear
    // file without items are not handed on, so that their count costs no time.
    void read_body(CurveSink& sink);

private:
    void read_linear(CurveSink& sink);
    void read_scatter(CurveSink& sink);
    // The end of a file shorter than its counts: "Error: NAME ends " and
    // where the end came, then exit code 1.
    [[noreturn]] void ends_early(const std::string& where) const;
    [[noreturn]] void ends_inside(const char* kind, std::int32_t number, std::int32_t read,
                                  std::int32_t promised) const;

    std::string name_;
    bool binary_ = false;
    std::unique_ptr<BodySource> source_;
    PlotHeader header_;
    Layout layout_ = Layout::kLinear;
};
