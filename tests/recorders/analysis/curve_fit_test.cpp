// Each fit on a curve of its own kind, sampled as a recorder does: it must give back the
// parameters the curve was made with, and R² = 1.
#include "recorders/analysis/curve_fit.h"

#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace {

using recorders::FitKind;
using ::testing::ElementsAre;

// x and y run in parallel: the same index in both is one point, and FitCurve takes the two vectors
// side by side.
struct Samples {
    std::vector<double> x, y;
};

// Each x is from + step * i and not a running sum, so rounding does not pile up over hundreds of
// points, and f gets exactly the x that was stored. The stretch covered is (count - 1) * step: 501
// points at 0.02 reach from 0 to 10.
Samples Sampled(double from, double step, int count, const std::function<double(double)>& f) {
    Samples s;
    for (int i = 0; i < count; ++i) {
        s.x.push_back(from + step * i);
        s.y.push_back(f(s.x.back()));
    }
    return s;
}

TEST(CurveFitTest, EachKindGivesBackTheParametersOfItsOwnCurve) {
    const double pi = std::numbers::pi;
    // The expected parameters stand in the order the fit returns them: slope before intercept, C,
    // A, start and τ for the exponential, C, A, T and φ for the sine. In both exponential cases
    // the start equals `from`, the first x: charging begins at 1 and expects 1 as its third value.
    const struct Case {
        const char* name;
        FitKind kind;
        std::function<double(double)> curve;
        double from;
        std::vector<double> parameters;
    } cases[] = {
        {"line", FitKind::Linear, [](double t) { return 0.4 * t - 1.5; }, 0, {0.4, -1.5}},
        {"line of an hour",
         FitKind::Linear,
         [](double t) { return -2e-4 * t + 3; },
         3600,
         {-2e-4, 3}},
        {"proportional", FitKind::Proportional, [](double t) { return 1.25 * t; }, 0, {1.25}},
        {"falling body",
         FitKind::Quadratic,
         [](double t) { return -4.905 * t * t + 2 * t + 1; },
         0,
         {-4.905, 2, 1}},
        {"charging",
         FitKind::Exponential,
         [](double t) { return 5 - 5 * std::exp(-(t - 1) / 0.8); },
         1,
         {5, -5, 1, 0.8}},
        {"cooling",
         FitKind::Exponential,
         [](double t) { return 1 + 3 * std::exp(-t / 30); },
         0,
         {1, 3, 0, 30}},
        {"sine",
         FitKind::Sine,
         [=](double t) { return 2.5 + 1.2 * std::sin(2 * pi * t / 4 + 1); },
         0,
         {2.5, 1.2, 4, 1}},
        {"sine with a phase past π",
         FitKind::Sine,
         [=](double t) { return -1 + 0.5 * std::sin(2 * pi * t / 7.5 - 2.5); },
         0,
         {-1, 0.5, 7.5, -2.5}},
    };
    for (const Case& c : cases) {
        // 501 points cover 10 s whatever the curve: two and a half periods of the 4 s sine, one
        // and a third of the 7.5 s sine, but just a third of the cooling's τ of 30 s.
        const Samples s = Sampled(c.from, 0.02, 501, c.curve);
        const auto fit = recorders::FitCurve(c.kind, s.x, s.y);
        // The parameters are indexed below, so a failed fit or a wrong count ends the test here.
        ASSERT_TRUE(fit.converged) << c.name << ": " << fit.failure;
        ASSERT_EQ(fit.parameters.size(), c.parameters.size()) << c.name;
        // The bound is absolute near zero and relative for large values: a start of 0 may be off
        // by 1e-6, a τ of 30 by 3.1e-5. A purely relative bound would demand an exact 0.
        for (std::size_t k = 0; k < c.parameters.size(); ++k)
            EXPECT_NEAR(fit.parameters[k], c.parameters[k], 1e-6 * (1 + std::abs(c.parameters[k])))
                << c.name << ", parameter " << k;
        EXPECT_NEAR(fit.rSquared, 1.0, 1e-12) << c.name;
        // FitValue must read the parameters with the meaning the fit gave them; this x lies inside
        // the sampled 10 s.
        EXPECT_NEAR(recorders::FitValue(fit, c.from + 3.3), c.curve(c.from + 3.3), 1e-6) << c.name;
    }
}

