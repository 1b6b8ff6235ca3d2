#pragma once
// How large the window draws itself. The zoom (Strg+Plus, Strg+Minus, Strg+0; 100 % to 300 %)
// scales the fonts, and with them the controls, of every page. Beyond that the I/O page grows
// with the room it gets: maximised on a projector its lamps, toggles, values and the status
// line are read from the back of a room.
#include <QObject>
#include <QSize>

class QMainWindow;
class QStatusBar;

namespace app {

class IoPage;

class WindowScale : public QObject {
    Q_OBJECT
public:
    // defaultSize: the window's size at 100 %, against which the room is measured; tabs: the
    // page captions, which grow with the I/O page and the status line.
    WindowScale(QMainWindow* window, IoPage* io, QStatusBar* status, QWidget* tabs,
                QSize defaultSize);

    int ZoomPercent() const { return percent_; }
    // Applies a zoom (clamped to the range); a window in its normal state takes the default
    // size times the zoom, as far as the screen allows.
    void SetZoomPercent(int percent);
    // The keys: one step up or down, or back to 100 %; each is kept for the next start.
    void ZoomIn();
    void ZoomOut();
    void ZoomReset();

    // Widgets with a font of their own (the start page's title, the program list) follow the
    // zoom too; the window calls this again for pages it builds later.
    void ScaleOwnFonts();

    // The factor the I/O page and the status line are drawn at: the zoom, or more where the
    // window is larger than its default size times the zoom.
    double Growth() const { return growth_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Step(int percent);
    void FollowRoom();

    QMainWindow* window_;
    IoPage* io_;
    QStatusBar* status_;
    QWidget* tabs_;
    QSize defaultSize_;
    QSize zoomedSize_; // the size the last zoom left the window at
    bool followsZoom_ = true;
    int basePixels_;
    int percent_ = 100;
    double growth_ = 1.0;
};

} // namespace app
