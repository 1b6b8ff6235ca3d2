#pragma once

#include "controls/diagramm.h"
#include "image_probe.h"

#include <QTest>

// A default 300 x 200 diagram (plot area 50..270 x 30..150) with colours that are easy to tell
// apart, counting its paints.
struct DiagramFixture {
    static inline const QColor kBackground{255, 255, 255};
    static inline const QColor kGrid{0, 0, 255};
    static inline const QColor kText{255, 0, 255};

    TDiagramm diagram;
    int painted = 0;
    TDiagramm* sender = nullptr;

    DiagramFixture() {
        diagram.SetColor(kBackground);
        diagram.SetColorGrid(kGrid);
        diagram.SetColorText(kText);
        diagram.OnPainted = [this](TDiagramm* s) {
            ++painted;
            sender = s;
        };
    }
    // Shows the diagram on the offscreen screen and lets its first paint happen.
    bool Show() {
        diagram.show();
        if (!QTest::qWaitForWindowExposed(&diagram)) return false;
        QCoreApplication::processEvents();
        return true;
    }
    // Runs the queued paints, as the event loop would between two timer ticks.
    void Settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // Runs the event loop until the screen shows the diagram's picture, every pixel of it, and
    // `also` holds for what it shows; false when that does not come about.
    template <typename Check>
    bool AwaitOnScreen(Check also) {
        return QTest::qWaitFor(
            [&] {
                const QImage shown = OnScreen(diagram);
                return shown == diagram.Image().convertToFormat(QImage::Format_RGB32) &&
                       also(shown);
            },
            10000);
    }
    bool AwaitOnScreen() {
        return AwaitOnScreen([](const QImage&) { return true; });
    }
};
