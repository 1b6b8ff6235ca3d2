#include "io_page.h"

#include "analog_out_panel.h"
#include "connection_row.h"
#include "digital_row.h"
#include "meter_row.h"
#include "shape_widget.h"
#include "system_colors.h"
#include "timer_enabled.h"

#include "controls/anal.h"
#include "device/detection.h"
#include "device/facade.h"
#include "device/lab.h"
#include "recorders/measurement_settings.h"
#include "recorders/time_recorder_page.h"
#include "recorders/xy_recorder_page.h"
#include "ui/dialogs.h"
#include "ui/key_state.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace app {
namespace {

constexpr int kPollInterval = 50;
constexpr int kConnectedPollInterval = 100;
const QColor kNeedleRed(255, 0, 0);
const char* const kScale5V = "0;1;2;3;4;5";
const char* const kScale3V3 = "0;;;1;;;2;;;3;3.3";

} // namespace

IoPage::IoPage(QTimer* timer2, QStatusBar* statusBar, QWidget* parent)
    : QWidget(parent), Timer2(timer2), StatusBar1(statusBar) {
    setObjectName("TabSheet2");
    PanelMain = new QWidget(this);
    PanelMain->setObjectName("PanelMain");
    Meters = new MeterRow(PanelMain);
    Digital = new DigitalRow(PanelMain);
    Connection = new ConnectionRow(PanelMain);
    PanelAOUT = new AnalogOutPanel(this);
    // Hidden until "Erweitert" asks for it; the default window width has no room for it.
    PanelAOUT->setVisible(false);

    // The meters take the room a larger window gives; the other rows keep their height.
    auto* column = new QVBoxLayout(PanelMain);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(Meters, 1);
    column->addSpacing(6);
    column->addWidget(Digital);
    column->addSpacing(8);
    column->addWidget(Connection);

    auto* page = new QHBoxLayout(this);
    page->setContentsMargins(8, 8, 8, 8);
    page->setSpacing(12);
    page->addWidget(PanelMain, 1);
    page->addWidget(PanelAOUT);
    ConnectHandlers();
}

void IoPage::ConnectHandlers() {
    connect(Connection->Button1, &QPushButton::clicked, this, &IoPage::Button1Click);
    connect(Connection->NoHard, &QPushButton::clicked, this, &IoPage::NoHardClick);
    connect(Connection->CheckBoxNeedle, &QCheckBox::toggled, this, &IoPage::CheckBoxNeedleChange);
    connect(Connection->CheckBox2, &QCheckBox::toggled, this, &IoPage::CheckBox2Change);
    connect(Connection->CheckBoxAUTO, &QCheckBox::toggled, this, &IoPage::CheckBoxAUTOChange);
    // After the row's own handler, which has set up the lab.
    connect(Connection->ComboBoxLab, &QComboBox::currentIndexChanged, this,
            &IoPage::ComboBoxLabChange);
    for (int bit = 0; bit < 8; ++bit)
        connect(Digital->lamps[bit], &ShapeWidget::Clicked, this, [this, bit] { LampClick(bit); });
    Digital->SetLampsSwitchable(device::LabHasSwitches());
}

void IoPage::ShowStatus(const std::string& text) {
    StatusBar1->showMessage(QString::fromStdString(text));
}

void IoPage::Timer2Timer() {
    // A program step or a recorder may have lost the interface since the last tick.
    if (device::TakeConnectionLost()) NoHardClick();
    // Setting an active timer's interval restarts it, which would stretch every period by the
    // work of the tick.
    const int interval = device::IsConnected() ? kConnectedPollInterval : kPollInterval;
    if (Timer2->interval() != interval) Timer2->setInterval(interval);
    const int a = ReadOrDisconnect([] { return device::ReadAnalog(1); });
    const int b = ReadOrDisconnect([] { return device::ReadAnalog(2); });
    const double countsPerVolt = Connection->CheckBox2->isChecked() ? recorders::kCountsPerVolt3V3
                                                                    : recorders::kCountsPerVolt5V;
    Meters->ShowReadings(a, b, countsPerVolt);
    Digital->ShowInputs(ReadOrDisconnect(&device::ReadInputs));
    if (Digital->ToggleBoxGet() != device::LastOutputs()) Digital->ToggleBoxSet();
    PanelAOUT->Anal3->SetValue(device::LastAnalogOut());
}

