/*
 * Checks the TAnal meter mostly through its pixels: it is drawn into an image, and the tests look
 * for needle, ticks, labels and texts where the geometry puts them. ComputeAnalGeometry and
 * AnalPoint serve as the measure for the ticks and labels, so their own numbers are pinned first.
 * Further tests cover the limits of the setters, the repaint that a setter causes before it
 * returns, and the click callback. The last test compares the partly repainted window with a whole
 * paint after a series of readings.
 */
#include "controls/anal.h"
#include "controls/anal_geometry.h"
#include "image_probe.h"

#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using controls::AnalPoint;
using controls::ComputeAnalGeometry;

namespace {

// The probes compare colours exactly, so these three have to differ from each other, and nothing
// but the needle may be drawn in kNeedle.
const QColor kBackground(255, 255, 255);
const QColor kBand(200, 200, 200);
const QColor kNeedle(255, 0, 0);

// Sets the colours and leaves the size at its default of 190 by 145, which the fixed pixel
// positions in the tests rely on.
struct Meter {
    TAnal anal;
    Meter() {
        anal.SetBKColor(kBackground);
        anal.SetBBColor(kBand);
        anal.SetNeedleColor(kNeedle);
    }
    QImage Image() { return Grab(anal); }
};

// Counts the ticks crossed by the arc at `radius` pixels around the pivot, from left to right.
int TicksAtRadius(const QImage& image, double radius) {
    // g.r is negative, hence the sign change below: radius 104 at the default size becomes the
    // factor 104 / 108.
    const controls::AnalGeometry g = ComputeAnalGeometry(image.width(), image.height());
    int ticks = 0;
    bool inTick = false;
    // The scale spans 45 to 135 degrees, and the margin of 5 on both sides lets the first and last
    // tick begin and end on background. A step of 0.02 degrees is about 0.04 pixels at radius 108,
    // so no tick is stepped over.
    for (double a = 40.0; a <= 140.0; a += 0.02) {
        const QPoint p = AnalPoint(g, a, radius / -g.r);
        const bool ink = image.pixelColor(p) != kBackground;
        // Counts the change from background to ink, so a tick several samples wide counts once. A
        // needle in the way would count as well, which is why callers hide it first.
        if (ink && !inTick) ++ticks;
        inTick = ink;
    }
    return ticks;
}

// The cell in which the label of major tick i of n is drawn, as wide as one character.
QRect LabelCell(const TAnal& anal, int i, int n) {
    const controls::AnalGeometry g = ComputeAnalGeometry(anal.width(), anal.height());
    // Tick 3 of 10 stands at 45 + 90 * 3 / 10 = 72 degrees. The factor 1.1 lies outside the arc,
    // beyond the tick's end at 1.0.
    const QPoint at = AnalPoint(g, 45.0 + 90.0 * i / n, 1.1);
    return QRect(at.x() - 4, at.y() - 5, QFontMetrics(anal.font()).horizontalAdvance('0'),
                 QFontMetrics(anal.font()).height());
}

TEST(AnalGeometry, DefaultSizeAndAControlMuchWiderThanHigh) {
    // Width and height average 167.5, and s is expected as 167, without the fraction.
    const auto g = ComputeAnalGeometry(190, 145);
    EXPECT_EQ(g.s, 167);
    EXPECT_EQ(g.ys, 83);
    EXPECT_EQ(g.cx, 95);
    EXPECT_EQ(g.cy, 125);
    EXPECT_EQ(g.r, -108);
    // Nothing is adjusted: the pivot lies below the bottom edge.
    const auto wide = ComputeAnalGeometry(400, 50);
    // Both the top of the value band, 112, and the pivot, 169, are outside a control 50 pixels
    // high.
    EXPECT_EQ(wide.ys, 112);
    EXPECT_EQ(wide.cy, 169);
    EXPECT_EQ(wide.r, -146);
}

TEST(Anal, StartsWithTheDocumentedDefaults) {
    TAnal anal;
    EXPECT_EQ(anal.size(), QSize(190, 145));
    EXPECT_EQ(anal.Value(), 0);
    EXPECT_EQ(anal.Max(), 255);
    EXPECT_EQ(anal.Minor(), 1);
    EXPECT_EQ(anal.Scale(), "0;1;2;3;4;5");
    EXPECT_EQ(anal.Caption(), "Volt");
    EXPECT_EQ(anal.BKColor(), anal.palette().color(QPalette::Base));
    EXPECT_EQ(anal.BBColor(), anal.palette().color(QPalette::Disabled, QPalette::Text));
    EXPECT_EQ(anal.NeedleColor(), anal.palette().color(QPalette::WindowText));
}

// The end points follow from the pivot (95, 125) and radius 108: at 45 degrees both offsets are
// about 76, which gives (19, 49) on the left and (171, 49) on the right.
struct NeedleCase {
    int value;
    bool visible;
    QPoint end; // P(av, 1.0), when visible
};

class AnalNeedle : public testing::TestWithParam<NeedleCase> {};

TEST_P(AnalNeedle, RunsFromThePivotToTheArcAndHidesBelowTheScale) {
    Meter m;
    m.anal.SetValue(GetParam().value);
    const QImage image = m.Image();
    const QPoint pivot(95, 125);
    int red = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) != kNeedle) continue;
            ++red;
            // The pivot at row 125 is inside the value band that starts at row 83, so the band has
            // to cover the lower part of the needle.
            EXPECT_LT(y, 83) << "needle shows in the value band at " << x << "," << y;
            // At 45 and 135 degrees the needle is a diagonal through the pivot.
            EXPECT_EQ(std::abs(x - pivot.x()), pivot.y() - y) << x << "," << y;
        }
    }
    if (GetParam().visible) {
        EXPECT_EQ(image.pixelColor(GetParam().end), kNeedle);
        // A diagonal has one pixel in each row, so rows 49 to 82 give about 34; the limit leaves a
        // little room.
        EXPECT_GT(red, 30);
    } else {
        EXPECT_EQ(red, 0);
    }
}

