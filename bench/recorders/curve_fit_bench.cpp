// The cost of one fit of a full time recording (1,501 samples, as " 30 Sekunden" and the
// longer durations hold), per kind, on a curve of that kind with the export's rounding.
#include "recorders/analysis/curve_fit.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr int kSamples = 1501;

struct Recording {
    std::vector<double> t, y;
};

// Rounded to the export's two decimals, so the solver meets the steps of real data.
Recording Curve(recorders::FitKind kind) {
    Recording r;
    for (int i = 0; i < kSamples; ++i) {
        const double t = i * 0.02;
        double y = 0;
        switch (kind) {
        case recorders::FitKind::Exponential:
            y = 5 - 5 * std::exp(-t / 8);
            break;
        case recorders::FitKind::Sine:
            y = 2.49 + 2.49 * std::cos(2 * std::numbers::pi * t / 10);
            break;
        default:
            y = 0.1 * t + 0.5 - 0.001 * t * t;
        }
        r.t.push_back(t);
        r.y.push_back(std::round(y * 100) / 100);
    }
    return r;
}

void BM_Fit(benchmark::State& state) {
    const auto kind = static_cast<recorders::FitKind>(state.range(0));
    const Recording r = Curve(kind);
    for (auto _ : state) {
        const auto fit = recorders::FitCurve(kind, r.t, r.y);
        if (!fit.converged) state.SkipWithError(fit.failure.c_str());
        benchmark::DoNotOptimize(fit.rSquared);
    }
    state.SetLabel(recorders::FitKindWord(kind));
}
BENCHMARK(BM_Fit)->DenseRange(0, recorders::kFitKindCount - 1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
