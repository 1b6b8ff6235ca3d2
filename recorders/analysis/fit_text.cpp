// The German text of a fit: names, values with a decimal comma, units.
#include "curve_fit.h"

#include <charconv>
#include <cmath>

namespace recorders {
namespace {

constexpr int kSignificantDigits = 5;

// y / x^power, cancelled where the units agree: V/s, V/s², 1/s, and nothing for V/V.
std::string Quotient(const std::string& yUnit, const std::string& xUnit, int power) {
    const std::string x = power == 2 ? xUnit + "²" : xUnit;
    if (yUnit == xUnit) return power == 1 ? "" : "1/" + xUnit;
    return (yUnit.empty() ? "1" : yUnit) + "/" + x;
}

struct Named {
    const char* name;
    std::string unit;
};

// The entries follow the order of FitResult::parameters, because FitParameterLines pairs the two
// by position.
std::vector<Named> ParameterNames(FitKind kind, const std::string& x, const std::string& y) {
    switch (kind) {
    case FitKind::Linear:
        return {{"m", Quotient(y, x, 1)}, {"b", y}};
    case FitKind::Proportional:
        return {{"m", Quotient(y, x, 1)}};
    case FitKind::Quadratic:
        return {{"a", Quotient(y, x, 2)}, {"b", Quotient(y, x, 1)}, {"c", y}};
    case FitKind::Exponential:
        return {{"C", y}, {"A", y}, {"t₀", x}, {"τ", x}};
    case FitKind::Sine:
        return {{"C", y}, {"A", y}, {"T", x}, {"φ", "rad"}};
    }
    return {};
}

} // namespace

std::string FormatAnalysisNumber(double value) {
    if (std::isnan(value)) return "nicht bestimmbar";
    // −0.0 compares equal to 0, so the assignment swaps it for a positive zero.
    if (value == 0) value = 0; // no "-0"
    char text[64];
    // Trailing zeros are dropped and very small or large values get an exponent: 0.25 stays 0.25
    // and 123456 becomes 1.2346e+05, before the point is exchanged for a comma. The buffer is far
    // longer than such a text, so the status is not examined.
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general,
                                      kSignificantDigits);
    std::string formatted(text, result.ptr);
    for (char& c : formatted)
        if (c == '.') c = ',';
    return formatted;
}

std::vector<std::string> FitParameterLines(const FitResult& fit, const std::string& xUnit,
                                           const std::string& yUnit) {
    std::vector<std::string> lines;
    const std::vector<Named> names = ParameterNames(fit.kind, xUnit, yUnit);
    // A failed fit can carry no parameters at all; the second bound then leaves only the R² line.
    for (std::size_t i = 0; i < names.size() && i < fit.parameters.size(); ++i) {
        std::string line =
            std::string(names[i].name) + " = " + FormatAnalysisNumber(fit.parameters[i]);
        if (!names[i].unit.empty()) line += " " + names[i].unit;
        lines.push_back(line);
    }
    // R² is NaN for constant data that the curve misses, and then reads "nicht bestimmbar".
    lines.push_back("R² = " + FormatAnalysisNumber(fit.rSquared));
    return lines;
}

} // namespace recorders
