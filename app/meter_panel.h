#pragma once
// The sunken panel a needle meter lives in. The meter's drawing is laid out for one shape, so
// the panel keeps that shape whatever room the page gives it: the meter is the largest
// rectangle of its proportions that fits, centred, and its texts grow with it.
#include <QFrame>

class TAnal;

namespace app {

class MeterPanel : public QFrame {
    Q_OBJECT
public:
    explicit MeterPanel(const char* name, QWidget* parent = nullptr);

    // Takes the meter in; the panel sets its geometry from then on.
    void SetMeter(TAnal* meter);
    TAnal* Meter() const { return meter_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // How much larger than at the default window the page is drawn (1 or more): a zoomed page
    // scrolls rather than squeeze the meters below the size of its other texts.
    void SetGrowth(double growth);

    // Width to height of the meter's face, and the meter height at which its texts have the
    // window font's size.
    static constexpr int kAspectWidth = 2;
    static constexpr int kAspectHeight = 1;
    static constexpr int kReferenceHeight = 119;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceMeter();

    TAnal* meter_ = nullptr;
    double growth_ = 1.0;
};

} // namespace app
