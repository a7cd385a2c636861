#include "dat2svg/shapes.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// An angle difference in degrees, in (-180, 180].
double turn(double from, double to) {
    double d = std::fmod(to - from, 360.0);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

}  // namespace

void ShapeSurvey::begin_curve(const CurveStart& curve) {
    curve_ = curve;
    count_ = 0;
}

void ShapeSurvey::point(double x, double y) {
    Xy p{x, y};
    if (count_ < 5) first_points_[static_cast<std::size_t>(count_)] = p;
    ++count_;
    last_ = p;
    if (radials_ == kRadials) {  // a circle around the centre may follow
        double d = (x - centre_.x) * (x - centre_.x) + (y - centre_.y) * (y - centre_.y);
        if (count_ == 1) near_ = far_ = d;
        near_ = std::min(near_, d);
        far_ = std::max(far_, d);
    }
}

bool ShapeSurvey::radial_shape() const {
    return count_ == 2 && !(first_points_[0] == first_points_[1]);
}

// A closed curve of 361 points at one distance from the centre (its last
// point the first again, up to the rounding of the sine), labelled, larger
// than the circle before it.
bool ShapeSurvey::circle_shape() const {
    double gap = std::hypot(last_.x - first_points_[0].x, last_.y - first_points_[0].y);
    return count_ == 361 && curve_.has_label && far_ > 0 && far_ - near_ <= 1e-6 * far_ &&
           gap <= 1e-6 * std::sqrt(far_) && std::sqrt(far_) > last_radius_;
}

// Vec_Grid's arrow: tail, tip, barb, tip, barb, the barbs a quarter of the
// arrow back from the tip on either side of it (a dot: five equal points).
bool ShapeSurvey::arrow_shape() const {
    if (count_ != 5 || curve_.has_label) return false;
    const auto& p = first_points_;
    if (!(p[1] == p[3])) return false;
    double tolerance =
        1e-8 * (1 + std::fabs(p[0].x) + std::fabs(p[0].y) + std::fabs(p[1].x) + std::fabs(p[1].y));
    return std::fabs(p[2].x + p[4].x - 2 * p[1].x + 0.5 * (p[1].x - p[0].x)) <= tolerance &&
           std::fabs(p[2].y + p[4].y - 2 * p[1].y + 0.5 * (p[1].y - p[0].y)) <= tolerance;
}

void ShapeSurvey::start_grid() {
    radials_ = 0;
    oldest_ = 0;
    circles_ = 0;
    last_radius_ = 0;
    centre_ = first_points_[0];
    grid_start_ = curve_.number;
}

void ShapeSurvey::end_curve() {
    ++curves_;
    if (!arrow_shape()) all_arrows_ = false;
    bool radial = radial_shape();
    if (radial && (radials_ == 0 || circles_ > 0 || !(first_points_[0] == centre_))) start_grid();
    if (radial) {
        std::size_t slot;
        if (radials_ < kRadials) {
            slot = static_cast<std::size_t>((oldest_ + radials_++) % kRadials);
        } else {  // the run is longer than a grid: its first line was data
            slot = static_cast<std::size_t>(oldest_);
            oldest_ = (oldest_ + 1) % kRadials;
            ++grid_start_;
        }
        outer_[slot] = first_points_[1];
        labelled_[slot] = curve_.has_label;
    } else if (radials_ == kRadials && circle_shape()) {
        ++circles_;
        last_radius_ = std::sqrt(far_);
    } else {
        radials_ = 0;
        circles_ = 0;
    }
}

// 36 lines of one length, 10 degrees apart in turn, those at every 30
// degrees labelled.
bool ShapeSurvey::grid_complete() const {
    if (radials_ != kRadials) return false;
    double first_angle = 0, first_length = 0, step = 0, angle = 0;
    for (int i = 0; i < kRadials; ++i) {
        std::size_t slot = static_cast<std::size_t>((oldest_ + i) % kRadials);
        if (labelled_[slot] != (i % 3 == 0)) return false;
        double dx = outer_[slot].x - centre_.x, dy = outer_[slot].y - centre_.y;
        double length = std::hypot(dx, dy), a = std::atan2(dy, dx) * 180 / kPi;
        if (i == 0) {
            first_angle = a;
            first_length = length;
        } else {
            if (std::fabs(length - first_length) > 1e-6 * first_length) return false;
            double d = turn(angle, a);
            if (i == 1) step = d;
            if (std::fabs(std::fabs(step) - 10) > 0.01 || std::fabs(d - step) > 0.01) return false;
        }
        angle = a;
    }
    return std::fabs(turn(angle, first_angle) - step) <= 0.01;
}

PlotKind ShapeSurvey::kind() const {
    if (grid_complete()) return PlotKind::kPolar;
    if (all_arrows_ && curves_ > 0) return PlotKind::kArrows;
    return PlotKind::kCurves;
}