// A failed serial reply ends the connection; the value shown then comes from the path now in
// force (I2C or simulation) instead of the -1, which would light every lamp for one tick.
int IoPage::ReadOrDisconnect(const std::function<int()>& read) {
    const int value = read();
    if (value >= 0) return value;
    NoHardClick();
    return read();
}

void IoPage::Button1Click() {
    Timer2->stop();
    const device::ConnectResult result = device::ConnectProcedure(
        Connection->SelectedPort(), ui::CtrlKeyDown(), [](const std::string& text) {
            ui::CurrentDialogs().Information("Trovela", QString::fromStdString(text));
        });
    ShowStatus(result.message);
    PanelAOUT->TrackBarDACChange();
    if (result.connected) device::WriteOutputs(static_cast<std::uint8_t>(Digital->ToggleBoxGet()));
    Connection->CheckBoxNeedle->setChecked(result.connected);
    if (!Connection->CheckBoxAUTO->isChecked()) Timer2->start();
}

void IoPage::NoHardClick() {
    device::ClosePort();
    Connection->CheckBoxNeedle->setChecked(device::IsConnected());
    ShowStatus(" Verbindung getrennt, Simulation aktiv.");
}

void IoPage::CheckBoxNeedleChange() {
    Meters->SetNeedleColor(Connection->CheckBoxNeedle->isChecked() ? kNeedleRed : MenuText());
}

void IoPage::CheckBox2Change() {
    const bool threeVolt = Connection->CheckBox2->isChecked();
    const recorders::VoltageModeRanges ranges = recorders::RangesForVoltageMode(threeVolt);
    recorders::SetCountsPerVolt(ranges.countsPerVolt);
    Meters->SetScale(threeVolt ? kScale3V3 : kScale5V);
    PanelAOUT->SetScale(threeVolt ? kScale3V3 : kScale5V);
    // The XY ranges first: the time page repaints last, as the switch ends with that repaint.
    TabSheet4->ApplyVoltageMode(ranges);
    TabSheet3->ApplyVoltageMode(ranges);
}

void IoPage::CheckBoxAUTOChange() {
    SetTimerEnabled(Timer2, !Connection->CheckBoxAUTO->isChecked());
}

void IoPage::ComboBoxLabChange() {
    ShowStatus(" Versuchsaufbau: " + device::CurrentLabName());
    Digital->SetLampsSwitchable(device::LabHasSwitches());
}

// The lamp shows its new state at once, not only at the next poll (which "Messungen Stop" may
// hold back).
void IoPage::LampClick(int bit) {
    if (!device::ToggleLabSwitch(bit)) return;
    Digital->ShowInputs(ReadOrDisconnect(&device::ReadInputs));
}

void IoPage::SetGrowth(double growth) {
    Digital->SetGrowth(growth);
    Meters->SetGrowth(growth);
}

namespace {

// Puts widgets into the Tab chain just before place. Qt refuses to order a widget that takes
// no focus, so they go in after the nearest one before place that does.
void PutBefore(QWidget* place, std::initializer_list<QWidget*> widgets) {
    QWidget* anchor = place->previousInFocusChain();
    while (anchor != place && anchor->focusPolicy() == Qt::NoFocus)
        anchor = anchor->previousInFocusChain();
    for (QWidget* w : widgets) {
        QWidget::setTabOrder(anchor, w);
        anchor = w;
    }
}

} // namespace

void IoPage::FollowLayoutInTabOrder() {
    PutBefore(Digital->lamps[0], {Meters->Anal1, Meters->Anal2});
    PutBefore(PanelAOUT->TrackBarDAC, {PanelAOUT->Anal3});
}

void IoPage::AnalClick() {
    Connection->CheckBox2->setChecked(!Connection->CheckBox2->isChecked());
}

} // namespace app
