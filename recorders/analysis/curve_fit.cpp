/*
 * Fits one of five curve kinds to x/y samples and decides whether the result can stand. FitCurve
 * rejects too few samples, hands the rest to a closed-form solver here or to a nonlinear one, and
 * then works on what comes back: round-off is dropped from straight lines and parabolas,
 * implausible parameters turn success into failure, and R² is computed last from the parameters
 * that remain. The solvers, FitValue and the checks share one parameter order per kind, so
 * changing it in one place breaks the others.
 */
#include "curve_fit.h"

#include "nonlinear_fit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace recorders {
namespace {

struct KindText {
    const char* word;
    const char* formula;
};

// Entries stand in the order of FitKind: the lookups cast the kind to an index, and
// FitKindFromWord casts an index back to a kind.
constexpr std::array<KindText, kFitKindCount> kKindTexts{{
    {"linear", "y = m·t + b"},
    {"proportional", "y = m·t"},
    {"quadratisch", "y = a·t² + b·t + c"},
    {"exponentiell", "y = C + A·e^(−(t − t₀)/τ)"},
    {"sinus", "y = C + A·sin(2π·t/T + φ)"},
}};

double Mean(std::span<const double> v) {
    return std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
}

FitResult Unsolvable(FitKind kind) {
    FitResult fit;
    fit.kind = kind;
    fit.failure = "keine Lösung: alle Messwerte liegen bei demselben x";
    return fit;
}

FitResult Solved(FitKind kind, std::vector<double> parameters) {
    FitResult fit;
    fit.kind = kind;
    fit.converged = true;
    fit.parameters = std::move(parameters);
    return fit;
}

// Sums over u = x − mean(x), which keeps the normal equations well conditioned for
// recordings of hours.
FitResult FitLinear(std::span<const double> x, std::span<const double> y) {
    const double mx = Mean(x);
    const double my = Mean(y);
    double suu = 0, suy = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        suu += (x[i] - mx) * (x[i] - mx);
        suy += (x[i] - mx) * (y[i] - my);
    }
    if (suu == 0) return Unsolvable(FitKind::Linear);
    const double m = suy / suu;
    // Moving the centred line y = m·(x − mx) + my back to x gives b = my − m·mx. For x = 1, 2, 3
    // and y = 3, 5, 7: suu = 2 and suy = 4, so m = 2 and b = 5 − 2·2 = 1.
    return Solved(FitKind::Linear, {m, my - m * mx});
}

FitResult FitProportional(std::span<const double> x, std::span<const double> y) {
    double sxx = 0, sxy = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        sxx += x[i] * x[i];
        sxy += x[i] * y[i];
    }
    if (sxx == 0) return Unsolvable(FitKind::Proportional);
    return Solved(FitKind::Proportional, {sxy / sxx});
}

double Determinant(const std::array<std::array<double, 3>, 3>& m) {
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
           m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// y = α·u² + β·u + γ over u = x − mean(x), by Cramer's rule, then back to x.
FitResult FitQuadratic(std::span<const double> x, std::span<const double> y) {
    const double mx = Mean(x);
    std::array<double, 5> su{}; // Σu^k
    std::array<double, 3> sy{}; // Σu^k·y
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double u = x[i] - mx;
        double power = 1;
        for (std::size_t k = 0; k < su.size(); ++k) {
            su[k] += power;
            if (k < sy.size()) sy[k] += power * y[i];
            power *= u;
        }
    }
    // One row per normal equation, weighted by u², u and 1, with the unknowns in the order α, β,
    // γ; rhs has to keep the same row order.
    const std::array<std::array<double, 3>, 3> normal{
        {{su[4], su[3], su[2]}, {su[3], su[2], su[1]}, {su[2], su[1], su[0]}}};
    const std::array<double, 3> rhs{sy[2], sy[1], sy[0]};
    const double det = Determinant(normal);
    // Fewer than three distinct x leave the parabola open.
    if (!(std::abs(det) > 1e-12 * su[4] * su[2] * su[0])) return Unsolvable(FitKind::Quadratic);
    std::array<double, 3> solution{};
    for (std::size_t c = 0; c < 3; ++c) {
        auto replaced = normal;
        for (std::size_t r = 0; r < 3; ++r)
            replaced[r][c] = rhs[r];
        solution[c] = Determinant(replaced) / det;
    }
    const auto [alpha, beta, gamma] = solution;
    // Expanding α·(x − mx)² + β·(x − mx) + γ gives the three coefficients: α = 1, β = γ = 0 and mx
    // = 2 become 1, −4 and 4, which is (x − 2)².
    return Solved(FitKind::Quadratic,
                  {alpha, beta - 2 * alpha * mx, alpha * mx * mx - beta * mx + gamma});
}

std::size_t ParameterCount(FitKind kind) {
    switch (kind) {
    case FitKind::Linear:
        return 2;
    case FitKind::Proportional:
        return 1;
    case FitKind::Quadratic:
        return 3;
    case FitKind::Exponential:
        return 3; // t0 is held at the first x
    case FitKind::Sine:
        return 4;
    }
    return 1;
}

// A polynomial's coefficient (highest power first) whose term stays below the rounding error of
// the data is the sums' round-off: an exact line through the origin shows b = 0, not 1e-16.
void DropRoundOff(std::vector<double>& coefficients, std::span<const double> x,
                  std::span<const double> y) {
    double xMax = 0, yMax = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        xMax = std::max(xMax, std::abs(x[i]));
        yMax = std::max(yMax, std::abs(y[i]));
    }
    const std::size_t n = coefficients.size();
    for (std::size_t k = 0; k < n; ++k) {
        // xMax raised to the term's power bounds what the term can add within the data. In a
        // parabola with xMax = 10 and yMax = 5, a = 1e-15 adds at most 1e-13, below the limit of
        // 5e-12, and becomes 0. If every y is 0 the limit is 0 and nothing changes.
        const double term = std::abs(coefficients[k]) * std::pow(xMax, double(n - 1 - k));
        if (term < 1e-12 * yMax) coefficients[k] = 0;
    }
}

