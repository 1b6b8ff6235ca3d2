#include "controls/canvas_text.h"
#include "controls/glyph_cache.h"

#include <QPainter>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The box of the dark pixels of an image.
QRect Ink(const QImage& image) {
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) ink |= QRect(x, y, 1, 1);
    return ink;
}

QImage Drawn(int pixels, qreal dpr, const std::function<void(QPainter&)>& draw) {
    QImage image(QSize(400, 200) * dpr, QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::white);
    QPainter p(&image);
    QFont font;
    font.setPixelSize(pixels);
    p.setFont(font);
    p.setPen(Qt::black);
    draw(p);
    return image;
}

// From the cache or not, a number comes out where and as large as drawText puts it.
TEST(GlyphCache, LargeNumbersLandWhereDrawTextPutsThem) {
    const struct {
        int pixels;
        qreal dpr;
    } cases[] = {{11, 1.0}, {40, 2.0}, {90, 1.0}, {90, 2.0}};
    for (const auto& c : cases) {
        controls::GlyphCache cache;
        const QImage cached = Drawn(c.pixels, c.dpr, [&](QPainter& p) {
            cache.Draw(p, 20, 30, "2,53");
            cache.Draw(p, 20, 30, "2,53"); // the second time from the cache
        });
        const QImage direct =
            Drawn(c.pixels, c.dpr, [](QPainter& p) { controls::TextOut(p, 20, 30, "2,53"); });
        const QRect a = Ink(cached);
        const QRect b = Ink(direct);
        ASSERT_FALSE(b.isEmpty());
        const int slack = static_cast<int>(2 * c.dpr);
        EXPECT_NEAR(a.left(), b.left(), slack) << c.pixels << " px at " << c.dpr;
        EXPECT_NEAR(a.right(), b.right(), slack + 2) << c.pixels << " px at " << c.dpr;
        EXPECT_NEAR(a.top(), b.top(), slack) << c.pixels << " px at " << c.dpr;
        EXPECT_NEAR(a.bottom(), b.bottom(), slack) << c.pixels << " px at " << c.dpr;
    }
}

// One cache serves a meter through changes of colour, size and scale: each draw looks as a
// fresh cache would draw it.
TEST(GlyphCache, ANewColourSizeOrScaleIsDrawnAnew) {
    controls::GlyphCache shared;
    const struct {
        int pixels;
        qreal dpr;
        QColor colour;
    } steps[] = {
        {90, 1.0, Qt::black}, {90, 1.0, Qt::red}, {120, 1.0, Qt::red}, {120, 2.0, Qt::red}};
    for (const auto& step : steps) {
        const auto draw = [&](controls::GlyphCache& cache) {
            return Drawn(step.pixels, step.dpr, [&](QPainter& p) {
                p.setPen(step.colour);
                cache.Draw(p, 20, 30, "4,98");
            });
        };
        controls::GlyphCache fresh;
        EXPECT_EQ(draw(shared), draw(fresh)) << step.pixels << " px at " << step.dpr;
    }
}

} // namespace
