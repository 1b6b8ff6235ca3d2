#include "nonlinear_fit.h"

#include <gsl/gsl_errno.h>
#include <gsl/gsl_multifit_nlinear.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <numeric>

namespace recorders {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr std::size_t kMaxIterations = 500;
// Steps and gradient this small end the search; recordings of a few hundred samples get there
// in a few dozen iterations.
constexpr double kTolerance = 1e-12;

// A model as the solver sees it: the value and the partial derivatives at u = x − origin
// for the free parameters p.
struct Model {
    std::function<double(const double* p, double x)> value;
    std::function<void(const double* p, double x, double* gradient)> gradient;
};

struct Problem {
    std::span<const double> x;
    std::span<const double> y;
    const Model& model;
    double origin;
};

int Residuals(const gsl_vector* p, void* data, gsl_vector* f) {
    const auto& problem = *static_cast<const Problem*>(data);
    for (std::size_t i = 0; i < problem.x.size(); ++i)
        gsl_vector_set(f, i,
                       problem.model.value(p->data, problem.x[i] - problem.origin) - problem.y[i]);
    return GSL_SUCCESS;
}

int Jacobian(const gsl_vector* p, void* data, gsl_matrix* jacobian) {
    const auto& problem = *static_cast<const Problem*>(data);
    std::vector<double> gradient(p->size);
    for (std::size_t i = 0; i < problem.x.size(); ++i) {
        problem.model.gradient(p->data, problem.x[i] - problem.origin, gradient.data());
        for (std::size_t k = 0; k < p->size; ++k)
            gsl_matrix_set(jacobian, i, k, gradient[k]);
    }
    return GSL_SUCCESS;
}

struct WorkspaceFree {
    void operator()(gsl_multifit_nlinear_workspace* w) const { gsl_multifit_nlinear_free(w); }
};

// Refines start in place; false when the solver stops without a minimum.
bool Refine(const Model& model, double origin, std::span<const double> x, std::span<const double> y,
            std::vector<double>& start) {
    // The library's default handler aborts the process; its status codes suffice here.
    gsl_set_error_handler_off();
    Problem problem{x, y, model, origin};
    gsl_multifit_nlinear_fdf fdf{};
    fdf.f = Residuals;
    fdf.df = Jacobian;
    fdf.n = x.size();
    fdf.p = start.size();
    fdf.params = &problem;
    gsl_multifit_nlinear_parameters parameters = gsl_multifit_nlinear_default_parameters();
    std::unique_ptr<gsl_multifit_nlinear_workspace, WorkspaceFree> workspace(
        gsl_multifit_nlinear_alloc(gsl_multifit_nlinear_trust, &parameters, fdf.n, fdf.p));
    if (!workspace) return false;
    gsl_vector_view initial = gsl_vector_view_array(start.data(), start.size());
    if (gsl_multifit_nlinear_init(&initial.vector, &fdf, workspace.get()) != GSL_SUCCESS)
        return false;
    int info = 0;
    const int status = gsl_multifit_nlinear_driver(kMaxIterations, kTolerance, kTolerance, 0.0,
                                                   nullptr, nullptr, &info, workspace.get());
    const gsl_vector* found = gsl_multifit_nlinear_position(workspace.get());
    for (std::size_t k = 0; k < start.size(); ++k)
        start[k] = gsl_vector_get(found, k);
    return status == GSL_SUCCESS &&
           std::all_of(start.begin(), start.end(), [](double v) { return std::isfinite(v); });
}

FitResult NotConverged(FitKind kind) {
    FitResult fit;
    fit.kind = kind;
    fit.failure = std::string("die Anpassung ") + FitKindWord(kind) + " konvergiert nicht";
    return fit;
}

double MeanOf(std::span<const double> v) {
    return std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
}

// The means of x and y over k samples from first.
std::pair<double, double> WindowMean(std::span<const double> x, std::span<const double> y,
                                     std::size_t first, std::size_t k) {
    return {MeanOf(x.subspan(first, k)), MeanOf(y.subspan(first, k))};
}

// C, A (at t0 = x[0]) and τ from three points at equal distances, each a mean over a
// twentieth of the samples: (y3 − y2)/(y2 − y1) = e^(−d/τ). That holds whether or not the
// curve has settled in the range. Where the three do not make an exponential, C is taken
// from the end and τ from where the curve has come 63 % of the way.
std::vector<double> ExponentialStart(std::span<const double> x, std::span<const double> y) {
    const std::size_t n = x.size();
    const std::size_t k = std::max<std::size_t>(1, n / 20);
    const auto [t1, y1] = WindowMean(x, y, 0, k);
    const auto [t3, y3] = WindowMean(x, y, n - k, k);
    const double middle = (t1 + t3) / 2;
    const auto nearest = std::lower_bound(x.begin(), x.end(), middle) - x.begin();
    const std::size_t m = std::min(n - k, static_cast<std::size_t>(std::max<std::ptrdiff_t>(
                                              0, nearest - static_cast<std::ptrdiff_t>(k / 2))));
    const auto [t2, y2] = WindowMean(x, y, m, k);
    const double t0 = x[0];
    const double ratio = (y3 - y2) / (y2 - y1);
    const double d = (t3 - t1) / 2;
    double c = 0, tau = 0;
    if (std::isfinite(ratio) && ratio > 0 && ratio != 1 && d > 0 && std::abs(t2 - middle) < d) {
        tau = -d / std::log(ratio);
        c = (y1 * y3 - y2 * y2) / (y1 + y3 - 2 * y2);
    } else {
        c = y3;
        const double reach = 0.3679 * std::abs(y1 - c);
        tau = d;
        for (std::size_t i = 0; i < n; ++i) {
            if (std::abs(y[i] - c) <= reach && x[i] > t0) {
                tau = x[i] - t0;
                break;
            }
        }
    }
    const double a = (y1 - c) * std::exp((t1 - t0) / tau);
    return {c, a, tau};
}

// The times where y crosses level upwards (up) or downwards, interpolated between samples;
// a crossing counts once y has gone a band beyond the level, so noise near it makes none.
void Crossings(std::span<const double> x, std::span<const double> y, double level, double band,
               std::vector<double>& up, std::vector<double>& down) {
    int side = 0; // −1 below the band, +1 above it
    std::size_t lastBelow = 0, lastAbove = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const int now = y[i] > level + band ? 1 : y[i] < level - band ? -1 : 0;
        if (now != 0 && side != 0 && now != side) {
            const std::size_t from = now > 0 ? lastBelow : lastAbove;
            const double y0 = y[from], y1 = y[from + 1];
            const double at = x[from] + (x[from + 1] - x[from]) * (level - y0) / (y1 - y0);
            (now > 0 ? up : down).push_back(at);
        }
        if (now != 0) side = now;
        if (y[i] <= level) lastBelow = i;
        if (y[i] >= level) lastAbove = i;
    }
}

