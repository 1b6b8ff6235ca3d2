/*
 * Defines the time recorder's channel choices: their names, which curves they draw, the value
 * plotted and the matching axis. CombinedValue returns counts, while TimeChannelAxis works in
 * volts.
 */
#include "time_channels.h"

namespace recorders {

const std::array<const char*, kTimeChannelCount>& TimeChannelTexts() {
    static constexpr std::array<const char*, kTimeChannelCount> texts{
        "A-Eingang",     "B-Eingang",     "A und B-Eingang", "(A-B)-Eingang",
        "(B-A)-Eingang", "(A+B)-Eingang", "(A*B)-Eingang",
    };
    return texts;
}

bool DrawsBCurve(int channel) {
    return channel == kChannelB || channel == kChannelAB;
}

// For kChannelAB this holds as well as DrawsBCurve; the combined curve is then plain A, from
// CombinedValue's default case.
bool DrawsCombinedCurve(int channel) {
    return channel != kChannelB;
}

double CombinedValue(int channel, std::int32_t a, std::int32_t b, double countsPerVolt) {
    switch (channel) {
    case 3:
        return a - b;
    case 4:
        return b - a;
    case 5:
        return a + b;
    case kChannelProduct:
        // One division keeps the product convertible like other counts: 255 * 255 / 51 is 1275,
        // and 1275 / 51 gives 25 V².
        return static_cast<double>(a) * b / countsPerVolt;
    default:
        return a;
    }
}

ValueAxis TimeChannelAxis(int channel, double countsPerVolt) {
    double full = 255 / countsPerVolt;
    double low = 0;
    std::string caption = "V";
    // At 51 counts per volt, differences span -5 to 5, the sum 0 to 10 and the product 0 to 25.
    if (channel == 3 || channel == 4) low = -full;
    if (channel == 5) full = 2 * full;
    if (channel == kChannelProduct) {
        full = full * full;
        caption = "V²";
    }
    return {low, full, caption};
}

} // namespace recorders
