/*
 * Draws a text character by character from images rendered on first use, or hands it to TextOut
 * when the font is small enough. Draw compares the painter's font, colour and device with the
 * stored ones and drops all images on a difference. Find then renders from those stored values, so
 * it must run after that check.
 */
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
    // Twenty times a second for each number on a projector: what the glyphs were drawn with is
    // compared, not built into a key.
    const QFont font = painter.font();
    const qreal dpr = painter.device()->devicePixelRatioF();
    const QRgb colour = painter.pen().color().rgba();
    const int dpi = painter.device()->logicalDpiY();
    if (!metrics_ || dpr != dpr_ || dpi != dpi_ || colour != colour_ || font != font_) {
        font_ = font;
        dpr_ = dpr;
        dpi_ = dpi;
        colour_ = colour;
        metrics_.emplace(font, painter.device());
        glyphs_.clear();
    }
    // A height of 40 at ratio 2 makes 80 device pixels and takes the cached path; at ratio 1 it
    // goes to TextOut.
    if (metrics_->height() * dpr <= kLargestCachedByQt) {
        TextOut(painter, x, y, text);
        return;
    }
    // Each character at its advance: the texts are digits and separators, which have no kerning.
    const qreal margin = std::ceil(metrics_->height() / 4);
    qreal at = x;
    for (const QChar c : text) {
        const Glyph& glyph = Find(c);
        const QImage& image = glyph.image;
        // The image begins one margin left of the pen position, so the margin here must equal the
        // one in Find.
        const QRect target(static_cast<int>(std::lround(at - margin)), y,
                           static_cast<int>(std::ceil(image.width() / dpr)),
                           static_cast<int>(std::ceil(image.height() / dpr)));
        InStrips(target, dpr, [&](const QRect& strip) {
            // Source rows are device pixels: at ratio 2, the strip starting 32 rows below y reads
            // from image row 64.
            const QRectF source(0, (strip.top() - y) * dpr, image.width(), strip.height() * dpr);
            painter.drawImage(QRectF(QPointF(strip.topLeft()), source.size() / dpr), image, source);
        });
        at += glyph.advance;
    }
}

const GlyphCache::Glyph& GlyphCache::Find(QChar c) {
    const auto found = glyphs_.constFind(c);
    if (found != glyphs_.constEnd()) return *found;
    const QFontMetricsF metrics(font_);
    const qreal margin = std::ceil(metrics.height() / 4);
    // The margin on both sides leaves room for strokes that reach beyond the advance.
    const QSizeF size(metrics.horizontalAdvance(c) + 2 * margin, metrics.height());
    QImage image((size * dpr_).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr_);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setFont(font_);
    p.setPen(QColor::fromRgba(colour_));
    p.drawText(QPointF(margin, metrics.ascent()), QString(c));
    p.end();
    return *glyphs_.insert(c, Glyph{image, metrics_->horizontalAdvance(c)});
}

} // namespace controls
