/*
 * Builds the tab of the XY recorder and connects its controls to an XyRecorder, which does the
 * recording itself. Timer ticks and repaints of the diagram go to the recorder, and the channel
 * and rate lists pass their choice on to it and to the diagram or the timer. The page hands itself
 * over as the recorder's host; its overrides put live values and the ink level into the widgets.
 * The timer runs under one rule, applied again whenever the tab is shown or hidden or the running
 * state changes.
 */
#include "xy_recorder_page.h"

#include "measurement_settings.h"
#include "page_setup.h"
#include "recording_export.h"

#include "controls/diagramm.h"
#include "ui/grid_tab_order.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

namespace recorders {

// Several public members are only further names for widgets the base page already made: ButtonXY
// is startButton_, xytimer is timer_. The widgets created here have the page as parent, so Qt
// deletes them with it.
XyRecorderPage::XyRecorderPage(const RecorderServices& services, QWidget* parent)
    : RecorderPage(services, parent), ButtonXY(startButton_), xytime(new QComboBox(this)),
      ComboBoxXYX(new QComboBox(this)), ComboBoxXYY(new QComboBox(this)), LabelX(new QLabel(this)),
      LabelY(new QLabel(this)), xybar(new QProgressBar(this)), BitBtnXY(copyButton_), xygrid(grid_),
      PanelXY(panel_), xyDiagram(diagram_), xytimer(timer_), xymenu(menu_), xyAStext(textAction_),
      xyASbitmap(imageAction_), recorder_(*this, plot_) {
    setObjectName("TabSheet4");
    ButtonXY->setObjectName("ButtonXY");
    xytime->setObjectName("xytime");
    ComboBoxXYX->setObjectName("ComboBoxXYX");
    ComboBoxXYY->setObjectName("ComboBoxXYY");
    LabelX->setObjectName("LabelX");
    LabelY->setObjectName("LabelY");
    xybar->setObjectName("xybar");
    BitBtnXY->setObjectName("BitBtnXY");
    xygrid->setObjectName("xygrid");
    PanelXY->setObjectName("PanelXY");
    xyDiagram->setObjectName("xyDiagram");
    xytimer->setObjectName("xytimer");

    std::vector<const char*> rates;
    // Only the texts go into the list; xytimeChange later hands the item's index to
    // XyRateInterval, so the items must keep the order of XyRates.
    for (const XyRate& rate : XyRates())
        rates.push_back(rate.text);
    FillList(xytime, rates, kDefaultXyRate);
    // The preselected items 0 and 1 must match the recorder's initial xChannel_ and yChannel_: the
    // signals are connected further down, so this choice is not passed on.
    FillList(ComboBoxXYX, XyChannelTexts(), 0);
    FillList(ComboBoxXYY, XyChannelTexts(), 1);
    xybar->setTextVisible(false);

    xytime->setAccessibleName("Messfolge");
    ComboBoxXYX->setAccessibleName("X-Kanal");
    ComboBoxXYY->setAccessibleName("Y-Kanal");
    xybar->setAccessibleName("Tinte");
    controls_->addWidget(ButtonXY, 0, 0);
    auto* rateLabel = new QLabel("Messfolge:", this);
    rateLabel->setBuddy(xytime);
    controls_->addWidget(rateLabel, 0, 1, Qt::AlignRight);
    controls_->addWidget(xytime, 0, 2);
    controls_->addWidget(BitBtnXY, 0, 3);
    auto* xLabel = new QLabel("X", this);
    xLabel->setBuddy(ComboBoxXYX);
    controls_->addWidget(xLabel, 1, 0, Qt::AlignRight);
    controls_->addWidget(ComboBoxXYX, 1, 1);
    controls_->addWidget(LabelX, 1, 2);
    auto* yLabel = new QLabel("Y", this);
    yLabel->setBuddy(ComboBoxXYY);
    controls_->addWidget(yLabel, 2, 0, Qt::AlignRight);
    controls_->addWidget(ComboBoxXYY, 2, 1);
    controls_->addWidget(LabelY, 2, 2);
    controls_->addWidget(new QLabel("Tinte:", this), 3, 0, Qt::AlignRight);
    controls_->addWidget(xybar, 3, 1, 1, 3);
    // Comes after the last addWidget, because the order is taken from the finished grid.
    ui::TabInGridOrder(controls_);

    // Start ranges only: picking a channel replaces both ends of its axis, and ApplyVoltageMode
    // replaces the upper ends and the divisions.
    xyDiagram->SetXmin(0);
    xyDiagram->SetXmax(5);
    xyDiagram->SetXdiv(0);
    xyDiagram->SetYmin(0);
    xyDiagram->SetYmax(5);
    xyDiagram->SetYdiv(0);
    xyDiagram->SetPenWidth(1);
    xyDiagram->SetCaptionX("V");
    xyDiagram->SetCaptionY("V");
    xyDiagram->OnPainted = [this](TDiagramm*) { XYDiagramPainted(); };
    // Not recording: the bar runs as a marquee until a start.
    ShowInk(kInkCapacity, true);
    // Called by hand because the list was filled before its signal is connected; timer and
    // recorder thus start with the same interval.
    xytimeChange();

    connect(ButtonXY, &QPushButton::clicked, this, &XyRecorderPage::ButtonXYClick);
    connect(xytimer, &QTimer::timeout, this, &XyRecorderPage::xytimerTimer);
    connect(xytime, &QComboBox::currentIndexChanged, this, &XyRecorderPage::xytimeChange);
    connect(ComboBoxXYX, &QComboBox::currentIndexChanged, this, &XyRecorderPage::ComboBoxXYXChange);
    connect(ComboBoxXYY, &QComboBox::currentIndexChanged, this, &XyRecorderPage::ComboBoxXYYChange);
    connect(BitBtnXY, &QPushButton::clicked, this,
            [this] { Label51Click(ExportSender::Clipboard); });
    connect(xyAStext, &QAction::triggered, this, [this] { Label51Click(ExportSender::Clipboard); });
    connect(xyASbitmap, &QAction::triggered, this, &XyRecorderPage::xyASbitmapClick);
}

// The recorder's Click covers only a press without Ctrl, so it goes to the base page as a callback
// instead of being called directly.
void XyRecorderPage::ButtonXYClick() {
    StartButtonClick([this] { recorder_.Click(); });
}

void XyRecorderPage::xytimerTimer() {
    recorder_.Tick();
}

void XyRecorderPage::XYDiagramPainted() {
    recorder_.Painted();
}

void XyRecorderPage::xytimeChange() {
    const int interval = XyRateInterval(xytime->currentIndex());
    xytimer->setInterval(interval);
    recorder_.SetInterval(interval);
}

// Sets the lower end too, since a difference can be negative: with a = 100 and b = 50 counts,
// channel 3 (b - a) gives -50.
void XyRecorderPage::ComboBoxXYXChange() {
    const int item = ComboBoxXYX->currentIndex();
    recorder_.SetXChannel(item);
    const Span span = XyChannelSpan(item, CountsPerVolt());
    xyDiagram->SetXmin(span.min);
    xyDiagram->SetXmax(span.max);
}

void XyRecorderPage::ComboBoxXYYChange() {
    const int item = ComboBoxXYY->currentIndex();
    recorder_.SetYChannel(item);
    const Span span = XyChannelSpan(item, CountsPerVolt());
    xyDiagram->SetYmin(span.min);
    xyDiagram->SetYmax(span.max);
}

void XyRecorderPage::Label51Click(ExportSender sender) {
    ExportMeasurement(sender, ExportCellsOf(recorder_), recorder_.FileName(), 2);
}

void XyRecorderPage::xyASbitmapClick() {
    CopyImage();
}

// The lower ends stay as the constructor or the channel lists last set them.
void XyRecorderPage::ApplyVoltageMode(const VoltageModeRanges& ranges) {
    xyDiagram->SetXmax(ranges.xyXmax);
    xyDiagram->SetYmax(ranges.xyYmax);
    xyDiagram->SetXdiv(ranges.xyXdiv);
    xyDiagram->SetYdiv(ranges.xyYdiv);
}

// The points are held in raw counts, so the table uses the scale in force when it is asked for.
MeasurementTable XyRecorderPage::AnalysisTable() const {
    return XyTable(recorder_.Points(), CountsPerVolt());
}

void XyRecorderPage::AutoSave() {
    Label51Click(ExportSender::Timer);
}

void XyRecorderPage::ShowLiveValue(LiveLabel label, double value) {
    (label == LiveLabel::X ? LabelX : LabelY)->setText(LiveText(label, value));
}

void XyRecorderPage::ShowInk(int position, bool marquee) {
    // A range of 0 to 0 turns a QProgressBar into a busy bar; otherwise the scale is 0 to 8192.
    // The range is set first because the bar ignores a value outside its present range.
    xybar->setRange(0, marquee ? 0 : kInkCapacity);
    xybar->setValue(position);
}

void XyRecorderPage::SetTabShown(bool shown) {
    tabShown_ = shown;
    ApplyTimerRule();
}

// The rule asks recorder_.Recording() and not this argument, so the recorder's flag must already
// be up to date when this is called.
void XyRecorderPage::SetRunning(bool running) {
    RecorderPage::SetRunning(running);
    ApplyTimerRule();
}

// Switched like the toolkit's timers: enabling a running one keeps its phase.
void XyRecorderPage::ApplyTimerRule() {
    // With the tab hidden during a recording this is false || true and the ticks go on; once the
    // recording ends it becomes false and the timer stops.
    const bool wanted = tabShown_ || recorder_.Recording();
    if (wanted && !xytimer->isActive()) xytimer->start();
    if (!wanted) xytimer->stop();
}

} // namespace recorders
