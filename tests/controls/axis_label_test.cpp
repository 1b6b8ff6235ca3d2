/*
 * Checks that axis numbers become text with a decimal point, fixed decimals and left padding
 * whatever the locale, and that the number of decimals follows from the axis minimum and, on a
 * linear axis, its step. Most tests are tables of inputs and expected results; the locale test
 * changes global state and has to reset it.
 */
#include "controls/axis_label.h"

#include <QLocale>
#include <clocale>
#include <gtest/gtest.h>

using controls::FormatAxisLabel;
using controls::LinearAxisDecimals;
using controls::LogAxisDecimals;

namespace {

struct LabelCase {
    double v;
    int decimals;
    int width;
    std::string text;
};

TEST(AxisLabel, FixedPointWithPointAndLeftPadding) {
    const LabelCase cases[] = {
        {0.5, 1, 4, " 0.5"},
        {2, 0, 3, "  2"},
        {10, 0, 3, " 10"},
        {100, 0, 3, "100"},
        {1234.5, 1, 3, "1234.5"}, // never cut to the width
        {-2.5, 1, 4, "-2.5"},
        {-5, 0, 4, "  -5"},
        {0.30000000000000004, 1, 4, " 0.3"},
        {-1e-17, 1, 4, " 0.0"},                     // a running sum just below zero
        {3.14159, 25, 0, "3.14158999999999988262"}, // at most 20 decimals
        {1e22, 0, 3, "1" + std::string(22, '0')},
        {1.25, 1, 4, " 1.3"}, // halves away from zero, not to even
        {1.75, 1, 4, " 1.8"},
        {2.5, 0, 3, "  3"},
        {-0.5, 0, 4, "  -1"},
        {0.25, 1, 4, " 0.3"},
    };
    for (const LabelCase& c : cases)
        EXPECT_EQ(FormatAxisLabel(c.v, c.decimals, c.width), c.text) << c.v << " d=" << c.decimals;
}

TEST(AxisLabel, IgnoresTheLocale) {
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // setlocale returns null where the German locale is not installed; the check then covers Qt's
    // default locale only, and the message tells which case ran.
    const bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    EXPECT_EQ(FormatAxisLabel(0.5, 1, 4), " 0.5") << "C library locale German: " << german;
    std::setlocale(LC_ALL, "");
    // Set last, because the call for LC_ALL covers this category too and would overwrite it.
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(previous);
}

struct DecimalsCase {
    double min;
    double step;
    int decimals;
};

TEST(AxisLabel, LinearDecimalsFromMinimumAndStep) {
    // For minimum -5 and step 0.5, log10 of 5 is 0.70, which rounds to 1, and adding 1 gives 2.
    // The whole steps 1 and 10 need no decimals.
    const DecimalsCase cases[] = {
        {0, 1, 0},
        {0, 0.5, 1},
        {1, 0.5, 1},
        {-5, 0.5, 2},
        {100, 10, 0},
        {100, 0.5, 3},
        {0.5, 0.05, 1}, // round(log10 |min|) + 1
        // Minimum near zero: as many decimals as the minimum and the step need.
        {0.01, 0.001, 3},
        {0.02, 0.01, 2},
        {-0.004, 0.002, 3},
    };
    for (const DecimalsCase& c : cases)
        EXPECT_EQ(LinearAxisDecimals(c.min, c.step), c.decimals) << c.min << " step " << c.step;
}

TEST(AxisLabel, LogDecimalsForMinimaBelowOne) {
    EXPECT_EQ(LogAxisDecimals(1), 0);
    EXPECT_EQ(LogAxisDecimals(100), 0);
    EXPECT_EQ(LogAxisDecimals(0.1), 1);
    EXPECT_EQ(LogAxisDecimals(0.01), 2);
    // -log10(0.05) is about 1.3, which gives 1 decimal, not 2.
    EXPECT_EQ(LogAxisDecimals(0.05), 1);
}

} // namespace
