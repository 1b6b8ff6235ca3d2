#include "controls/axis_label.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace controls {

namespace {

// More decimals than a double carries only print noise.
constexpr int kMaxDecimals = 20;

// Digits a value needs after the point to show its first significant digit.
int DecimalsToShow(double v) {
    return static_cast<int>(std::ceil(-std::log10(std::fabs(v)) - 1e-9));
}

} // namespace

std::string FormatAxisLabel(double v, int decimals, int width) {
    // Room for the 309 integer digits of the largest double plus the decimals.
    std::array<char, 400> buffer{};
    const int precision = std::clamp(decimals, 0, kMaxDecimals);
    // Halves round away from zero, as people read them (1.25 shows as 1.3, not 1.2); the
    // formatter alone would round an exactly representable half to even.
    if (precision <= 15 && std::fabs(v) < 1e15) {
        const double scale = std::pow(10.0, precision);
        v = std::round(v * scale) / scale;
    }
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), v,
                                      std::chars_format::fixed, precision);
    std::string text(buffer.data(), result.ptr);
    // A running sum that ends a hair below zero would otherwise be labelled "-0.0".
    if (text.starts_with('-') && text.find_first_of("123456789") == std::string::npos)
        text.erase(0, 1);
    if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), ' ');
    return text;
}

int LinearAxisDecimals(double min, double step) {
    int d = 1;
    if (min != 0) d = static_cast<int>(std::lround(std::log10(std::fabs(min)))) + 1;
    if (step == std::trunc(step)) return 0;
    // A minimum close to zero (below about 0.03) gives a negative count; show instead as many
    // decimals as the minimum and the step need, so that neighbouring labels differ.
    if (d < 0) d = std::max({DecimalsToShow(min), DecimalsToShow(step), 0});
    return d;
}

int LogAxisDecimals(double min) {
    const double decades = std::log10(min);
    if (decades < 0) return static_cast<int>(std::lround(-decades));
    return 0;
}

} // namespace controls
