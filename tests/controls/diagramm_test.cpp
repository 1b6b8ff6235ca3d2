/*
 * Checks the diagram control from three sides: its properties and value-to-pixel maps, the backing
 * image that a paint builds, and what the screen then shows. Tests of maps and pixels call Repaint
 * on a diagram that is not shown and probe Image() straight away. Tests of queued paints and of
 * the screen show it first, then let the event loop run through Settle or AwaitOnScreen. Ranges
 * set on the diagram take effect with the next paint, so a test sets them, paints and only then
 * measures. The expected pixels rest on the default plot area, 50..270 by 30..150, unless a test
 * resizes the control.
 */
#include "controls/diagramm.h"
#include "diagram_fixture.h"
#include "image_probe.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new object for each test, so every test starts with an unpainted diagram,
// default ranges of 0 to 100 and a paint count of zero.
class Diagramm : public testing::Test, public DiagramFixture {};

TEST_F(Diagramm, StartsWithTheDocumentedDefaults) {
    // A separate diagram, because the fixture's constructor has already replaced three of the
    // colours checked here.
    TDiagramm d;
    EXPECT_EQ(d.size(), QSize(300, 200));
    // The background default follows the widget's palette, so it is compared with that and not
    // with a fixed colour.
    EXPECT_EQ(d.Color(), d.palette().color(QPalette::Base));
    EXPECT_EQ(d.ColorGrid(), QColor(128, 128, 128));
    EXPECT_EQ(d.ColorText(), QColor(128, 128, 128));
    EXPECT_EQ(d.ColorPoint(), QColor(0, 128, 0));
    EXPECT_EQ(d.ColorLine(), QColor(255, 0, 0));
    EXPECT_FALSE(d.Sample());
    EXPECT_EQ(d.CaptionX(), "X");
    EXPECT_EQ(d.CaptionY(), "Y");
    EXPECT_EQ(d.Caption(), "Titel");
    EXPECT_EQ(d.Xmin(), 0);
    EXPECT_EQ(d.Xmax(), 100);
    EXPECT_EQ(d.Xdiv(), 0);
    EXPECT_EQ(d.Ymin(), 0);
    EXPECT_EQ(d.Ymax(), 100);
    EXPECT_EQ(d.Ydiv(), 0);
    EXPECT_EQ(d.BorderLeft(), 50);
    EXPECT_EQ(d.BorderRight(), 30);
    EXPECT_EQ(d.BorderTop(), 30);
    EXPECT_EQ(d.BorderBottom(), 50);
    EXPECT_EQ(d.Typ(), TDiaType::XLinYLin);
    EXPECT_EQ(d.Marker(), TMarkerOptions{mtRaute});
    EXPECT_EQ(d.MarkerGroesse(), 3);
}

TEST_F(Diagramm, MapsEveryPointToTheCornerBeforeTheFirstPaint) {
    EXPECT_EQ(diagram.XToPixel(50), 0);
    EXPECT_EQ(diagram.YToPixel(50), 0);
    // The type alone does not enable the maps either; without a paint the logarithmic ones give 0
    // too.
    diagram.SetTyp(TDiaType::XLogYLog);
    EXPECT_EQ(diagram.XToPixel(50), 0);
    EXPECT_EQ(diagram.YToPixel(50), 0);
}

TEST_F(Diagramm, LinearMapsUseThePlotAreaOfTheLastPaintWithoutClipping) {
    diagram.Repaint();
    // The plot is 220 pixels wide for a range of 100, so x = 50 + 2.2 * value: 50 gives 160, and
    // 200 gives 490, beyond the control's right edge. Rows count downwards, y = 150 - 1.2 * value:
    // 25 gives 120 and -50 gives 210.
    EXPECT_EQ(diagram.XToPixel(0), 50);
    EXPECT_EQ(diagram.XToPixel(100), 270);
    EXPECT_EQ(diagram.XToPixel(50), 160);
    EXPECT_EQ(diagram.XToPixel(200), 490);
    EXPECT_EQ(diagram.YToPixel(0), 150);
    EXPECT_EQ(diagram.YToPixel(100), 30);
    EXPECT_EQ(diagram.YToPixel(25), 120);
    EXPECT_EQ(diagram.YToPixel(-50), 210);
    // New ranges reach the maps with the next paint only.
    diagram.SetXmax(200);
    // Still the old range of 0 to 100. After the paint, 100 is the middle of 0 to 200 and lands on
    // 50 + 110 = 160.
    EXPECT_EQ(diagram.XToPixel(100), 270);
    diagram.Repaint();
    EXPECT_EQ(diagram.XToPixel(100), 160);
}