// With the maximum at 255 the scale takes 90 degrees, so 510 would point to 45 + 180 = 225
// degrees, below the pivot, and no needle is drawn. Other tests set 510 to get the needle out of
// the picture.
INSTANTIATE_TEST_SUITE_P(Values, AnalNeedle,
                         testing::Values(NeedleCase{0, true, {19, 49}},
                                         NeedleCase{255, true, {171, 49}},
                                         NeedleCase{510, false, {}}));

// Each piece between semicolons gives a major tick, even an empty one, and minor is the number of
// ticks in each gap. So allTicks = majors + (majors - 1) * minor, for example 6 + 5 * 3 = 21.
struct ScaleCase {
    const char* scale;
    int minor;
    int majors;
    int allTicks;
};

class AnalTicks : public testing::TestWithParam<ScaleCase> {};

// Major ticks reach from 0.86 to 1.0 of the radius (93 to 108 px), minor ones to 0.92 (99 px).
TEST_P(AnalTicks, CountMajorAndMinorTicksOnTheArc) {
    Meter m;
    m.anal.SetValue(510);
    m.anal.SetScale(GetParam().scale);
    m.anal.SetMinor(GetParam().minor);
    const QImage image = m.Image();
    // Radius 104 lies beyond the ends of the minor ticks at 99 and meets major ones alone; radius
    // 96 crosses both kinds.
    EXPECT_EQ(TicksAtRadius(image, 104), GetParam().majors);
    EXPECT_EQ(TicksAtRadius(image, 96), GetParam().allTicks);
}

INSTANTIATE_TEST_SUITE_P(Scales, AnalTicks,
                         testing::Values(ScaleCase{"0;1;2;3;4;5", 1, 6, 11},
                                         ScaleCase{"0;1;2;3;4;5", 0, 6, 6},
                                         ScaleCase{"0;1;2;3;4;5", 3, 6, 21},
                                         ScaleCase{"0;;;1;;;2;;;3;3.3", 1, 11, 21},
                                         ScaleCase{"0;5", 10, 2, 12}));

TEST(AnalLabels, EmptyPiecesLeaveTheirMajorTicksUnlabelled) {
    Meter m;
    m.anal.SetValue(510);
    m.anal.SetScale("0;;;1;;;2;;;3;3.3");
    const QImage image = m.Image();
    for (int i = 0; i <= 10; ++i) {
        // The pieces with text are numbers 0, 3, 6, 9 and 10; the last two are neighbours, 3 and
        // 3.3.
        const bool labelled = i % 3 == 0 || i == 10;
        EXPECT_EQ(HasInk(image, LabelCell(m.anal, i, 10), kBackground), labelled) << "tick " << i;
    }
}

