#pragma once

#include <QPainter>
#include <QPoint>
#include <initializer_list>

// Marker shapes; member k is bit k of a TMarkerOptions set.
enum TMarkerTypes { mtKreuz, mtRaute, mtKasten, mtDelta, mtPunkt, mtPlus, mtKreis };

// A set of marker shapes, all drawn together at each marker point.
class TMarkerOptions {
public:
    constexpr TMarkerOptions() = default;
    constexpr TMarkerOptions(std::initializer_list<TMarkerTypes> members) {
        for (TMarkerTypes m : members)
            bits_ |= Bit(m);
    }
    constexpr bool Contains(TMarkerTypes m) const { return (bits_ & Bit(m)) != 0; }
    constexpr unsigned Bits() const { return bits_; }
    constexpr bool operator==(const TMarkerOptions&) const = default;

private:
    static constexpr unsigned Bit(TMarkerTypes m) { return 1u << static_cast<unsigned>(m); }
    unsigned bits_ = 0;
};

namespace controls {

// Draws the shapes of `shapes` centred on `at` with half-size `m`, using the painter's pen and
// brush and composition mode; the circle comes first, the others in member order.
void DrawMarkerShapes(QPainter& painter, QPoint at, int m, TMarkerOptions shapes);

} // namespace controls