TEST_F(Diagramm, LogarithmicMapsMeasureInDecades) {
    diagram.SetTyp(TDiaType::XLogYLog);
    // Both minima must leave their default of 0 before the paint, since a logarithmic axis that
    // starts at 0 is an invalid range and the maps would not take it over.
    diagram.SetXmin(1);
    diagram.SetXmax(1000);
    diagram.SetYmin(1);
    diagram.SetYmax(100);
    diagram.Repaint();
    EXPECT_EQ(diagram.XToPixel(1), 50);
    // 1 to 1000 spans three decades of 220 / 3 = 73.3 pixels. On the Y axis 1 to 100 spans two
    // decades of 60 pixels, so 10 lies at 150 - 60 = 90.
    EXPECT_EQ(diagram.XToPixel(10), 50 + 73); // a third of 220
    EXPECT_EQ(diagram.XToPixel(1000), 270);
    EXPECT_EQ(diagram.YToPixel(10), 90);
    EXPECT_EQ(diagram.YToPixel(100), 30);
    // Only one axis logarithmic; the other maps linearly.
    diagram.SetTyp(TDiaType::XLinYLog);
    // Zero is a valid minimum again because X is linear now; Y keeps its 1 to 100 and so its pixel
    // for 10.
    diagram.SetXmin(0);
    diagram.SetXmax(100);
    diagram.Repaint();
    EXPECT_EQ(diagram.XToPixel(50), 160);
    EXPECT_EQ(diagram.YToPixel(10), 90);
    // A value the logarithm cannot place stays far outside instead of overflowing.
    EXPECT_GT(diagram.YToPixel(0), 100000);
    // The upper bound matters as much as the lower one: the pixel must stay a moderate number that
    // later integer arithmetic can take.
    EXPECT_LT(diagram.YToPixel(0), 2000000);
    EXPECT_GT(diagram.YToPixel(-1), 100000);
}

TEST_F(Diagramm, DrawsGridLinesAtTheStepsAndNumbersBelow) {
    diagram.SetXmax(10);
    diagram.Repaint();
    const QImage& image = diagram.Image();
    for (int k = 0; k <= 10; ++k) {
        const int x = diagram.XToPixel(k);
        // Row 96 lies midway between the level grid lines at 90 and 102, so only upright lines can
        // colour it.
        EXPECT_EQ(At(image, x, 96), kGrid) << "line at " << k;
        // Eleven pixels is half the spacing. The last line has no neighbour to its right, so it is
        // left out.
        if (k < 10) {
            EXPECT_EQ(At(image, x + 11, 96), kBackground) << "between " << k;
        }
    }
    EXPECT_TRUE(HasColor(image, QRect(40, 154, 240, 14), kText)); // X numbers
    EXPECT_TRUE(HasColor(image, QRect(0, 24, 50, 132), kText));   // Y numbers
}

TEST_F(Diagramm, InvalidRangesDrawOnlyTheBackgroundButStillFireOnPainted) {
    // This valid paint comes first to give the maps the ranges 0 to 100, which the checks after
    // the invalid paint rely on.
    diagram.Repaint();
    const int before = painted;
    diagram.SetXmin(50);
    diagram.SetXmax(50);
    diagram.Repaint();
    EXPECT_EQ(painted, before + 1);
    EXPECT_EQ(sender, &diagram);
    const QImage& image = diagram.Image();
    EXPECT_FALSE(HasInk(image, image.rect(), kBackground));
    // The effective ranges of the last valid paint stay.
    EXPECT_EQ(diagram.XToPixel(100), 270);
    // The owner still draws with them.
    diagram.OnPainted = [](TDiagramm* d) { d->DrawLine(0, 0, 100, 100); };
    diagram.Repaint();
    // The middle of the line from (0, 0) to (100, 100) under the kept ranges, although Xmin and
    // Xmax are both 50 by now.
    EXPECT_EQ(At(diagram.Image(), 160, 90), diagram.ColorLine());
}

