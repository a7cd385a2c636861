// The two kinds of plot that the suite's converters write and that are drawn
// in a way of their own: Xy2Circ's polar plots, whose data curves are
// followed by a grid of 36 radial lines from one centre and N range circles
// around it, and Vec_Grid's arrow fields, every curve one arrow of five
// points. Recognised curve by curve during the first reading, in constant
// memory.
#pragma once

#include <array>
#include <cstdint>

#include "common/plot_reader.h"

enum class PlotKind { kCurves, kPolar, kArrows };

class ShapeSurvey : public CurveSink {
public:
    void begin_curve(const CurveStart& curve) override;
    void point(double x, double y) override;
    void end_curve() override;

    PlotKind kind() const;
    // The first curve of a polar plot's grid: the curves before it are data.
    std::int32_t grid_first() const { return grid_start_; }

private:
    struct Xy {
        double x = 0, y = 0;
        bool operator==(const Xy&) const = default;
    };
    static constexpr int kRadials = 36;

    bool radial_shape() const;
    bool circle_shape() const;
    bool arrow_shape() const;
    void start_grid();
    bool grid_complete() const;

    // The curve being read.
    CurveStart curve_;
    std::int64_t count_ = 0;
    std::array<Xy, 5> first_points_{};
    Xy last_;
    double near_ = 0, far_ = 0;  // the squared distances of its points from the centre

    // The grid seen so far: up to 36 radial lines (the last 36 of a run from
    // one centre, in a ring), then circles of growing radius.
    std::int32_t grid_start_ = 0;
    int radials_ = 0, oldest_ = 0;
    Xy centre_;
    std::array<Xy, kRadials> outer_{};
    std::array<bool, kRadials> labelled_{};
    std::int64_t circles_ = 0;
    double last_radius_ = 0;

    std::int64_t curves_ = 0;
    bool all_arrows_ = true;
};
