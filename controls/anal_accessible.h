#pragma once
// The needle meter as a screen reader meets it: a level indicator whose value is the raw
// reading and whose name says the reading in words ("A-Eingang: 2,53 Volt, 129").

namespace controls {

// Registers the meter's accessible face with Qt; the first meter built calls it.
void InstallAnalAccessible();

} // namespace controls
