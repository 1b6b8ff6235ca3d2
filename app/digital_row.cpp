/*
 * Shows the input byte on eight lamps and lets eight toggles set the output byte. Inputs arrive
 * through ShowInputs, which redraws only on a change. Outputs go both ways: ToggleBoxClick sends
 * the toggles' sum to the device, and ToggleBoxSet brings the toggles back to the device's last
 * byte when something else has written it. The event filter adds the focus handling and the
 * hexadecimal tips of the two value labels.
 */
#include "digital_row.h"

#include "named_widgets.h"
#include "shape_widget.h"
#include "toggle_box.h"

#include "device/facade.h"
#include "ui/spoken_label.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <cmath>

namespace app {
namespace {

const QColor kLampOn(255, 255, 0);
const QColor kLampOff(128, 128, 128);

// Indexed by bit, like the lamps; SetLampsSwitchable rebuilds each tip from this table.
const char* const kLampHints[8] = {
    "0\nArduino Pin 2", "1\nArduino Pin 3", "2\nArduino Pin 4", "3\nArduino Pin 5",
    "4\nArduino Pin 6", "5\nArduino Pin 7", "6\nArduino Pin 8", "7\nArduino Pin 9",
};
const char* const kToggleHints[8] = {
    "Bit 0\nArduino Pin 10\nDigiSpark Pin 0",
    "Bit 1\nArduino Pin 11",
    "Bit 2\nArduino Pin 12",
    "Bit 3\nArduino Pin 13",
    "Bit 4\nArduino Pin A2",
    "Bit 5\nArduino Pin A3",
    "Bit 6\nArduino Pin A4",
    "Bit 7\nArduino Pin A5",
};

const char* const kInputsName = "Wert der digitalen Eingänge";
const char* const kOutputsName = "Wert der digitalen Ausgänge";
// Lamps and toggles grow by the page's growth to this power.
constexpr double kControlGrowthPower = 1.25;

// Starts with a line break because it is appended to a lamp hint as its third line.
const char* const kSwitchHint = "\nKlick oder Leertaste: Schalter umlegen";

QHBoxLayout* PanelRow(QFrame* panel, int spacing) {
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(4, 3, 4, 3);
    row->setSpacing(spacing);
    return row;
}

} // namespace

DigitalRow::DigitalRow(QWidget* parent) : QWidget(parent) {
    setObjectName("DigitalRow");
    Label6 = NamedLabel("Label6", "Digitale Eingänge", this);
    Label7 = NamedLabel("Label7", "Digitale Ausgänge", this);

    PanelIN = NamedPanel("PanelIN", this);
    QHBoxLayout* inRow = PanelRow(PanelIN, 2);
    for (int bit = 0; bit < 8; ++bit)
        lamps[bit] = AddLamp(bit, inRow);
    LabelIN = ValueLabel("LabelIN");
    // Bypasses ShowInputs, so shownInputs_ stays -1 and the first poll colours the lamps even if
    // it brings 0.
    ShowValue(LabelIN, kInputsName, 0);

    PanelOUT = NamedPanel("PanelOUT", this);
    QHBoxLayout* outRow = PanelRow(PanelOUT, 1);
    for (int bit = 0; bit < 8; ++bit)
        toggles[bit] = AddToggle(bit, outRow);
    LabelOUT = ValueLabel("LabelOUT");
    ShowValue(LabelOUT, kOutputsName, 0);
    // Taken before any growth is applied, as SetGrowth multiplies this base height each time
    // instead of the height last set.
    toggleHeight_ = toggles[0]->sizeHint().height();

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(2);
    auto* inLine = new QHBoxLayout;
    inLine->addWidget(PanelIN, 1);
    inLine->addWidget(LabelIN);
    auto* outLine = new QHBoxLayout;
    outLine->addWidget(PanelOUT, 1);
    outLine->addWidget(LabelOUT);
    grid->addWidget(Label6, 0, 0);
    grid->addWidget(Label7, 0, 1);
    grid->addLayout(inLine, 1, 0);
    grid->addLayout(outLine, 1, 1);
    FitToFont();
}

// The tag is the bit's value and the object name is offset by two: bit 0 gives Shape2 with tag 1,
// bit 7 gives Shape9 with tag 128.
ShapeWidget* DigitalRow::AddLamp(int bit, QHBoxLayout* row) {
    auto* lamp = new ShapeWidget(ShapeWidget::Form::Circle, 1 << bit, PanelIN);
    lamp->setObjectName(QStringLiteral("Shape%1").arg(bit + 2));
    lamp->setToolTip(kLampHints[bit]);
    lamp->setAccessibleName(QStringLiteral("Digitaler Eingang %1").arg(bit));
    row->addWidget(lamp);
    return lamp;
}

ToggleBox* DigitalRow::AddToggle(int bit, QHBoxLayout* row) {
    auto* toggle = new ToggleBox(QStringLiteral("&%1").arg(bit), 1 << bit, PanelOUT);
    toggle->setObjectName(QStringLiteral("ToggleBox%1").arg(bit));
    toggle->setToolTip(kToggleHints[bit]);
    toggle->setAccessibleName(QStringLiteral("Digitaler Ausgang %1").arg(bit));
    // Ignoring the width hint lets the eight toggles share the panel evenly; the minimum width
    // from FitToFont keeps the digit readable.
    toggle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    row->addWidget(toggle);
    // Uses clicked, not toggled: setChecked in ToggleBoxSet emits no clicked, so showing the
    // device's byte does not write it back.
    connect(toggle, &QPushButton::clicked, this, [this, toggle] { ToggleBoxClick(toggle); });
    // Focus on toggles 1 to 7 counts as a click on them; toggle 0 only answers clicks.
    if (bit != 0) toggle->installEventFilter(this);
    return toggle;
}

// Room for "255" whatever is shown: a label of fixed size never asks the page to lay itself
// out again, and every relayout of the page repaints the whole tab.
QLabel* DigitalRow::ValueLabel(const char* name) {
    QLabel* label = NamedLabel(name, "0", this);
    // Painting its own background, a new number does not repaint the page behind it.
    label->setAutoFillBackground(true);
    label->installEventFilter(this);
    return label;
}

// Sizes that follow the font: taken at start and whenever the page's font grows or shrinks.
void DigitalRow::FitToFont() {
    // The null checks allow a call before the labels and toggles have been made.
    for (QLabel* label : {LabelIN, LabelOUT})
        if (label)
            label->setFixedSize(label->fontMetrics().horizontalAdvance("000") + 6,
                                label->sizeHint().height());
    for (ToggleBox* toggle : toggles)
        if (toggle) toggle->setMinimumWidth(toggle->fontMetrics().horizontalAdvance("0") + 10);
}

void DigitalRow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) FitToFont();
    QWidget::changeEvent(event);
}