TEST_F(Diagramm, LogYShowsItsCaptionAsVerticalText) {
    diagram.SetTyp(TDiaType::XLinYLog);
    // With the default minimum of 0 the logarithmic range would be invalid and no caption would be
    // drawn.
    diagram.SetYmin(1);
    diagram.SetCaptionY("Spannung");
    diagram.Repaint();
    const QImage& image = diagram.Image();
    // Left of the numbers at L - 4 and centred on the plot's middle (y 90): taller than wide.
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < 40; ++x)
            if (At(image, x, y) != kBackground) {
                // Uniting with a null rectangle yields the other one, so the first pixel starts
                // the box and each further one widens it.
                ink |= QRect(x, y, 1, 1);
            }
    ASSERT_FALSE(ink.isNull());
    EXPECT_GT(ink.height(), 2 * ink.width());
    EXPECT_NEAR(ink.center().y(), 90, 3);
}

TEST_F(Diagramm, SampleDrawsALineAcrossTheRangesWithMarkers) {
    diagram.SetSample(true);
    diagram.Repaint();
    const QImage& image = diagram.Image();
    EXPECT_EQ(At(image, 160, 90), diagram.ColorLine());
    // The probes sit MarkerGroesse, 3 pixels, away from the line's end points at (50, 150) and
    // (270, 30).
    EXPECT_EQ(At(image, 50, 150 - 3), diagram.ColorPoint()); // top of the diamond at (0, 0)
    EXPECT_EQ(At(image, 270 + 3, 30), diagram.ColorPoint()); // right corner at (100, 100)
}

// One property: `same` sets the value it already has, `changed` sets a new one, and `paints` tells
// whether the new value must queue a paint.
struct SetterCase {
    const char* name;
    std::function<void(TDiagramm&)> same;
    std::function<void(TDiagramm&)> changed;
    bool paints;
};

TEST_F(Diagramm, SettersQueueAPaintForNewValuesExceptThePenProperties) {
    const SetterCase cases[] = {
        {"Color", [](TDiagramm& d) { d.SetColor(d.Color()); },
         [](TDiagramm& d) { d.SetColor(Qt::yellow); }, true},
        {"ColorGrid", [](TDiagramm& d) { d.SetColorGrid(d.ColorGrid()); },
         [](TDiagramm& d) { d.SetColorGrid(Qt::yellow); }, true},
        {"ColorText", [](TDiagramm& d) { d.SetColorText(d.ColorText()); },
         [](TDiagramm& d) { d.SetColorText(Qt::yellow); }, true},
        {"Sample", [](TDiagramm& d) { d.SetSample(false); },
         [](TDiagramm& d) { d.SetSample(true); }, true},
        {"CaptionX", [](TDiagramm& d) { d.SetCaptionX("X"); },
         [](TDiagramm& d) { d.SetCaptionX("s"); }, true},
        {"CaptionY", [](TDiagramm& d) { d.SetCaptionY("Y"); },
         [](TDiagramm& d) { d.SetCaptionY("V"); }, true},
        {"Caption", [](TDiagramm& d) { d.SetCaption("Titel"); },
         [](TDiagramm& d) { d.SetCaption("TY"); }, true},
        {"Xmin", [](TDiagramm& d) { d.SetXmin(0); }, [](TDiagramm& d) { d.SetXmin(-5); }, true},
        {"Xmax", [](TDiagramm& d) { d.SetXmax(100); }, [](TDiagramm& d) { d.SetXmax(5); }, true},
        {"Xdiv", [](TDiagramm& d) { d.SetXdiv(0); }, [](TDiagramm& d) { d.SetXdiv(0.5); }, true},
        {"Ymin", [](TDiagramm& d) { d.SetYmin(0); }, [](TDiagramm& d) { d.SetYmin(-5); }, true},
        {"Ymax", [](TDiagramm& d) { d.SetYmax(100); }, [](TDiagramm& d) { d.SetYmax(5); }, true},
        {"Ydiv", [](TDiagramm& d) { d.SetYdiv(0); }, [](TDiagramm& d) { d.SetYdiv(1); }, true},
        {"BorderLeft", [](TDiagramm& d) { d.SetBorderLeft(50); },
         [](TDiagramm& d) { d.SetBorderLeft(40); }, true},
        {"BorderRight", [](TDiagramm& d) { d.SetBorderRight(30); },
         [](TDiagramm& d) { d.SetBorderRight(40); }, true},
        {"BorderTop", [](TDiagramm& d) { d.SetBorderTop(30); },
         [](TDiagramm& d) { d.SetBorderTop(40); }, true},
        {"BorderBottom", [](TDiagramm& d) { d.SetBorderBottom(50); },
         [](TDiagramm& d) { d.SetBorderBottom(40); }, true},
        {"Typ", [](TDiagramm& d) { d.SetTyp(TDiaType::XLinYLin); },
         [](TDiagramm& d) { d.SetTyp(TDiaType::XLinYLog); }, true},
        {"Marker", [](TDiagramm& d) { d.SetMarker({mtRaute}); },
         [](TDiagramm& d) {
             d.SetMarker({mtKreuz, mtKreis});
         },
         true},
        {"ColorPoint", [](TDiagramm& d) { d.SetColorPoint(d.ColorPoint()); },
         [](TDiagramm& d) { d.SetColorPoint(Qt::blue); }, false},
        {"ColorLine", [](TDiagramm& d) { d.SetColorLine(d.ColorLine()); },
         [](TDiagramm& d) { d.SetColorLine(Qt::blue); }, false},
        {"MarkerGroesse", [](TDiagramm& d) { d.SetMarkerGroesse(3); },
         [](TDiagramm& d) { d.SetMarkerGroesse(6); }, false},
    };
    for (const SetterCase& c : cases) {
        // A new fixture for each case, since the `same` calls name the default values and an
        // earlier change would turn them into new ones.
        DiagramFixture f;
        ASSERT_TRUE(f.Show());
        // Showing may paint more than once, so later counts are taken relative to this one.
        const int shown = f.painted;
        EXPECT_GE(shown, 1) << "showing paints";
        c.same(f.diagram);
        f.Settle();
        EXPECT_EQ(f.painted, shown) << c.name << ": equal value";
        c.changed(f.diagram);
        // No events have run since the setter, so a higher count here would mean that it painted
        // synchronously.
        EXPECT_EQ(f.painted, shown) << c.name << ": queued, not painted at once";
        f.Settle();
        EXPECT_EQ(f.painted, shown + (c.paints ? 1 : 0)) << c.name << ": new value";
    }
}

