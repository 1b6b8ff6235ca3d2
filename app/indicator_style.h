#pragma once
// The square of a check box, the circle of a radio button and a button's icon are drawn at a
// fixed size by the style. In a window whose fonts are zoomed (or grown with
// the room on a projector) they grow with the font of their control, so a 3x caption does not sit
// beside a tiny indicator, and a button with an icon only keeps the height of its row. At the
// window's base font the style draws as before.
#include <QProxyStyle>

class QObject;

namespace app {

class IndicatorStyle : public QProxyStyle {
    Q_OBJECT
public:
    // Becomes the application's style (once), on top of the one in use.
    static void Install();
    // The font size in pixels at which the controls in window are drawn at their own size;
    // given to the application, for every window that has none of its own.
    static void SetBasePixels(QObject* window, int pixels);

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;

private:
    explicit IndicatorStyle(QStyle* base);
};

} // namespace app
