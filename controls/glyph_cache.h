#pragma once
// Short texts in a large font, drawn from cached images of their characters. Qt caches glyphs
// only up to 64 device pixels; larger ones it renders from their outlines at every paint, and a
// meter on a projector repaints its numbers twenty times a second.
#include <QChar>
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QString>
#include <optional>

class QPainter;

namespace controls {

class GlyphCache {
public:
    // Draws text with its top-left corner at (x, y) in the painter's font and pen colour:
    // from the cache where the font is larger than Qt caches, as drawText otherwise.
    void Draw(QPainter& painter, int x, int y, const QString& text);

private:
    struct Glyph {
        QImage image;
        qreal advance = 0;
    };
    const Glyph& Find(QChar c);

    // What the cached glyphs were drawn with, and the font's measures on the painter's device.
    QFont font_;
    QRgb colour_ = 0;
    qreal dpr_ = 0;
    int dpi_ = 0;
    std::optional<QFontMetricsF> metrics_;
    QHash<QChar, Glyph> glyphs_;
};

} // namespace controls