// With a growth of 2 the controls grow by 2^1.25, about 2.38, so a toggle 24 pixels high becomes
// 57.
void DigitalRow::SetGrowth(double growth) {
    const double controls = std::pow(growth, kControlGrowthPower);
    for (ShapeWidget* lamp : lamps)
        lamp->SetGrowth(controls);
    for (ToggleBox* toggle : toggles) {
        toggle->SetLitFace(growth > 1.0);
        if (growth > 1.0) {
            toggle->setFixedHeight(static_cast<int>(std::lround(toggleHeight_ * controls)));
        } else {
            // setFixedHeight set both limits; releasing both lets the size hint decide the height
            // again.
            toggle->setMinimumHeight(0);
            toggle->setMaximumHeight(QWIDGETSIZE_MAX);
        }
    }
}

void DigitalRow::ShowValue(QLabel* label, const char* what, int value) {
    const QString text = QString::number(value);
    SetTextIfChanged(label, text);
    ui::NameWithShownText(label, QString::fromUtf8(what), text);
}

// Watches the value labels for Enter and toggles 1 to 7 for FocusIn. The event is passed on, so
// the widgets still handle it themselves. Focus alone changes no check state, so ToggleBoxClick
// then writes the same byte again.
bool DigitalRow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Enter) {
        if (watched == LabelIN) LabelINMouseEnter();
        if (watched == LabelOUT) LabelOUTMouseEnter();
    }
    if (event->type() == QEvent::FocusIn) {
        if (auto* toggle = qobject_cast<ToggleBox*>(watched)) ToggleBoxClick(toggle);
    }
    return QWidget::eventFilter(watched, event);
}

void DigitalRow::ShowInputs(int inputs) {
    // Twenty polls a second mostly bring the byte already shown.
    if (inputs == shownInputs_) return;
    shownInputs_ = inputs;
    ShowValue(LabelIN, kInputsName, inputs);
    // An input byte of 5 matches tags 1 and 4, so lamps 0 and 2 are lit and the rest are off.
    for (ShapeWidget* lamp : lamps) {
        const bool on = (inputs & lamp->Tag()) != 0;
        lamp->SetBrushColor(on ? kLampOn : kLampOff);
        lamp->SetLit(on);
        // A screen reader cannot see the colour; it reads the state from the description.
        const QString state = on ? "an" : "aus";
        if (lamp->accessibleDescription() != state) lamp->setAccessibleDescription(state);
    }
    const QString hint = HexHint(inputs);
    if (LabelIN->toolTip() != hint) LabelIN->setToolTip(hint);
}

void DigitalRow::SetLampsSwitchable(bool switchable) {
    for (int bit = 0; bit < 8; ++bit) {
        lamps[bit]->SetClickable(switchable);
        // Built from the table rather than from the present tip, so repeated calls do not pile up
        // the switch line.
        lamps[bit]->setToolTip(QString(kLampHints[bit]) + (switchable ? kSwitchHint : ""));
    }
}

// Each tag is a different bit, so the sum equals the combined bits: toggles 0 and 3 down give 1 +
// 8 = 9, all eight give 255.
int DigitalRow::ToggleBoxGet() const {
    int sum = 0;
    for (const ToggleBox* toggle : toggles)
        if (toggle->isChecked()) sum += toggle->Tag();
    return sum & 0xFF;
}

// IoPage calls this on a poll when the toggles' sum differs from the device's last outputs.
void DigitalRow::ToggleBoxSet() {
    const int value = device::LastOutputs();
    for (ToggleBox* toggle : toggles) {
        toggle->setChecked((value & toggle->Tag()) == toggle->Tag());
        toggle->FollowCaptionColor();
    }
    ShowOutputs(value);
}

// The whole byte is written, not just the sender's bit. The check state has already changed when
// clicked arrives: with toggle 1 down, pressing toggle 0 writes 3.
void DigitalRow::ToggleBoxClick(ToggleBox* sender) {
    const int value = ToggleBoxGet();
    device::WriteOutputs(static_cast<std::uint8_t>(value));
    ShowOutputs(value);
    sender->FollowCaptionColor();
}

void DigitalRow::ShowOutputs(int value) {
    ShowValue(LabelOUT, kOutputsName, value);
}

void DigitalRow::LabelINMouseEnter() {
    LabelIN->setToolTip(HexHint(device::LastInputs()));
}

// ShowOutputs leaves the tip alone; it is made here on entering, before Qt's delay for showing it
// has passed.
void DigitalRow::LabelOUTMouseEnter() {
    LabelOUT->setToolTip(HexHint(device::LastOutputs()));
}

} // namespace app