TEST_F(Diagramm, MarkerGroesseIgnoresNegativeValues) {
    diagram.SetMarkerGroesse(-1);
    EXPECT_EQ(diagram.MarkerGroesse(), 3);
    diagram.SetMarkerGroesse(0);
    EXPECT_EQ(diagram.MarkerGroesse(), 0);
}

// The tests below read what the screen shows, not the widget painted afresh: a paint that was
// never queued, or one that leaves out pixels that changed, shows there as the old picture.
TEST_F(Diagramm, ANewColorLineOnlyColoursTheNextLine) {
    ASSERT_TRUE(Show());
    // Waits until the first paint is on the screen; a later one would rebuild the image and wipe
    // out the lines drawn next.
    ASSERT_TRUE(AwaitOnScreen());
    diagram.DrawLine(0, 10, 100, 10);
    diagram.SetColorLine(QColor(0, 160, 0));
    diagram.DrawLine(0, 60, 100, 60);
    const int shown = painted;
    ASSERT_TRUE(AwaitOnScreen());
    EXPECT_EQ(painted, shown);
    const QImage screen = OnScreen(diagram);
    // The colour is read when a line is drawn, so the first line keeps the default red.
    EXPECT_EQ(At(screen, 160, diagram.YToPixel(10)), QColor(255, 0, 0));
    EXPECT_EQ(At(screen, 160, diagram.YToPixel(60)), QColor(0, 160, 0));
}

// Lines drawn between paints land in the backing image and reach the screen without a paint,
// so OnPainted (the owner's full redraw) does not run for each new segment.
TEST_F(Diagramm, LinesBetweenPaintsAreShownWithoutRepainting) {
    ASSERT_TRUE(Show());
    ASSERT_TRUE(AwaitOnScreen());
    const int shown = painted;
    diagram.DrawLine(0, 0, 100, 100);
    ASSERT_TRUE(AwaitOnScreen());
    EXPECT_EQ(painted, shown);
    // x = 50 + 55 * 2.2 = 171 and y = 150 - 55 * 1.2 = 84.
    EXPECT_EQ(At(OnScreen(diagram), 171, 84), diagram.ColorLine()); // (55, 55), off the grid
    // A paint rebuilds the image: what the owner drew is gone unless OnPainted draws it again.
    diagram.Invalidate();
    ASSERT_TRUE(AwaitOnScreen([](const QImage& s) { return At(s, 171, 84) == kBackground; }));
    EXPECT_EQ(painted, shown + 1);
}

