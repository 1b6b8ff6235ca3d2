/*
 * Checks which pixels DrawMarker changes in the diagram's image. The shape cases take a copy of
 * the image before the marker is drawn and compare the later image with it, both at chosen offsets
 * and everywhere outside the marker's box. The XOR cases rest on drawing the same marker twice at
 * one point, where the second call must undo the first. The last test repeats that pair of calls
 * on a shown widget and reads the screen instead of the image.
 */
#include "controls/diagramm.h"
#include "diagram_fixture.h"
#include "image_probe.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// The data point (50, 50) lies at pixel (160, 90); half-size 5.
constexpr QPoint kCentre(160, 90);
constexpr int kSize = 5;

// Offsets count device-independent of the plot's ranges, in pixels with y growing downwards: {0,
// -5} is pixel (160, 85), above the centre.
struct ShapeCase {
    const char* name;
    TMarkerOptions shapes;
    std::vector<QPoint> drawn;     // offsets from the centre in ColorPoint
    std::vector<QPoint> untouched; // offsets that keep the background
};

class MarkerShapes : public testing::TestWithParam<ShapeCase>, public DiagramFixture {};

TEST_P(MarkerShapes, DrawTheirOutlineAroundThePoint) {
    const ShapeCase& c = GetParam();
    diagram.SetXdiv(100); // grid lines only along the plot edges
    diagram.SetYdiv(100);
    diagram.SetMarker(c.shapes);
    diagram.SetMarkerGroesse(kSize);
    diagram.Repaint();
    // Held by value and taken after Repaint, so it keeps the pixels without the marker while
    // showing the settings made above.
    const QImage before = diagram.Image();
    diagram.DrawMarker(50, 50);
    const QImage& after = diagram.Image();
    for (const QPoint& d : c.drawn)
        EXPECT_EQ(after.pixelColor(kCentre + d), diagram.ColorPoint())
            << c.name << " at " << d.x() << "," << d.y();
    for (const QPoint& d : c.untouched)
        EXPECT_EQ(after.pixelColor(kCentre + d), kBackground)
            << c.name << " at " << d.x() << "," << d.y();
    // Nothing outside the marker's box changes.
    const QRect box(kCentre - QPoint(kSize + 1, kSize + 1), kCentre + QPoint(kSize + 1, kSize + 1));
    // The box reaches one pixel beyond the half-size, so x from 154 to 166 and y from 84 to 96 are
    // exempt.
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (!box.contains(x, y)) {
                ASSERT_EQ(after.pixel(x, y), before.pixel(x, y)) << c.name;
            }
}

// The offsets tell similar shapes apart: Raute's points satisfy |x| + |y| = 5, as {2, -3} does,
// while its corners stay background, which Kasten must draw. The names become part of the test
// names, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Shapes, MarkerShapes,
    testing::Values(
        ShapeCase{"Kreuz",
                  {mtKreuz},
                  {{-5, -5}, {5, 5}, {5, -5}, {-5, 5}, {2, 2}, {0, 0}},
                  {{0, -5}, {5, 0}}},
        ShapeCase{"Raute",
                  {mtRaute},
                  {{0, -5}, {5, 0}, {0, 5}, {-5, 0}, {2, -3}, {-3, 2}},
                  {{-5, -5}, {5, 5}, {0, 0}}},
        ShapeCase{"Kasten",
                  {mtKasten},
                  {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}, {0, -5}, {5, 0}, {0, 5}, {-5, 0}},
                  {{0, 0}, {4, 4}}},
        ShapeCase{
            "Delta", {mtDelta}, {{0, -5}, {5, 5}, {-5, 5}, {0, 5}}, {{-5, -5}, {5, -5}, {0, 0}}},
        ShapeCase{"Punkt", {mtPunkt}, {{0, 0}, {1, 1}}, {{-1, -1}, {2, 2}, {0, -5}}},
        ShapeCase{"Plus", {mtPlus}, {{-5, 0}, {5, 0}, {0, -5}, {0, 5}, {0, 0}}, {{-5, -5}, {5, 5}}},
        ShapeCase{
            "Kreis", {mtKreis}, {{0, -5}, {5, 0}, {0, 5}, {-5, 0}}, {{-5, -5}, {5, 5}, {0, 0}}},
        ShapeCase{"KreuzImKreis",
                  {mtKreuz, mtKreis},
                  {{0, -5}, {5, 0}, {0, 5}, {-5, 0}, {2, 2}, {-2, -2}, {0, 0}, {-5, -5}},
                  {{0, -3}, {3, 0}}},
        ShapeCase{"Keiner", {}, {}, {{0, 0}, {0, -5}, {5, 0}, {-5, -5}, {1, 1}}}),
    [](const testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

// Every raw pixel keeps an opaque alpha byte: an XOR that toggled it would make the copied
// picture transparent wherever the cursor is.
bool AllOpaque(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        // Read from the raw bytes because pixelColor reports an RGB32 pixel as opaque whatever its
        // alpha byte holds; the cast needs 32 bits per pixel.
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) != 255) return false;
    }
    return true;
}

class XorCursor : public testing::TestWithParam<int>, public DiagramFixture {};

TEST_P(XorCursor, DrawnTwiceRestoresEveryPixel) {
    diagram.SetMarker({mtKreuz, mtRaute, mtKasten, mtDelta, mtPunkt, mtPlus, mtKreis});
    diagram.SetMarkerGroesse(6);
    diagram.SetSample(true); // a line and two markers to draw over
    diagram.Repaint();
    diagram.SetPenWidth(GetParam());
    const QImage before = diagram.Image();
    diagram.SetPenMode(TDiagramm::pmXor);
    // On the sample line, on its end marker, on a crossing of grid lines, at the plot's edge.
    for (const QPointF& p : {QPointF(50, 50), QPointF(0, 0), QPointF(30, 70), QPointF(100, 0)}) {
        // XOR with the same value twice cancels: 0xF0 ^ 0x3C = 0xCC, and 0xCC ^ 0x3C = 0xF0. The
        // check after the first call matters, since a marker that drew nothing would also leave
        // the image equal to the copy.
        diagram.DrawMarker(p.x(), p.y());
        EXPECT_NE(diagram.Image(), before) << p.x() << "," << p.y();
        EXPECT_TRUE(AllOpaque(diagram.Image()));
        diagram.DrawMarker(p.x(), p.y());
        EXPECT_EQ(diagram.Image(), before) << p.x() << "," << p.y();
    }
}

INSTANTIATE_TEST_SUITE_P(PenWidths, XorCursor, testing::Values(1, 2));

TEST(XorCursorShow, TheScreenFollowsTheImage) {
    DiagramFixture f;
    ASSERT_TRUE(f.Show());
    ASSERT_TRUE(f.AwaitOnScreen());
    // Grab would paint the widget afresh and so hide a screen update that DrawMarker failed to
    // cause.
    const QImage before = OnScreen(f.diagram);
    f.diagram.SetPenMode(TDiagramm::pmXor);
    f.diagram.DrawMarker(50, 50);
    ASSERT_TRUE(f.AwaitOnScreen());
    EXPECT_NE(OnScreen(f.diagram), before);
    f.diagram.DrawMarker(50, 50);
    ASSERT_TRUE(f.AwaitOnScreen());
    EXPECT_EQ(OnScreen(f.diagram), before);
}

} // namespace
