#include "io_page.h"

#include "shape_widget.h"
#include "system_colors.h"
#include "timer_enabled.h"
#include "toggle_box.h"

#include "controls/anal.h"
#include "device/detection.h"
#include "device/facade.h"
#include "device/i2c_bus.h"
#include "device/port_discovery.h"
#include "device/settings.h"
#include "recorders/measurement_settings.h"
#include "recorders/time_recorder_page.h"
#include "recorders/xy_recorder_page.h"
#include "ui/dialogs.h"
#include "ui/key_state.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace app {
namespace {

constexpr int kPollInterval = 50;
constexpr int kConnectedPollInterval = 100;
const QColor kNeedleRed(255, 0, 0);
const QColor kLampOn(255, 255, 0);
const QColor kLampOff(128, 128, 128);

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

QString HexHint(int value) {
    return QStringLiteral("0x") +
           QStringLiteral("%1").arg(value & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}

QString Volts(double volts) {
    return QLocale().toString(volts, 'f', 2);
}

QLabel* NamedLabel(const char* name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

QFrame* NamedPanel(const char* name, QWidget* parent) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Sunken);
    return panel;
}

// A meter panel: the meter fills it with a small margin, as the meters are created later.
QFrame* MeterPanel(const char* name, QWidget* parent) {
    QFrame* panel = NamedPanel(name, parent);
    // The meter's face is drawn for about 3:2; a taller panel would only grow its value band.
    panel->setMinimumWidth(190);
    panel->setFixedHeight(127);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(3, 3, 3, 3);
    return panel;
}

QLabel* I2cLabel(const char* name, const QString& text, QWidget* parent) {
    QLabel* label = NamedLabel(name, text, parent);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, QColor(255, 0, 0));
    label->setPalette(p);
    label->setVisible(false);
    return label;
}

QCheckBox* NamedCheckBox(const char* name, const QString& text, QWidget* parent) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    return box;
}

} // namespace

IoPage::IoPage(QTimer* timer2, QStatusBar* statusBar, QWidget* parent)
    : QWidget(parent), Timer2(timer2), StatusBar1(statusBar) {
    setObjectName("TabSheet2");
    auto* page = new QHBoxLayout(this);
    page->setContentsMargins(8, 8, 8, 8);
    page->setSpacing(12);

    PanelMain = new QWidget(this);
    PanelMain->setObjectName("PanelMain");
    auto* column = new QVBoxLayout(PanelMain);
    column->setContentsMargins(0, 0, 0, 0);
    page->addWidget(PanelMain);

    BuildMeterRow();
    BuildDigitalRow();
    BuildConnectionRow();
    BuildAnalogOutPanel();
    page->addWidget(PanelAOUT, 0, Qt::AlignTop);
    ConnectHandlers();
}

void IoPage::BuildMeterRow() {
    QWidget* main = PanelMain;
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(2);
    LabelE1 = NamedLabel("LabelE1", "Analog Eingang A", main);
    LabelE1->setToolTip("Arduino Pin A0\nDigiSpark Pin 4");
    LabelE2 = NamedLabel("LabelE2", "Analog-Eingang B", main);
    LabelE2->setToolTip("Arduino Pin A1\nDigiSpark Pin 5");
    Panel1 = MeterPanel("Panel1", main);
    Panel2 = MeterPanel("Panel2", main);
    grid->addWidget(LabelE1, 0, 0);
    grid->addWidget(LabelE2, 0, 1);
    grid->addWidget(Panel1, 1, 0);
    grid->addWidget(Panel2, 1, 1);
    static_cast<QVBoxLayout*>(main->layout())->addLayout(grid);
}

