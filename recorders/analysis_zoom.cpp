#include "analysis_zoom.h"

#include "controls/axis_label.h"

#include <array>
#include <cmath>

namespace recorders {
namespace {

constexpr double kDivisions = 10;
constexpr double kSlack = 1e-9; // a range end that is a division already stays one
constexpr std::array<double, 3> kMantissas{1, 2, 5};

// Multiples of step labelled with d decimals differ when step is at least 10^−d.
bool LabelsDiffer(double min, double step) {
    const int decimals = controls::LinearAxisDecimals(min, step);
    return step * std::pow(10.0, decimals) >= 1 - kSlack;
}

} // namespace

ZoomAxis ZoomAxisFor(double from, double to) {
    const double wanted = (to - from) / kDivisions;
    double decade = std::pow(10.0, std::floor(std::log10(wanted)));
    ZoomAxis axis{from, to, 0};
    // Forty steps reach from a tenth of the range to beyond a thousand times it.
    for (int i = 0; i < 40; ++i) {
        const double step = kMantissas[static_cast<std::size_t>(i) % 3] * decade;
        if (i % 3 == 2) decade *= 10;
        if (step < wanted * (1 - kSlack)) continue;
        axis = {std::floor(from / step + kSlack) * step, std::ceil(to / step - kSlack) * step,
                step};
        if (LabelsDiffer(axis.min, step)) break;
    }
    return axis;
}

} // namespace recorders