double PeriodEstimate(std::span<const double> x, std::span<const double> y, double level,
                      double band) {
    std::vector<double> up, down;
    Crossings(x, y, level, band, up, down);
    const auto span = [](const std::vector<double>& t) {
        return (t.back() - t.front()) / static_cast<double>(t.size() - 1);
    };
    if (up.size() >= 2 && down.size() >= 2) return (span(up) + span(down)) / 2;
    if (up.size() >= 2) return span(up);
    if (down.size() >= 2) return span(down);
    // Less than a period in the range: one crossing each way is half of one.
    if (!up.empty() && !down.empty()) return 2 * std::abs(up.front() - down.front());
    return 2 * (x.back() - x.front());
}

// C, A, T, φ: the period from the crossings of the mean, then C, A and φ at that period by
// linear least squares (y = C + s·sin ωx + c·cos ωx), which the solver only refines.
std::vector<double> SineStart(std::span<const double> x, std::span<const double> y) {
    const auto [low, high] = std::minmax_element(y.begin(), y.end());
    const double mean = MeanOf(y);
    const double period = PeriodEstimate(x, y, mean, (*high - *low) / 8);
    const double omega = kTwoPi / period;
    // Normal equations of [1, sin, cos].
    double m[3][4] = {};
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double row[3] = {1, std::sin(omega * x[i]), std::cos(omega * x[i])};
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c)
                m[r][c] += row[r] * row[c];
            m[r][3] += row[r] * y[i];
        }
    }
    for (int p = 0; p < 3; ++p) { // Gauss-Jordan; the matrix is positive definite
        if (m[p][p] == 0) return {mean, (*high - *low) / 2, period, 0};
        for (int r = 0; r < 3; ++r) {
            if (r == p) continue;
            const double f = m[r][p] / m[p][p];
            for (int c = p; c < 4; ++c)
                m[r][c] -= f * m[p][c];
        }
    }
    const double c = m[0][3] / m[0][0], s = m[1][3] / m[1][1], k = m[2][3] / m[2][2];
    return {c, std::hypot(s, k), period, std::atan2(k, s)};
}

