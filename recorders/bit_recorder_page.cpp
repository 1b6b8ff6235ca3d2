/*
 * Builds the bit recorder's tab on top of the shared page and connects its controls to the
 * recorder. Clicks, timer ticks and list changes go to recorder_, which calls back through the
 * page as its host and draws through plot_. When the diagram has painted itself, the recorder adds
 * its curves again. Copies and automatic saves share one export path and differ only in the
 * sender.
 */
#include "bit_recorder_page.h"

#include "measurement_settings.h"
#include "page_setup.h"
#include "recording_export.h"
#include "trigger_controls.h"

#include "controls/diagramm.h"
#include "ui/grid_tab_order.h"
#include "ui/spoken_label.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

namespace recorders {

BitRecorderPage::BitRecorderPage(const RecorderServices& services, QWidget* parent)
    : RecorderPage(services, parent), ButtonDD(startButton_), ddtime(new QComboBox(this)),
      bitdauer(new QCheckBox("&Dauer", this)), BitBtnDD(copyButton_), ddgrid(grid_),
      PanelDD(panel_), ddDiagram(diagram_), DDTimer(timer_), ddmenu(menu_),
      ddstart(new TriggerControls(true, this)), ddAStext(textAction_), ddASbitmap(imageAction_),
      recorder_(*this, plot_) {
    setObjectName("TabSheet5");
    ButtonDD->setObjectName("ButtonDD");
    ddtime->setObjectName("ddtime");
    bitdauer->setObjectName("bitdauer");
    BitBtnDD->setObjectName("BitBtnDD");
    ddgrid->setObjectName("ddgrid");
    PanelDD->setObjectName("PanelDD");
    ddDiagram->setObjectName("ddDiagram");
    DDTimer->setObjectName("DDTimer");

    // Selects the default duration before currentIndexChanged is connected, so ddtimeChange does
    // not run for it; the axis of 0 to 10 s is therefore set by hand below.
    FillDurationList(ddtime);
    controls_->addWidget(ButtonDD, 0, 0);
    controls_->addWidget(ddtime, 0, 1);
    controls_->addWidget(bitdauer, 0, 2);
    controls_->addWidget(BitBtnDD, 0, 3);
    controls_->addWidget(ddstart, 1, 0, 1, 4);
    ddstart->OnChanged = [this](const Trigger& trigger) { recorder_.SetTrigger(trigger); };
    ui::NameBySpokenLabel(ddtime, "Messdauer");
    ui::TabInGridOrder(controls_);

    ddDiagram->SetYmin(0);
    // Bit 7 is the top lane and reaches 7.5 when high, so 8 leaves a margin above it.
    ddDiagram->SetYmax(8);
    ddDiagram->SetYdiv(1);
    ddDiagram->SetXmin(0);
    ddDiagram->SetXmax(10);
    ddDiagram->SetXdiv(0);
    ddDiagram->SetCaptionX("s");
    ddDiagram->SetCaptionY("Bit");
    ddDiagram->OnPainted = [this](TDiagramm*) { DDDiagramPainted(); };
    // Only a starting value: StartTimer passes its own interval, which replaces this one.
    DDTimer->setInterval(1000);

    connect(ButtonDD, &QPushButton::clicked, this, &BitRecorderPage::ButtonDDClick);
    connect(DDTimer, &QTimer::timeout, this, &BitRecorderPage::DDTimerTimer);
    connect(ddtime, &QComboBox::currentIndexChanged, this, &BitRecorderPage::ddtimeChange);
    connect(bitdauer, &QCheckBox::toggled, this,
            [this](bool checked) { recorder_.SetContinuous(checked); });
    connect(BitBtnDD, &QPushButton::clicked, this,
            [this] { KopierenalsText2Click(ExportSender::Clipboard); });
    connect(ddAStext, &QAction::triggered, this,
            [this] { KopierenalsText2Click(ExportSender::Clipboard); });
    connect(ddASbitmap, &QAction::triggered, this, &BitRecorderPage::ddASbitmapClick);
}

// With Ctrl held, the click only chooses the directory and never reaches the recorder.
void BitRecorderPage::ButtonDDClick() {
    StartButtonClick([this] { recorder_.Click(); });
}

void BitRecorderPage::DDTimerTimer() {
    recorder_.Tick();
}

void BitRecorderPage::DDDiagramPainted() {
    recorder_.Painted();
}

// Keeps the recorder's duration and the visible axis in step; the axis still begins at 0.
void BitRecorderPage::ddtimeChange() {
    const int item = ddtime->currentIndex();
    recorder_.SetDurationItem(item);
    const TimeAxis axis = TimeAxisFor(item);
    ddDiagram->SetXmax(axis.xmax);
    ddDiagram->SetXdiv(axis.xdiv);
}

// The file name matters only for the Timer sender, and 2 is the grid's column count. Without
// samples there are no cells, and the export leaves clipboard and files alone.
void BitRecorderPage::KopierenalsText2Click(ExportSender sender) {
    ExportMeasurement(sender, ExportCellsOf(recorder_), recorder_.FileName(), 2);
}

void BitRecorderPage::ddASbitmapClick() {
    CopyImage();
}

MeasurementTable BitRecorderPage::AnalysisTable() const {
    return BitTable(recorder_.Samples());
}

// The Timer sender writes the file and ignores a held Ctrl key, which would turn a clipboard copy
// into an image copy.
void BitRecorderPage::AutoSave() {
    KopierenalsText2Click(ExportSender::Timer);
}

} // namespace recorders