void IoPage::BuildDigitalRow() {
    QWidget* main = PanelMain;
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(2);
    Label6 = NamedLabel("Label6", "Digitale Eingänge", main);
    Label7 = NamedLabel("Label7", "Digitale Ausgänge", main);

    PanelIN = NamedPanel("PanelIN", main);
    auto* inRow = new QHBoxLayout(PanelIN);
    inRow->setContentsMargins(4, 3, 4, 3);
    inRow->setSpacing(2);
    for (int bit = 0; bit < 8; ++bit) {
        auto* lamp = new ShapeWidget(ShapeWidget::Form::Circle, 1 << bit, PanelIN);
        lamp->setObjectName(QStringLiteral("Shape%1").arg(bit + 2));
        lamp->setToolTip(kLampHints[bit]);
        lamps[bit] = lamp;
        inRow->addWidget(lamp);
    }
    LabelIN = NamedLabel("LabelIN", "0", main);
    LabelIN->setMinimumWidth(LabelIN->fontMetrics().horizontalAdvance("000") + 4);

    PanelOUT = NamedPanel("PanelOUT", main);
    auto* outRow = new QHBoxLayout(PanelOUT);
    outRow->setContentsMargins(4, 3, 4, 3);
    outRow->setSpacing(1);
    for (int bit = 0; bit < 8; ++bit) {
        auto* toggle = new ToggleBox(QStringLiteral("&%1").arg(bit), 1 << bit, PanelOUT);
        toggle->setObjectName(QStringLiteral("ToggleBox%1").arg(bit));
        toggle->setToolTip(kToggleHints[bit]);
        toggle->setMinimumWidth(toggle->fontMetrics().horizontalAdvance("0") + 10);
        toggle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        toggles[bit] = toggle;
        outRow->addWidget(toggle);
    }
    LabelOUT = NamedLabel("LabelOUT", "0", main);
    LabelOUT->setMinimumWidth(LabelIN->minimumWidth());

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
    auto* column = static_cast<QVBoxLayout*>(main->layout());
    column->addSpacing(6);
    column->addLayout(grid);
}

void IoPage::BuildConnectionRow() {
    QWidget* main = PanelMain;
    Label9 = NamedLabel("Label9", "Schnittstellen:", main);
    ListBoxCOM = new QListWidget(main);
    ListBoxCOM->setObjectName("ListBoxCOM");
    ListBoxCOM->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBoxCOM->setMinimumHeight(60);
    Shape1 = new ShapeWidget(ShapeWidget::Form::Rectangle, 0, main);
    Shape1->setObjectName("Shape1");
    Shape1->SetBrushColor(GradientActiveCaption());
    Shape1->setFixedHeight(5);

    Button1 = new QPushButton("Seriell &verbinden", main);
    Button1->setObjectName("Button1");
    // Drawn as the default button; the window presses it for a Return no other control takes.
    Button1->setDefault(true);
    Button1->setEnabled(false);
    Button1->setToolTip("Verbindet mit ausgewälter Schnittstelle und\n"
                        "versucht Kommunikation mit der Hardware.\n\n"
                        "Strg: für echtes Quintrel- oder SIOS-Interface");
    NoHard = new QPushButton("Seriell &trennen", main);
    NoHard->setObjectName("NoHard");
    NoHard->setToolTip("Trennt sofort und wechselt in den Simulations-Betrieb");

    CheckBoxNeedle = NamedCheckBox("CheckBoxNeedle", "&Rote Nadel", main);
    CheckBoxNeedle->setToolTip("Schaltet sich bei bekannter Hardware automatisch an bzw. aus");
    CheckBoxX10 = NamedCheckBox("CheckBoxX10", "Simulation x10", main);
    CheckBoxX10->setToolTip("Simulations-Frequenz um den Faktor 10 erhöhen");
    CheckBoxAUTO = NamedCheckBox("CheckBoxAUTO", "Messungen Stop", main);
    CheckBox2 = NamedCheckBox("CheckBox2", "3,3/5 V&olt", main);
    CheckBox2->setVisible(false);

    i2cADDA = I2cLabel("i2cADDA", "I²C AD/DA", main);
    i2cDIN = I2cLabel("i2cDIN", "I²C Eingänge", main);
    i2cDOUT = I2cLabel("i2cDOUT", "I²C Ausgänge", main);
    i2cLCD = I2cLabel("i2cLCD", "I²C LCD-Display", main);

    auto* ports = new QVBoxLayout;
    ports->setSpacing(2);
    ports->addWidget(Label9);
    ports->addWidget(ListBoxCOM, 1);
    ports->addWidget(Shape1);

    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(4);
    buttons->addWidget(Button1);
    buttons->addWidget(NoHard);
    buttons->addStretch(1);

    auto* options = new QVBoxLayout;
    options->setSpacing(2);
    options->addWidget(CheckBoxNeedle);
    options->addWidget(CheckBoxX10);
    options->addWidget(CheckBoxAUTO);
    options->addWidget(CheckBox2);
    options->addStretch(1);

    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    row->addLayout(ports, 1);
    row->addLayout(buttons);
    row->addLayout(options);

    // Fixed slots keep the page from jumping when a label appears or goes.
    auto* i2c = new QGridLayout;
    i2c->setHorizontalSpacing(10);
    i2c->addWidget(i2cADDA, 0, 0);
    i2c->addWidget(i2cDIN, 0, 1);
    i2c->addWidget(i2cDOUT, 0, 2);
    i2c->addWidget(i2cLCD, 0, 3);
    i2c->setRowMinimumHeight(0, i2cLCD->sizeHint().height());

    auto* column = static_cast<QVBoxLayout*>(main->layout());
    column->addSpacing(8);
    column->addLayout(row, 1);
    column->addLayout(i2c);
}

