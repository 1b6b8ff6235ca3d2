#pragma once
// The time recorder's channel list: which curves it draws and the combined value y.
#include "samples.h"

#include <array>
#include <string>

namespace recorders {

inline constexpr int kTimeChannelCount = 7;
inline constexpr int kChannelA = 0;
inline constexpr int kChannelB = 1;
inline constexpr int kChannelAB = 2;
inline constexpr int kChannelProduct = 6;

const std::array<const char*, kTimeChannelCount>& TimeChannelTexts();

// Items 1 and 2 draw the B curve, every item but 1 the combined curve.
bool DrawsBCurve(int channel);
bool DrawsCombinedCurve(int channel);

// y in counts from the raw a and b; the product is scaled back by countsPerVolt, so that
// y / countsPerVolt is in V².
double CombinedValue(int channel, std::int32_t a, std::int32_t b, double countsPerVolt);

struct ValueAxis {
    double min;
    double max;
    std::string caption; // "V", or "V²" for the product
};
ValueAxis TimeChannelAxis(int channel, double countsPerVolt);

} // namespace recorders
