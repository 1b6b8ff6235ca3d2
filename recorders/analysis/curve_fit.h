#pragma once
// The curves fitted to a recording by least squares, with the coefficient of determination.
// The straight lines and the parabola are solved in closed form; the exponential and the
// sine by the GNU Scientific Library's nonlinear least squares, from starting values read
// off the data, so that a fit needs nothing but its kind.
#include <span>
#include <string>
#include <vector>

namespace recorders {

enum class FitKind { Linear, Proportional, Quadratic, Exponential, Sine };
inline constexpr int kFitKindCount = 5;

// "linear", "proportional", "quadratisch", "exponentiell", "sinus": the command line's words.
const char* FitKindWord(FitKind kind);
// The formula over the recording's abscissa: "y = m·t + b" over the time, "y = m·x + b" over
// the XY recorder's X.
std::string FitKindFormula(FitKind kind, const std::string& xName);
// As the page lists it: the word, then the formula, "linear: y = m·t + b".
std::string FitKindItem(FitKind kind, const std::string& xName);
bool FitKindFromWord(const std::string& word, FitKind& kind);

struct FitResult {
    FitKind kind = FitKind::Linear;
    bool converged = false;
    std::string failure; // German, when not converged
    // Linear m, b; proportional m; quadratic a, b, c; exponential C, A, t0, τ (t0 the first
    // x, held); sine C, A, T, φ (A > 0, φ in (−π, π]).
    std::vector<double> parameters;
    double rSquared = 0;
};

// x must be as long as y. A fit that finds no solution says so in the result.
FitResult FitCurve(FitKind kind, std::span<const double> x, std::span<const double> y);

// The fitted curve at x (only for a converged result).
double FitValue(const FitResult& fit, double x);

// One "name = value unit" line per parameter, then "R² = …", in German form (decimal comma).
// The units follow from those of x and y: "V/s", "s", and none where they cancel.
std::vector<std::string> FitParameterLines(const FitResult& fit, const std::string& xUnit,
                                           const std::string& yUnit);

// A number with five significant digits and a decimal comma: 1,0013 or -0,25 or 2,5e-06.
std::string FormatAnalysisNumber(double value);

} // namespace recorders
