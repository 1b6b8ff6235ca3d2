#pragma once

#include "controls/glyph_cache.h"

#include <QColor>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

// Moving-coil voltmeter: a 90 degree arc scale with labelled major and plain minor ticks, a
// needle, the unit "Volt", a caption in the top-left corner and the raw value in a band below.
//
// Every setter ignores a value equal to the stored one and an out-of-range value; any other
// write repaints at once (synchronously), because the I/O panel writes on every poll and expects
// the meter to be current when the handler returns.
class TAnal : public QWidget {
    Q_OBJECT

public:
    explicit TAnal(QWidget* owner = nullptr);

    // Background of the scale area; default: the palette's Base colour.
    QColor BKColor() const { return bkColor_; }
    void SetBKColor(const QColor& value);
    // The value band below the scale; default: the disabled text colour.
    QColor BBColor() const { return bbColor_; }
    void SetBBColor(const QColor& value);
    // Pen of the needle; default: the palette's WindowText colour.
    QColor NeedleColor() const { return needleColor_; }
    void SetNeedleColor(const QColor& value);
    // Needle position, never clamped: beyond Max the needle swings past the right end.
    int Value() const { return value_; }
    void SetValue(int value);
    // Value at the right end of the scale; 2 and above, default 255.
    int Max() const { return max_; }
    void SetMax(int value);
    // Minor ticks between two major ticks; 0 to 10, default 1.
    int Minor() const { return minor_; }
    void SetMinor(int value);
    // Major-tick labels separated by ';' (empty pieces leave a tick unlabelled); at least three
    // characters, default "0;1;2;3;4;5".
    QString Scale() const { return scale_; }
    void SetScale(const QString& value);
    // Text in the top-left corner; default "Volt".
    QString Caption() const { return caption_; }
    void SetCaption(const QString& value);
    // Value and Caption of one reading: one paint of the parts they change, queued with the
    // other changes of a poll (one flush to the screen instead of one a meter and setter).
    void SetReading(int value, const QString& caption);

    // What a screen reader says of the meter: its name, the caption and the value.
    QString ReadingText() const;

    // How much larger than at its reference size the meter is drawn: texts and their offsets
    // grow by this factor, so that a meter scaled up keeps its proportions. Default 1.
    double Zoom() const { return zoom_; }
    void SetZoom(double value);

    // Fired by a left click (press and release inside the control), and by Space while the
    // meter has the keyboard focus, with the meter as sender.
    std::function<void(TAnal* sender)> OnClick;

    // Pen width of needle and ticks: one pixel at the reference size, thicker as the meter
    // grows, so that they stay visible from afar.
    int Stroke() const;

    // The whole meter as one paint draws it.
    QImage Render() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    template <typename T>
    void Assign(T& field, const T& value);
    template <typename T>
    void AssignFace(T& field, const T& value);
    // The parts that do not move with a reading: scale area, ticks, labels, "Volt". Drawn once
    // per size and look, so that a reading repaints only the needle and the numbers.
    const QImage& Face() const;
    // The moving parts; where: the part of the control being painted.
    void DrawReading(QPainter& p, const QRegion& where) const;
    // Where needle, caption and number of the current reading are drawn.
    QRegion ReadingRegion() const;
    // Width of a caption or number in the meter's font. Measured character by character and
    // kept, as shaping the texts anew at every poll cost more than drawing them.
    int TextWidth(const QString& text) const;
    const QFontMetrics& Metrics() const;
    // What depends on size, zoom, font or look is worked out again at the next use.
    void ForgetLayout();
    void TellReading(bool valueChanged);
    void ChangeReading(int value, const QString& caption, void (QWidget::*paint)(const QRegion&));

    QColor bkColor_;
    QColor bbColor_;
    QColor needleColor_;
    int value_ = 0;
    int max_ = 255;
    int minor_ = 1;
    QString scale_ = QStringLiteral("0;1;2;3;4;5");
    QString caption_ = QStringLiteral("Volt");
    double zoom_ = 1.0;
    bool pressed_ = false;
    mutable QImage face_; // null when it must be drawn anew
    mutable std::optional<QFontMetrics> metrics_;
    mutable QHash<QChar, int> advances_;
    mutable std::optional<QRegion> shown_; // where the reading on screen was drawn
    mutable controls::GlyphCache glyphs_;
};
