#pragma once
// trovela --analyse, and the fit that --record --fit adds: one curve fitted to a recorder's
// export, printed as "name = value unit" lines.
#include "recorders/analysis/curve_fit.h"
#include "recorders/analysis/measurement_table.h"

#include <cstdio>
#include <limits>

namespace cli {

struct FitRequest {
    recorders::FitKind kind = recorders::FitKind::Linear;
    int column = 1; // the file's column for y; column 0 is x
    double from = -std::numeric_limits<double>::infinity();
    double to = std::numeric_limits<double>::infinity();
};

// "--fit: unbekannte Anpassung …" on stderr when word names no kind.
bool ChooseFitKind(const std::string& word, recorders::FitKind& kind);

// Fits and prints the parameters and R² to out: 0, or 1 with the reason on stderr when the fit
// finds no solution, or 2 when the column is not in the table.
int FitAndPrint(const recorders::MeasurementTable& table, const FitRequest& request,
                std::FILE* out);

} // namespace cli
