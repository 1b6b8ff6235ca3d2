#pragma once
// A busy progress bar (range 0..0) is animated by the style at its frame rate: some 60 ticks
// and repaints a second of the bar and everything behind it, which keeps a core busy on an
// idle page. This draws the bar's moving block itself and moves it a few times a second, only
// while the bar is busy and shown.
#include <QObject>
#include <QProxyStyle>

class QProgressBar;
class QTimer;

namespace app {

class BusyBarPace : public QProxyStyle {
    Q_OBJECT
public:
    // Becomes the bar's style and lives as long as the bar.
    BusyBarPace(QProgressBar* bar, int intervalMs);

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;

    // Moves the block by one place while the bar is busy; the timer calls it while the bar is
    // shown.
    void Step();
    bool Moving() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Busy() const;

    QProgressBar* bar_;
    QTimer* timer_;
    int phase_ = 0;
};

} // namespace app