TEST(CurveFitTest, AStraightLineFitsExactly) {
    const Samples s = Sampled(0, 0.02, 1501, [](double t) { return 0.5 * t + 1; });
    const auto fit = recorders::FitCurve(FitKind::Linear, s.x, s.y);
    EXPECT_DOUBLE_EQ(fit.rSquared, 1.0);
    EXPECT_THAT(recorders::FitParameterLines(fit, "s", "V"),
                ElementsAre("m = 0,5 V/s", "b = 1 V", "R² = 1"));
}

// What a pupil's noisy line gives: R² below 1, the slope close.
TEST(CurveFitTest, ScatterLowersTheCoefficientOfDetermination) {
    // The offsets added below alternate, -0.3 at even and +0.3 at odd indices, so the result is
    // the same on every run. Their variance of 0.09 against about 33.3 for the line itself gives
    // R² ≈ 0.9973, between the two bounds, and they tilt the slope by about 0.002.
    Samples s = Sampled(0, 0.1, 100, [](double t) { return 2 * t; });
    for (std::size_t i = 0; i < s.y.size(); ++i)
        s.y[i] += (i % 2 ? 0.3 : -0.3);
    const auto fit = recorders::FitCurve(FitKind::Linear, s.x, s.y);
    EXPECT_NEAR(fit.parameters[0], 2, 0.01);
    EXPECT_LT(fit.rSquared, 0.999);
    EXPECT_GT(fit.rSquared, 0.99);
}

TEST(CurveFitTest, AFitWithoutASolutionSaysWhy) {
    // Four points equal the sine's four parameters and are still one too few. Five are enough to
    // try, but y over y is a straight line with no period to find.
    const std::vector<double> one{1.0}, same{2, 2, 2, 2, 2}, y{1, 2, 3, 4, 5}, four{1, 2, 3, 4};
    // The proportional case needs x = 0 twice: there m·x is 0 for every m, while a shared x of 2
    // would still determine a slope.
    const struct {
        FitKind kind;
        std::vector<double> x, y;
        const char* failure;
    } cases[] = {
        {FitKind::Linear, one, one, "zu wenige Messwerte (1, nötig sind 2)"},
        {FitKind::Sine, four, four, "zu wenige Messwerte (4, nötig sind 5)"},
        {FitKind::Sine, y, y, "die Anpassung sinus konvergiert nicht"},
        {FitKind::Linear, same, y, "keine Lösung: alle Messwerte liegen bei demselben x"},
        {FitKind::Quadratic, same, y, "keine Lösung: alle Messwerte liegen bei demselben x"},
        {FitKind::Proportional,
         {0, 0},
         {1, 2},
         "keine Lösung: alle Messwerte liegen bei demselben x"},
    };
    for (const auto& c : cases) {
        const auto fit = recorders::FitCurve(c.kind, c.x, c.y);
        EXPECT_FALSE(fit.converged) << recorders::FitKindWord(c.kind);
        EXPECT_EQ(fit.failure, c.failure) << recorders::FitKindWord(c.kind);
    }
}

