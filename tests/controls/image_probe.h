#pragma once

// Small helpers to read rendered controls.
#include <QImage>
#include <QRect>
#include <QScreen>
#include <QWidget>

// The widget painted afresh, whatever the screen shows.
inline QImage Grab(QWidget& w) {
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// What the screen shows of a shown top-level widget: on the offscreen platform its window's
// backing store as the last paint left it, on X the server's pixels. Unlike Grab, it sees a
// paint that was never queued and a region that was left out of one.
inline QImage OnScreen(QWidget& w) {
    return w.screen()->grabWindow(w.winId()).toImage().convertToFormat(QImage::Format_RGB32);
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
