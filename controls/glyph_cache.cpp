#include "controls/glyph_cache.h"

#include "controls/canvas_text.h"
#include "controls/strips.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace controls {
namespace {

constexpr int kLargestCachedByQt = 64; // device pixels

} // namespace

void GlyphCache::Draw(QPainter& painter, int x, int y, const QString& text) {
    const QFont font = painter.font();
    const qreal dpr = painter.device()->devicePixelRatioF();
    const QFontMetricsF metrics(font, painter.device());
    if (metrics.height() * dpr <= kLargestCachedByQt) {
        TextOut(painter, x, y, text);
        return;
    }
    const QColor colour = painter.pen().color();
    const QString key = font.key() + QString::number(colour.rgba()) + QString::number(dpr);
    if (key != key_) {
        key_ = key;
        glyphs_.clear();
    }
    // Each character at its advance: the texts are digits and separators, which have no kerning.
    const qreal margin = std::ceil(metrics.height() / 4);
    qreal at = x;
    for (const QChar c : text) {
        const QImage& glyph = Glyph(c, font, colour, dpr);
        const QRect target(static_cast<int>(std::lround(at - margin)), y,
                           static_cast<int>(std::ceil(glyph.width() / dpr)),
                           static_cast<int>(std::ceil(glyph.height() / dpr)));
        InStrips(target, dpr, [&](const QRect& strip) {
            const QRectF source(0, (strip.top() - y) * dpr, glyph.width(), strip.height() * dpr);
            painter.drawImage(QRectF(QPointF(strip.topLeft()), source.size() / dpr), glyph, source);
        });
        at += metrics.horizontalAdvance(c);
    }
}

const QImage& GlyphCache::Glyph(QChar c, const QFont& font, const QColor& colour, qreal dpr) {
    const auto found = glyphs_.constFind(c);
    if (found != glyphs_.constEnd()) return *found;
    const QFontMetricsF metrics(font);
    const qreal margin = std::ceil(metrics.height() / 4);
    const QSizeF size(metrics.horizontalAdvance(c) + 2 * margin, metrics.height());
    QImage image((size * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(QPointF(margin, metrics.ascent()), QString(c));
    p.end();
    return *glyphs_.insert(c, image);
}

} // namespace controls
