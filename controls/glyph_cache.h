#pragma once
// Short texts in a large font, drawn from cached images of their characters. Qt caches glyphs
// only up to 64 device pixels; larger ones it renders from their outlines at every paint, and a
// meter on a projector repaints its numbers twenty times a second.
#include <QChar>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QString>

class QPainter;

namespace controls {

class GlyphCache {
public:
    // Draws text with its top-left corner at (x, y) in the painter's font and pen colour:
    // from the cache where the font is larger than Qt caches, as drawText otherwise.
    void Draw(QPainter& painter, int x, int y, const QString& text);

private:
    const QImage& Glyph(QChar c, const QFont& font, const QColor& colour, qreal dpr);

    QString key_; // font, colour and scale the cached images were drawn with
    QHash<QChar, QImage> glyphs_;
};

} // namespace controls