double RSquared(const FitResult& fit, std::span<const double> x, std::span<const double> y) {
    const double my = Mean(y);
    double residual = 0, total = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double e = y[i] - FitValue(fit, x[i]);
        residual += e * e;
        total += (y[i] - my) * (y[i] - my);
    }
    // A constant met exactly is fitted perfectly; R² has no meaning for one met inexactly.
    if (total == 0) return residual == 0 ? 1.0 : std::nan("");
    // This turns negative when the curve is worse than the mean, which a line through the origin
    // can be: x = 1, 2 with y = 10, 9 gives m = 5.6, residual 24.2, total 0.5 and so 1 − 48.4 =
    // −47.4.
    return 1 - residual / total;
}

// A solver's minimum can lie where the model no longer describes the data: a time constant of
// 10^16 s over ten seconds, a period below the sample spacing. Such a fit is no result.
constexpr double kLongestTimeConstant = 100; // spans of the data
constexpr double kLongestPeriod = 10;        // spans of the data
constexpr double kShortestPeriod = 2;        // mean sample spacings

std::string Implausible(FitKind kind, const std::vector<double>& p, std::span<const double> x) {
    if (!std::all_of(p.begin(), p.end(), [](double v) { return std::isfinite(v); }))
        return "ein Parameter ist nicht endlich";
    const auto [low, high] = std::minmax_element(x.begin(), x.end());
    const double span = *high - *low;
    if (kind == FitKind::Exponential) {
        const double tau = p[3];
        if (!(tau > 0)) return "die Zeitkonstante τ ist nicht positiv";
        if (tau > kLongestTimeConstant * span)
            return "die Zeitkonstante τ ist über 100-mal so lang wie der Bereich";
    }
    if (kind == FitKind::Sine) {
        const double period = p[2];
        // FitCurve lets a sine through only with five samples or more, so the divisor is at least
        // 4. Eleven samples over 10 s are 1 s apart and allow periods from 2 s to 100 s.
        const double spacing = span / static_cast<double>(x.size() - 1);
        if (!(period >= kShortestPeriod * spacing))
            return "die Periode T ist kürzer als zwei Abstände der Messwerte";
        if (period > kLongestPeriod * span)
            return "die Periode T ist über 10-mal so lang wie der Bereich";
    }
    return {};
}

} // namespace

const char* FitKindWord(FitKind kind) {
    return kKindTexts[static_cast<std::size_t>(kind)].word;
}

std::string FitKindFormula(FitKind kind, const std::string& xName) {
    std::string formula = kKindTexts[static_cast<std::size_t>(kind)].formula;
    // The variable turns into a small x for every other name, X included, and t₀ becomes x₀; τ is
    // a different character and stays.
    if (xName != "t") std::replace(formula.begin(), formula.end(), 't', 'x');
    return formula;
}

std::string FitKindItem(FitKind kind, const std::string& xName) {
    return std::string(FitKindWord(kind)) + ": " + FitKindFormula(kind, xName);
}

bool FitKindFromWord(const std::string& word, FitKind& kind) {
    for (std::size_t i = 0; i < kKindTexts.size(); ++i) {
        if (word == kKindTexts[i].word) {
            kind = static_cast<FitKind>(i);
            return true;
        }
    }
    return false;
}

FitResult FitCurve(FitKind kind, std::span<const double> x, std::span<const double> y) {
    // The sine needs five samples, one beyond its free parameters; the other kinds accept as many
    // as they have, so two points make a line. No kind needs fewer than one, which keeps the means
    // from dividing by zero.
    const std::size_t needed = ParameterCount(kind) + (kind == FitKind::Sine ? 1 : 0);
    if (x.size() != y.size() || x.size() < needed) {
        FitResult fit;
        fit.kind = kind;
        fit.failure = "zu wenige Messwerte (" + std::to_string(y.size()) + ", nötig sind " +
                      std::to_string(needed) + ")";
        return fit;
    }
    FitResult fit = kind == FitKind::Linear         ? FitLinear(x, y)
                    : kind == FitKind::Proportional ? FitProportional(x, y)
                    : kind == FitKind::Quadratic    ? FitQuadratic(x, y)
                    : kind == FitKind::Exponential  ? FitExponential(x, y)
                                                    : FitSine(x, y);
    // Runs before R² so that R² describes the coefficients that are handed out. The function reads
    // a coefficient's position as its power of x, so it suits only polynomials with all their
    // terms.
    if (fit.converged && (kind == FitKind::Linear || kind == FitKind::Quadratic))
        DropRoundOff(fit.parameters, x, y);
    if (fit.converged) {
        fit.failure = Implausible(kind, fit.parameters, x);
        fit.converged = fit.failure.empty();
    }
    if (fit.converged) fit.rSquared = RSquared(fit, x, y);
    return fit;
}

// Indexes the parameters unchecked, so a result without them, such as one from Unsolvable, must
// not get here.
double FitValue(const FitResult& fit, double x) {
    const std::vector<double>& p = fit.parameters;
    switch (fit.kind) {
    case FitKind::Linear:
        return p[0] * x + p[1];
    case FitKind::Proportional:
        return p[0] * x;
    case FitKind::Quadratic:
        return (p[0] * x + p[1]) * x + p[2];
    case FitKind::Exponential:
        return ExponentialValue(p, x);
    case FitKind::Sine:
        return SineValue(p, x);
    }
    return 0;
}

} // namespace recorders