void IoPage::BuildAnalogOutPanel() {
    PanelAOUT = new QWidget(this);
    PanelAOUT->setObjectName("PanelAOUT");
    auto* column = new QVBoxLayout(PanelAOUT);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    Label5 = NamedLabel("Label5", "Analoger Ausgang A", PanelAOUT);
    Panel3 = MeterPanel("Panel3", PanelAOUT);
    Label8 = NamedLabel("Label8", "Analogausgang: PWM oder DAC", PanelAOUT);
    Label8->setToolTip("PWM-Voreinstellung am Arduino: Pin 10~");
    TrackBarDAC = new QSlider(Qt::Horizontal, PanelAOUT);
    TrackBarDAC->setObjectName("TrackBarDAC");
    TrackBarDAC->setRange(0, 255);
    TrackBarDAC->setTickInterval(50);
    TrackBarDAC->setTickPosition(QSlider::TicksBelow);
    TrackBarDAC->setPageStep(5);
    TrackBarDAC->setCursor(Qt::PointingHandCursor);
    column->addWidget(Label5);
    column->addWidget(Panel3);
    column->addSpacing(6);
    column->addWidget(Label8);
    column->addWidget(TrackBarDAC);
    // Hidden until "Erweitert" asks for it; the default window width has no room for it.
    PanelAOUT->setVisible(false);
}

void IoPage::ConnectHandlers() {
    for (ToggleBox* toggle : toggles) {
        connect(toggle, &QPushButton::clicked, this, [this, toggle] { ToggleBoxClick(toggle); });
        if (toggle != toggles[0]) toggle->installEventFilter(this);
    }
    connect(TrackBarDAC, &QSlider::valueChanged, this, &IoPage::TrackBarDACChange);
    connect(TrackBarDAC, &QSlider::sliderPressed, this, &IoPage::TrackBarDACChange);
    TrackBarDAC->installEventFilter(this);
    LabelIN->installEventFilter(this);
    LabelOUT->installEventFilter(this);
    connect(Button1, &QPushButton::clicked, this, &IoPage::Button1Click);
    connect(NoHard, &QPushButton::clicked, this, &IoPage::NoHardClick);
    connect(ListBoxCOM, &QListWidget::itemSelectionChanged, this, &IoPage::ListBox1SelectionChange);
    connect(CheckBoxNeedle, &QCheckBox::toggled, this, &IoPage::CheckBoxNeedleChange);
    connect(CheckBox2, &QCheckBox::toggled, this, &IoPage::CheckBox2Change);
    connect(CheckBoxAUTO, &QCheckBox::toggled, this, &IoPage::CheckBoxAUTOChange);
    connect(CheckBoxX10, &QCheckBox::toggled, this, &IoPage::CheckBoxX10Change);
}

