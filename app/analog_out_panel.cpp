/*
 * Lets the user set the analog output with a slider and mirrors its value on a meter. Slider
 * moves, the wheel's included, arrive through valueChanged at one handler, which updates the
 * meter, then the caption, then the device. The unit shared by slider, meter and device is the
 * count from 0 to 255; volts appear in the caption alone.
 */
#include "analog_out_panel.h"

#include "meter_panel.h"
#include "named_widgets.h"

#include "controls/anal.h"
#include "device/facade.h"
#include "recorders/measurement_settings.h"

#include <QEvent>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace app {

AnalogOutPanel::AnalogOutPanel(QWidget* parent) : QWidget(parent) {
    setObjectName("PanelAOUT");
    Label5 = NamedLabel("Label5", "Analoger Ausgang A", this);
    Panel3 = new MeterPanel("Panel3", this);
    Label8 = NamedLabel("Label8", "Analogausgang: PWM oder DAC", this);
    Label8->setToolTip("PWM-Voreinstellung am Arduino: Pin 10~");
    TrackBarDAC = new QSlider(Qt::Horizontal, this);
    TrackBarDAC->setObjectName("TrackBarDAC");
    TrackBarDAC->setAccessibleName("Analogausgang: PWM oder DAC");
    TrackBarDAC->setRange(0, 255);
    TrackBarDAC->setTickInterval(50);
    TrackBarDAC->setTickPosition(QSlider::TicksBelow);
    TrackBarDAC->setPageStep(5);
    TrackBarDAC->setCursor(Qt::PointingHandCursor);
    Label8->setBuddy(TrackBarDAC);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(Label5);
    column->addWidget(Panel3);
    column->addSpacing(6);
    column->addWidget(Label8);
    column->addWidget(TrackBarDAC);
    column->addStretch(1);

    connect(TrackBarDAC, &QSlider::valueChanged, this, &AnalogOutPanel::TrackBarDACChange);
    // A press that does not move the slider emits no valueChanged, so this connection lets it send
    // the current value again.
    connect(TrackBarDAC, &QSlider::sliderPressed, this, &AnalogOutPanel::TrackBarDACChange);
    TrackBarDAC->installEventFilter(this);
}

bool AnalogOutPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == TrackBarDAC && event->type() == QEvent::Wheel) {
        TrackBarDACMouseWheel(static_cast<QWheelEvent*>(event)->angleDelta().y());
        // Returning true keeps the event from the slider, whose own wheel handling would otherwise
        // move it a second time.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void AnalogOutPanel::TrackBarDACChange() {
    const int position = TrackBarDAC->value();
    Anal3->SetValue(position);
    ShowCaption();
    // The slider's range makes the narrowing cast lossless.
    device::WriteAnalog(static_cast<std::uint8_t>(position));
}

// A usual wheel notch is 120 units: +120 moves the slider up by 1, -240 down by 2. The integer
// division drops the rest, so a delta of 60 moves nothing.
void AnalogOutPanel::TrackBarDACMouseWheel(int wheelDelta) {
    // setValue clamps to 0..255 and runs TrackBarDACChange through valueChanged.
    TrackBarDAC->setValue(TrackBarDAC->value() + wheelDelta / 120);
}

void AnalogOutPanel::SetScale(const QString& scale) {
    Anal3->SetScale(scale);
    Anal3->SetMax(255);
    // The value stays the same, but its voltage depends on the counts per volt, so those must be
    // up to date before this call.
    ShowCaption();
}

void AnalogOutPanel::ShowCaption() {
    Anal3->SetCaption(Volts(Anal3->Value() / recorders::CountsPerVolt()));
}

} // namespace app