TEST(AnalLabels, ATextWithoutSeparatorLabelsBothEnds) {
    Meter m;
    m.anal.SetValue(510);
    // One piece would make a single tick and no gap to divide by, yet the scale is expected to
    // have two ends, both with a label.
    m.anal.SetScale("abc");
    const QImage image = m.Image();
    EXPECT_TRUE(HasInk(image, LabelCell(m.anal, 0, 1), kBackground));
    EXPECT_TRUE(HasInk(image, LabelCell(m.anal, 1, 1), kBackground));
}

TEST(AnalTexts, VoltStaysUnderTheScaleWhateverTheCaption) {
    Meter m;
    m.anal.SetValue(510);
    // The first area is the top left corner, where the caption goes; the second is centred on the
    // pivot's column and ends above the value band.
    const QRect captionArea(3, 3, 20, 12);
    const QRect voltArea(85, 67, 20, 12);
    m.anal.SetCaption("");
    QImage image = m.Image();
    EXPECT_FALSE(HasInk(image, captionArea, kBackground));
    EXPECT_TRUE(HasInk(image, voltArea, kBackground));
    m.anal.SetCaption("2,50 V");
    image = m.Image();
    EXPECT_TRUE(HasInk(image, captionArea, kBackground));
    EXPECT_TRUE(HasInk(image, voltArea, kBackground));
}

TEST(AnalTexts, TheValueBandFillsBelowTheScaleAndShowsTheRawValue) {
    Meter m;
    // Centred on column 95 and 10 pixels below the top of the band. The ground here is kBand, so
    // ink is measured against that colour.
    const QRect valueArea(95 - 9, 83 + 10, 18, 12);
    EXPECT_TRUE(HasInk(m.Image(), valueArea, kBand)); // "0"
    m.anal.SetValue(128);
    const QImage image = m.Image();
    EXPECT_EQ(image.pixelColor(0, 82), kBackground);
    EXPECT_EQ(image.pixelColor(0, 83), kBand);
    EXPECT_EQ(image.pixelColor(189, 144), kBand);
    // The strip is the leftmost 4 pixels of valueArea, which a centred number reaches when it is
    // wide enough.
    EXPECT_TRUE(HasInk(image, QRect(95 - 9, 93, 4, 12), kBand)); // first of three digits
}

TEST(AnalSetters, IgnoreOutOfRangeValuesAndAcceptTheLimits) {
    TAnal anal;
    // The smallest maximum accepted is 2, minor goes from 0 to 10, and a scale of two characters
    // is refused while one of three is taken. A refused call leaves the old value in place and
    // does not move it to the nearest limit.
    anal.SetMax(1);
    anal.SetMax(0);
    anal.SetMax(-5);
    EXPECT_EQ(anal.Max(), 255);
    anal.SetMax(2);
    EXPECT_EQ(anal.Max(), 2);
    anal.SetMinor(-1);
    anal.SetMinor(11);
    EXPECT_EQ(anal.Minor(), 1);
    anal.SetMinor(0);
    EXPECT_EQ(anal.Minor(), 0);
    anal.SetMinor(10);
    EXPECT_EQ(anal.Minor(), 10);
    anal.SetScale("ab");
    anal.SetScale("");
    EXPECT_EQ(anal.Scale(), "0;1;2;3;4;5");
    anal.SetScale("0;5");
    EXPECT_EQ(anal.Scale(), "0;5");
    anal.SetValue(-1000);
    EXPECT_EQ(anal.Value(), -1000); // never clamped
}

class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        // Returning false passes the event on, so the widget still paints while it is being
        // counted.
        return false;
    }
};

struct SetterCase {
    const char* name;
    std::function<void(TAnal&)> same;
    std::function<void(TAnal&)> changed;
    std::function<void(TAnal&)> outOfRange; // empty where every value is accepted
};