// A named action on a diagram; the name goes into the failure trace. The repaint test further down
// uses it for its requests too.
struct Drawing {
    const char* name;
    std::function<void(TDiagramm&)> draw;
};

// Every pixel that a drawing between paints changed reaches the screen, the ends and the width
// of the pen included, whatever its direction.
TEST_F(Diagramm, EveryPixelDrawnBetweenPaintsReachesTheScreen) {
    // Most coordinates end in 5 to fall between the grid lines. The line of one pixel runs from x
    // = 149 to 150.1, which makes it the smallest change that must still arrive.
    const Drawing drawings[] = {
        {"a rising line", [](TDiagramm& d) { d.DrawLine(0, 0, 100, 100); }},
        {"a falling line", [](TDiagramm& d) { d.DrawLine(5, 95, 95, 5); }},
        {"a level line", [](TDiagramm& d) { d.DrawLine(15, 55, 85, 55); }},
        {"an upright line", [](TDiagramm& d) { d.DrawLine(55, 15, 55, 85); }},
        {"a line of one pixel", [](TDiagramm& d) { d.DrawLine(45, 45, 45.5, 45); }},
        {"a large marker",
         [](TDiagramm& d) {
             d.SetMarkerGroesse(6); // stored only: no paint
             d.DrawMarker(35, 65);
         }},
        {"a marker in the pen of a line",
         [](TDiagramm& d) {
             // A line leaves the pen two pixels wide, so the marker after it covers more than its
             // own size suggests.
             d.DrawLine(25, 25, 26, 25);
             d.DrawMarker(75, 35);
         }},
        {"an XOR cursor",
         [](TDiagramm& d) {
             d.SetPenMode(TDiagramm::pmXor);
             d.DrawMarker(65, 45);
         }},
    };
    for (const Drawing& drawing : drawings) {
        SCOPED_TRACE(drawing.name);
        DiagramFixture f;
        ASSERT_TRUE(f.Show());
        ASSERT_TRUE(f.AwaitOnScreen());
        // A deep copy, so that drawing into the backing image cannot alter it.
        const QImage before = f.diagram.Image().copy();
        const int shown = f.painted;
        drawing.draw(f.diagram);
        // Without a changed picture the comparison with the screen would pass without proving
        // anything.
        ASSERT_NE(f.diagram.Image(), before);
        ASSERT_TRUE(f.AwaitOnScreen()) << "the screen differs from the picture";
        EXPECT_EQ(f.painted, shown);
    }
}

// Repaint paints at once and Invalidate later; either way the new picture reaches the screen.
TEST_F(Diagramm, ARepaintAndAnInvalidateReachTheScreen) {
    const Drawing asks[] = {
        {"Repaint", [](TDiagramm& d) { d.Repaint(); }},
        {"Invalidate", [](TDiagramm& d) { d.Invalidate(); }},
    };
    for (const Drawing& ask : asks) {
        SCOPED_TRACE(ask.name);
        DiagramFixture f;
        double level = 25;
        // This replaces the fixture's handler, so it has to count the paints itself. It reads
        // `level` at each paint, and a new level stays unseen until one happens.
        f.diagram.OnPainted = [&](TDiagramm* d) {
            ++f.painted;
            d->DrawLine(0, level, 100, level);
        };
        ASSERT_TRUE(f.Show());
        const int oldRow = 120; // YToPixel(25), off the grid
        const int newRow = 72;  // YToPixel(65)
        ASSERT_TRUE(f.AwaitOnScreen(
            [&](const QImage& s) { return At(s, 171, oldRow) == f.diagram.ColorLine(); }));
        const int shown = f.painted;
        level = 65;
        ask.draw(f.diagram);
        // Both rows are needed: the new line must appear and the old one must be gone.
        EXPECT_TRUE(f.AwaitOnScreen([&](const QImage& s) {
            return At(s, 171, newRow) == f.diagram.ColorLine() && At(s, 171, oldRow) == kBackground;
        })) << "the screen still shows the old picture";
        EXPECT_EQ(f.painted, shown + 1);
    }
}

