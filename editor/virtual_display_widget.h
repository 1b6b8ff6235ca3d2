#pragma once
// The 4x20 character display as the glass of a real one shows it: dark characters on a
// yellow-green face while the backlight is on, on a dim face while it is off. It shows the
// controller model that the display driver feeds with every expander byte, so it works with
// and without a display on the bus. It can be a page's child or a small window of its own.
#include "device/hd44780.h"
#include "device/lcd.h"

#include <QTimer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <string>

namespace editor {

class VirtualDisplayWidget : public QWidget {
    Q_OBJECT
public:
    // The driver calls the model once per expander byte, and a row of text is dozens of bytes;
    // the widget reads the model's change counter at this period while it is shown instead.
    static constexpr int kPollMilliseconds = 40;

    explicit VirtualDisplayWidget(QWidget* parent = nullptr,
                                  const device::Hd44780& display = device::VirtualDisplay());

    // What the widget shows now: four rows of 20 characters, and the backlight.
    QString RowText(int row) const;
    bool BacklightShown() const { return backlight_; }

    // Where a row's and column's character sits; the cells keep a fixed pitch whatever glyph
    // they hold.
    QRect CellRect(int row, int column) const;

    // As a window of its own: shown beside the anchor's window where the screen has room,
    // otherwise over the anchor's right edge, so it never covers the anchor's left part.
    void ShowBeside(const QWidget& anchor);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void VisibilityChanged(bool visible);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Refresh();
    void DescribeRows();
    QRect Glass() const;
    void DrawCell(QPainter& painter, const QRect& cell, std::uint8_t code) const;

    const device::Hd44780& display_;
    QTimer* poll_;
    std::uint64_t version_;
    std::array<std::string, device::Hd44780::kRows> codes_;
    bool backlight_ = false;
};

} // namespace editor