TEST(AnalSetters, RepaintAtOnceForANewValueOnlyOnce) {
    // The same entries for Value, Max, Minor, Scale and Caption repeat the defaults as literals
    // and have to follow when a default changes.
    const SetterCase cases[] = {
        {"BKColor",
         [](TAnal& a) { a.SetBKColor(a.BKColor()); },
         [](TAnal& a) { a.SetBKColor(Qt::yellow); },
         {}},
        {"BBColor",
         [](TAnal& a) { a.SetBBColor(a.BBColor()); },
         [](TAnal& a) { a.SetBBColor(Qt::yellow); },
         {}},
        {"NeedleColor",
         [](TAnal& a) { a.SetNeedleColor(a.NeedleColor()); },
         [](TAnal& a) { a.SetNeedleColor(Qt::red); },
         {}},
        {"Value", [](TAnal& a) { a.SetValue(0); }, [](TAnal& a) { a.SetValue(128); }, {}},
        {"Max", [](TAnal& a) { a.SetMax(255); }, [](TAnal& a) { a.SetMax(100); },
         [](TAnal& a) { a.SetMax(1); }},
        {"Minor", [](TAnal& a) { a.SetMinor(1); }, [](TAnal& a) { a.SetMinor(4); },
         [](TAnal& a) { a.SetMinor(11); }},
        {"Scale", [](TAnal& a) { a.SetScale("0;1;2;3;4;5"); },
         [](TAnal& a) { a.SetScale("0;;;1;;;2;;;3;3.3"); }, [](TAnal& a) { a.SetScale("0;"); }},
        {"Caption",
         [](TAnal& a) { a.SetCaption("Volt"); },
         [](TAnal& a) { a.SetCaption("2,50 V"); },
         {}},
    };
    for (const SetterCase& c : cases) {
        TAnal anal;
        anal.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&anal));
        // Paints still pending from show() have to be done before the counter is installed, or
        // they would be counted against the setter.
        QCoreApplication::processEvents();
        PaintCounter counter;
        anal.installEventFilter(&counter);
        c.same(anal);
        EXPECT_EQ(counter.paints, 0) << c.name << ": equal value";
        if (c.outOfRange) {
            c.outOfRange(anal);
            EXPECT_EQ(counter.paints, 0) << c.name << ": out of range";
        }
        c.changed(anal); // no event processing: the paint happens inside the setter
        EXPECT_EQ(counter.paints, 1) << c.name << ": new value";
        // The value is already set by now, so the count has to stay at 1.
        c.changed(anal);
        EXPECT_EQ(counter.paints, 1) << c.name << ": the new value again";
    }
}

TEST(Anal, ALeftClickReachesTheOwner) {
    TAnal anal;
    anal.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&anal));
    TAnal* sender = nullptr;
    int clicks = 0;
    anal.OnClick = [&](TAnal* s) {
        sender = s;
        ++clicks;
    };
    QTest::mouseClick(&anal, Qt::LeftButton, {}, QPoint(50, 50));
    // The right click comes second and must not call OnClick, so clicks stays at 1.
    QTest::mouseClick(&anal, Qt::RightButton, {}, QPoint(50, 50));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(sender, &anal);
}

// A reading repaints only what it moves. After any run of readings the screen shows what a
// whole paint draws: no trace of an old needle or number is left, nothing new is cut off.
TEST(AnalReadings, TheScreenShowsWhatAWholePaintDraws) {
    // The default size, a large one and a tall narrow one, each with its own zoom, so that the
    // repainted areas are tried at several scales.
    const struct {
        QSize size;
        double zoom;
    } meters[] = {{{190, 145}, 1.0}, {{900, 700}, 4.0}, {{260, 520}, 1.5}};
    // The captions are value * 5 / 255, so 128 gives 2,51. The order matters: the needle makes
    // small and wide jumps, the number gains and loses digits (9, 10, 100), two values leave the
    // scale, and 99 comes twice so that the caption changes alone.
    const std::pair<int, const char*> readings[] = {
        {0, "0,00"},    {3, "0,06"},  {7, "0,14"},  {128, "2,51"}, {255, "5,00"},
        {254, "4,98"},  {9, "0,18"},  {10, "0,20"}, {100, "1,96"}, {-40, "-0,78"},
        {600, "11,76"}, {99, "1,94"}, {99, "Volt"}, {1, "0,02"}};
    for (const auto& meter : meters) {
        Meter m;
        m.anal.resize(meter.size);
        m.anal.SetZoom(meter.zoom);
        m.anal.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m.anal));
        for (const auto& [value, caption] : readings) {
            m.anal.SetReading(value, caption);
            // The repaint may reach the screen later, so events are processed until both pictures
            // agree or 10 seconds have passed. Comparing QImages also compares their formats,
            // hence the conversion.
            const bool same = QTest::qWaitFor(
                [&] {
                    return OnScreen(m.anal) ==
                           m.anal.Render().convertToFormat(QImage::Format_RGB32);
                },
                10000);
            // Each reading is drawn over the one before, so after a mismatch the later comparisons
            // would say little; the test stops here.
            ASSERT_TRUE(same) << meter.size.width() << "x" << meter.size.height() << " at " << value
                              << " (" << caption << ")";
        }
    }
}

} // namespace