// A minimum of the solver that does not describe the data is no result: a time constant far
// beyond the recording, a period below the sample spacing.
TEST(CurveFitTest, AFitWhoseParametersDoNotDescribeTheDataFails) {
    const double pi = std::numbers::pi;
    const Samples sine =
        Sampled(0, 0.02, 501, [=](double t) { return 2.5 + 2 * std::sin(2 * pi * t / 10); });
    const Samples line = Sampled(0, 0.02, 200, [](double t) { return 2 * t; });
    // Growing ever faster: no charge and no cooling settles like that.
    const Samples growth = Sampled(0, 0.02, 501, [](double t) { return std::exp(t / 2); });
    // An XY recording: the points in the order the pen went, back and forth.
    Samples scattered;
    // 37 and 200 share no factor, so x takes each multiple of 0.025 from 0 to 4.975 once, out of
    // order: 0, 0.925, 1.85. With 37 odd and 200 even the x index keeps the parity of i, so sorted
    // by x the ±0.05 alternates from point to point.
    for (int i = 0; i < 200; ++i) {
        scattered.x.push_back((i * 37 % 200) * 0.025);
        scattered.y.push_back(2 * scattered.x.back() + (i % 2 ? 0.05 : -0.05));
    }
    // The growth is itself an exponential, with A = 1 and τ = -2, so the formula matches and the
    // sign of τ rules it out. The limit of 100 ranges means a τ of 1000 s for the 10 s sine and
    // 398 s for the 3.98 s line.
    const struct {
        const char* name;
        FitKind kind;
        const Samples& data;
        const char* failure;
    } cases[] = {
        {"exponential on a growth", FitKind::Exponential, growth,
         "die Zeitkonstante τ ist nicht positiv"},
        {"exponential on a sine", FitKind::Exponential, sine,
         "die Zeitkonstante τ ist über 100-mal so lang wie der Bereich"},
        {"exponential on a line", FitKind::Exponential, line,
         "die Zeitkonstante τ ist über 100-mal so lang wie der Bereich"},
        {"sine on a scattered line", FitKind::Sine, scattered,
         "die Periode T ist kürzer als zwei Abstände der Messwerte"},
    };
    for (const auto& c : cases) {
        const auto fit = recorders::FitCurve(c.kind, c.data.x, c.data.y);
        EXPECT_FALSE(fit.converged) << c.name;
        EXPECT_EQ(fit.failure, c.failure) << c.name;
    }
}

TEST(CurveFitTest, UnitsFollowThoseOfTheAxes) {
    // A slope has the y unit over the x unit: equal units cancel, V over V² leaves 1/V, and an
    // empty y unit leaves 1/s. The phase is in rad whatever the axes are.
    const struct {
        FitKind kind;
        std::vector<double> parameters;
        const char* xUnit;
        const char* yUnit;
        std::vector<std::string> lines;
    } cases[] = {
        {FitKind::Quadratic,
         {-0.25, 1.5, 2},
         "s",
         "V",
         {"a = -0,25 V/s²", "b = 1,5 V/s", "c = 2 V", "R² = 0,99"}},
        {FitKind::Proportional, {2}, "V", "V", {"m = 2", "R² = 0,99"}},
        {FitKind::Quadratic,
         {1e-6, 2, 3},
         "V",
         "V",
         {"a = 1e-06 1/V", "b = 2", "c = 3 V", "R² = 0,99"}},
        {FitKind::Linear, {3.5, 1}, "s", "", {"m = 3,5 1/s", "b = 1", "R² = 0,99"}},
        {FitKind::Exponential,
         {5, -5, 0, 1.00123456},
         "s",
         "V",
         {"C = 5 V", "A = -5 V", "t₀ = 0 s", "τ = 1,0012 s", "R² = 0,99"}},
        {FitKind::Sine,
         {2.5, 1.27, 10, -3.1},
         "s",
         "V",
         {"C = 2,5 V", "A = 1,27 V", "T = 10 s", "φ = -3,1 rad", "R² = 0,99"}},
    };
    for (const auto& c : cases) {
        // The result is filled by hand, without a fit, so that the text depends on nothing but
        // these fields. Values keep five significant digits: 1.00123456 becomes 1,0012.
        recorders::FitResult fit;
        fit.kind = c.kind;
        fit.converged = true;
        fit.parameters = c.parameters;
        fit.rSquared = 0.99;
        EXPECT_EQ(recorders::FitParameterLines(fit, c.xUnit, c.yUnit), c.lines);
    }
}

TEST(CurveFitTest, KindsAreNamedByTheCommandLineWords) {
    // The loop relies on the kinds being numbered from 0 without gaps.
    for (int i = 0; i < recorders::kFitKindCount; ++i) {
        const auto kind = static_cast<FitKind>(i);
        FitKind found{};
        EXPECT_TRUE(recorders::FitKindFromWord(recorders::FitKindWord(kind), found));
        EXPECT_EQ(found, kind);
    }
    // The words are matched with their case, and an English name is no substitute for the German
    // word.
    FitKind found{};
    EXPECT_FALSE(recorders::FitKindFromWord("Linear", found));
    EXPECT_FALSE(recorders::FitKindFromWord("quadratic", found));
}

} // namespace