TEST_F(Diagramm, AResizeIsAPaintWithTheNewPlotArea) {
    ASSERT_TRUE(Show());
    const int shown = painted;
    diagram.resize(400, 300);
    Settle();
    EXPECT_EQ(painted, shown + 1);
    EXPECT_EQ(diagram.Image().size(), QSize(400, 300));
    // The borders keep their sizes, so the plot now ends at 400 - 30 = 370 and 300 - 50 = 250.
    EXPECT_EQ(diagram.XToPixel(100), 370);
    EXPECT_EQ(diagram.YToPixel(0), 250);
}

TEST_F(Diagramm, PenWidthIsTwoAfterALineAndOneAfterAPaint) {
    diagram.Repaint();
    EXPECT_EQ(diagram.PenWidth(), 1);
    diagram.DrawLine(0, 0, 1, 1);
    EXPECT_EQ(diagram.PenWidth(), 2);
    // A marker takes the pen width as it finds it; only the paint below sets it back to 1.
    diagram.DrawMarker(50, 50);
    EXPECT_EQ(diagram.PenWidth(), 2);
    diagram.Repaint();
    EXPECT_EQ(diagram.PenWidth(), 1);
}

TEST_F(Diagramm, ARepaintAskedForInsideOnPaintedIsQueued) {
    ASSERT_TRUE(Show());
    int calls = 0;
    diagram.OnPainted = [&](TDiagramm* d) {
        // Asking on the first call only, as a request on every call would queue paints without
        // end.
        if (++calls == 1) d->Repaint();
    };
    diagram.Repaint();
    // A nested paint would have made this 2 already; the second call comes only once events run.
    EXPECT_EQ(calls, 1);
    Settle();
    EXPECT_EQ(calls, 2);
}

} // namespace

namespace {

// Rows below the plot that hold text: the numbers under the x axis and its caption.
int TextRowsBelow(TDiagramm& d, const QColor& text) {
    const QImage image = d.Image();
    int first = -1, last = -1;
    // Starts two rows below the plot's lower edge, which keeps the axis line itself out of the
    // count.
    for (int y = d.YToPixel(d.Ymin()) + 2; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == text) {
                if (first < 0) first = y;
                last = y;
                // One pixel in the exact text colour is enough for a row; blended edge pixels do
                // not count.
                break;
            }
    // The span from the first to the last text row, gaps between numbers and caption included:
    // rows 155 to 180 give 26. Without text it is 0.
    return first < 0 ? 0 : last - first + 1;
}

// A zoomed window's larger font grows the labels and the borders that hold them, as far as
// the diagram is taller than it is drawn for; at the labels' own size the borders stay.
TEST_F(Diagramm, AZoomedFontGrowsLabelsAndBordersWithinTheHeight) {
    ASSERT_TRUE(Show());
    const int rows = TextRowsBelow(diagram, kText);
    // With a baseline of 0 the comparisons below would hold for any picture.
    ASSERT_GT(rows, 0);
    struct Case {
        int points;
        QSize size;
        int left, top; // the plot's corner
        double rows;   // text rows below the plot, against the default diagram's
    };
    // The expected corners fit a scale of the smaller of points / 9 and height / 200. For 27
    // points at height 600 both are 3, so 50 and 30 become 150 and 90; at height 400 the height
    // limits it to 2, and at 200 to 1. The row factors 2.5 and 1.7 stay below 3 and 2 to leave
    // room for font rounding.
    const Case cases[] = {{9, {600, 400}, 50, 30, 1.0},
                          {27, {900, 600}, 150, 90, 2.5},
                          {27, {600, 400}, 100, 60, 1.7},
                          {27, {300, 200}, 50, 30, 1.0}};
    for (const Case& c : cases) {
        // The same diagram runs through all cases, so each one sets both font and size and
        // inherits neither.
        diagram.setFont(QFont(QStringLiteral("Arial"), c.points));
        diagram.resize(c.size);
        Settle();
        EXPECT_EQ(diagram.XToPixel(0), c.left) << c.points << " " << c.size.width();
        EXPECT_EQ(diagram.YToPixel(100), c.top) << c.points << " " << c.size.width();
        EXPECT_GE(TextRowsBelow(diagram, kText), rows * c.rows)
            << c.points << " " << c.size.width();
        // At scale 1 the text must not grow either, so together with the check above the row count
        // has to be equal.
        if (c.rows == 1.0) {
            EXPECT_LE(TextRowsBelow(diagram, kText), rows);
        }
    }
}

} // namespace
