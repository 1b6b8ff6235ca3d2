#pragma once
// The exponential and the sine fit: their models, their starting values from the data, and
// the trust-region solver of the GNU Scientific Library that refines them.
#include "curve_fit.h"

namespace recorders {

// C, A, t0, τ with t0 = x[0]; not converged when the solver finds no minimum.
FitResult FitExponential(std::span<const double> x, std::span<const double> y);
// C, A, T, φ.
FitResult FitSine(std::span<const double> x, std::span<const double> y);

double ExponentialValue(const std::vector<double>& p, double x);
double SineValue(const std::vector<double>& p, double x);

} // namespace recorders