bool IoPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == TrackBarDAC && event->type() == QEvent::Wheel) {
        TrackBarDACMouseWheel(static_cast<QWheelEvent*>(event)->angleDelta().y());
        return true;
    }
    if (event->type() == QEvent::Enter) {
        if (watched == LabelIN) LabelINMouseEnter();
        if (watched == LabelOUT) LabelOUTMouseEnter();
    }
    if (event->type() == QEvent::FocusIn) {
        if (auto* toggle = qobject_cast<ToggleBox*>(watched)) ToggleBoxClick(toggle);
    }
    return QWidget::eventFilter(watched, event);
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
    Anal1->SetValue(a);
    Anal2->SetValue(b);
    const double countsPerVolt =
        CheckBox2->isChecked() ? recorders::kCountsPerVolt3V3 : recorders::kCountsPerVolt5V;
    Anal1->SetCaption(Volts(a / countsPerVolt));
    Anal2->SetCaption(Volts(b / countsPerVolt));

    const int inputs = ReadOrDisconnect(&device::ReadInputs);
    LabelIN->setText(QString::number(inputs));
    for (ShapeWidget* lamp : lamps)
        lamp->SetBrushColor((inputs & lamp->Tag()) != 0 ? kLampOn : kLampOff);
    LabelIN->setToolTip(HexHint(inputs));
    if (ToggleBoxGet() != device::LastOutputs()) ToggleBoxSet();
    Anal3->SetValue(device::LastAnalogOut());
}

// A failed serial reply ends the connection; the value shown then comes from the path now in
// force (I2C or simulation) instead of the -1, which would light every lamp for one tick.
int IoPage::ReadOrDisconnect(const std::function<int()>& read) {
    const int value = read();
    if (value >= 0) return value;
    NoHardClick();
    return read();
}

void IoPage::Timer1Timer() {
    const QColor bright = GradientActiveCaption();
    Shape1->SetBrushColor(Shape1->BrushColor() == bright ? GrayText() : bright);
    Button2Click();
    Button1->setEnabled(!ListBoxCOM->selectedItems().isEmpty());
    i2cADDA->setVisible(device::I2cAnalogOk());

    const device::Settings& settings = device::CurrentSettings();
    i2cDOUT->setVisible(device::I2cProbe(settings.i2cdout));
    device::I2cSelect(settings.i2cdin);
    bool inputsFound = false;
    if (!device::IsConnected()) {
        std::vector<std::uint8_t> byte;
        inputsFound = device::I2cRead(1, byte) == 1;
    }
    i2cDIN->setVisible(inputsFound);
    i2cLCD->setVisible(device::I2cProbe(settings.i2clcd));
    device::I2cSelect(settings.i2clcd);
}

std::vector<std::string> IoPage::ShownPorts() const {
    std::vector<std::string> names;
    for (int i = 0; i < ListBoxCOM->count(); ++i)
        names.push_back(ListBoxCOM->item(i)->text().toStdString());
    return names;
}

void IoPage::Button2Click() {
    ListBox2 = device::ParseCommaText(device::ListSerialPorts());
    std::vector<std::string> shown = ShownPorts();
    const device::PortListUpdate update = device::UpdatePortList(shown, ListBox2);
    if (update.replaced) {
        ListBoxCOM->clear();
        for (const std::string& name : shown)
            ListBoxCOM->addItem(QString::fromStdString(name));
    }
    if (update.select >= 0) ListBoxCOM->setCurrentRow(update.select);
}