const Model& ExponentialModel() {
    static const Model model{
        [](const double* p, double u) { return p[0] + p[1] * std::exp(-u / p[2]); },
        [](const double* p, double u, double* g) {
            const double e = std::exp(-u / p[2]);
            g[0] = 1;
            g[1] = e;
            g[2] = p[1] * e * u / (p[2] * p[2]);
        }};
    return model;
}

const Model& SineModel() {
    static const Model model{
        [](const double* p, double x) { return p[0] + p[1] * std::sin(kTwoPi * x / p[2] + p[3]); },
        [](const double* p, double x, double* g) {
            const double phase = kTwoPi * x / p[2] + p[3];
            g[0] = 1;
            g[1] = std::sin(phase);
            g[2] = -p[1] * std::cos(phase) * kTwoPi * x / (p[2] * p[2]);
            g[3] = p[1] * std::cos(phase);
        }};
    return model;
}

} // namespace

double ExponentialValue(const std::vector<double>& p, double x) {
    return p[0] + p[1] * std::exp(-(x - p[2]) / p[3]);
}

double SineValue(const std::vector<double>& p, double x) {
    return p[0] + p[1] * std::sin(kTwoPi * x / p[2] + p[3]);
}

FitResult FitExponential(std::span<const double> x, std::span<const double> y) {
    std::vector<double> p = ExponentialStart(x, y);
    if (!std::all_of(p.begin(), p.end(), [](double v) { return std::isfinite(v); }) ||
        !Refine(ExponentialModel(), x[0], x, y, p) || p[2] == 0)
        return NotConverged(FitKind::Exponential);
    FitResult fit;
    fit.kind = FitKind::Exponential;
    fit.converged = true;
    fit.parameters = {p[0], p[1], x[0], p[2]};
    return fit;
}

FitResult FitSine(std::span<const double> x, std::span<const double> y) {
    std::vector<double> p = SineStart(x, y);
    if (!std::all_of(p.begin(), p.end(), [](double v) { return std::isfinite(v); }) ||
        !Refine(SineModel(), 0, x, y, p) || !(p[2] != 0))
        return NotConverged(FitKind::Sine);
    // The same curve with a positive amplitude and period, the phase in (−π, π].
    if (p[2] < 0) {
        p[2] = -p[2];
        p[3] = -p[3];
        p[1] = -p[1];
    }
    if (p[1] < 0) {
        p[1] = -p[1];
        p[3] += std::numbers::pi;
    }
    p[3] = std::remainder(p[3], kTwoPi);
    if (p[3] <= -std::numbers::pi) p[3] += kTwoPi;
    FitResult fit;
    fit.kind = FitKind::Sine;
    fit.converged = true;
    fit.parameters = p;
    return fit;
}

} // namespace recorders
