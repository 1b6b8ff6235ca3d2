#pragma once

// Small helpers to read rendered controls.
#include <QImage>
#include <QRect>
#include <QWidget>

inline QImage Grab(QWidget& w) {
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

inline QColor At(const QImage& image, int x, int y) {
    return image.pixelColor(x, y);
}

// True when any pixel of `area` differs from `background`.
inline bool HasInk(const QImage& image, const QRect& area, const QColor& background) {
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (image.pixelColor(x, y) != background) return true;
    return false;
}

// True when some pixel of `area` has exactly `color`.
inline bool HasColor(const QImage& image, const QRect& area, const QColor& color) {
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (image.pixelColor(x, y) == color) return true;
    return false;
}