void IoPage::Button1Click() {
    Timer2->stop();
    const QList<QListWidgetItem*> selected = ListBoxCOM->selectedItems();
    const std::string port = selected.isEmpty() ? std::string() : selected[0]->text().toStdString();
    const device::ConnectResult result =
        device::ConnectProcedure(port, ui::CtrlKeyDown(), [](const std::string& text) {
            ui::CurrentDialogs().Information("Trovela", QString::fromStdString(text));
        });
    ShowStatus(result.message);
    TrackBarDACChange();
    if (result.connected) device::WriteOutputs(static_cast<std::uint8_t>(ToggleBoxGet()));
    CheckBoxNeedle->setChecked(result.connected);
    if (!CheckBoxAUTO->isChecked()) Timer2->start();
}

void IoPage::NoHardClick() {
    device::ClosePort();
    CheckBoxNeedle->setChecked(device::IsConnected());
    ShowStatus(" Verbindung getrennt, Simulation aktiv.");
}

int IoPage::ToggleBoxGet() const {
    int sum = 0;
    for (const ToggleBox* toggle : toggles)
        if (toggle->isChecked()) sum += toggle->Tag();
    return sum & 0xFF;
}

void IoPage::ToggleBoxSet() {
    const int value = device::LastOutputs();
    for (ToggleBox* toggle : toggles) {
        toggle->setChecked((value & toggle->Tag()) == toggle->Tag());
        toggle->FollowCaptionColor();
    }
    LabelOUT->setText(QString::number(value));
}

void IoPage::ToggleBoxClick(ToggleBox* sender) {
    const int value = ToggleBoxGet();
    device::WriteOutputs(static_cast<std::uint8_t>(value));
    LabelOUT->setText(QString::number(value));
    sender->FollowCaptionColor();
}

void IoPage::TrackBarDACChange() {
    const int position = TrackBarDAC->value();
    Anal3->SetValue(position);
    Anal3->SetCaption(Volts(position / recorders::CountsPerVolt()));
    device::WriteAnalog(static_cast<std::uint8_t>(position));
}

void IoPage::TrackBarDACMouseWheel(int wheelDelta) {
    // setValue clamps to 0..255 and runs TrackBarDACChange through valueChanged.
    TrackBarDAC->setValue(TrackBarDAC->value() + wheelDelta / 120);
}

void IoPage::LabelINMouseEnter() {
    LabelIN->setToolTip(HexHint(device::LastInputs()));
}

void IoPage::LabelOUTMouseEnter() {
    LabelOUT->setToolTip(HexHint(device::LastOutputs()));
}

void IoPage::ListBox1SelectionChange() {
    Button1->setEnabled(!ListBoxCOM->selectedItems().isEmpty());
}

void IoPage::CheckBoxNeedleChange() {
    const QColor needle = CheckBoxNeedle->isChecked() ? kNeedleRed : MenuText();
    Anal1->SetNeedleColor(needle);
    Anal2->SetNeedleColor(needle);
}

void IoPage::CheckBox2Change() {
    const bool threeVolt = CheckBox2->isChecked();
    for (TAnal* meter : {Anal1, Anal2}) {
        meter->SetScale(threeVolt ? "0;;;1;;;2;;;3;3.3" : "0;1;2;3;4;5");
        meter->SetMax(255);
    }
    const recorders::VoltageModeRanges ranges = recorders::RangesForVoltageMode(threeVolt);
    recorders::SetCountsPerVolt(ranges.countsPerVolt);
    // The XY ranges first: the time page repaints last, as the switch ends with that repaint.
    TabSheet4->ApplyVoltageMode(ranges);
    TabSheet3->ApplyVoltageMode(ranges);
}

void IoPage::CheckBoxAUTOChange() {
    SetTimerEnabled(Timer2, !CheckBoxAUTO->isChecked());
}

void IoPage::CheckBoxX10Change() {
    device::SetSimulationFactor(CheckBoxX10->isChecked() ? 10.0 : 1.0);
}

void IoPage::AnalClick() {
    CheckBox2->setChecked(!CheckBox2->isChecked());
}

} // namespace app
