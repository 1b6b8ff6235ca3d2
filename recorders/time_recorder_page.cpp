/*
 * Builds the tab for the time recorder and connects its controls to recorder_. Timer ticks and
 * button clicks go to the recorder, which reports back through the host interface this page
 * implements, for example with live values for the labels. List changes go to the recorder first
 * and then to the diagram's axes, and the diagram's repaint comes back through OnPainted to redraw
 * the stored samples.
 */
#include "time_recorder_page.h"

#include "duration_table.h"
#include "measurement_settings.h"
#include "page_setup.h"
#include "recording_export.h"
#include "time_channels.h"
#include "trigger_controls.h"

#include "controls/diagramm.h"
#include "ui/grid_tab_order.h"
#include "ui/spoken_label.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

namespace recorders {

// Members initialised from base class fields are second names for the base's objects; the widgets
// made with new have this page as Qt parent, which deletes them. recorder_ receives the page as
// its host and comes last, after the labels that ShowLiveValue needs.
TimeRecorderPage::TimeRecorderPage(const RecorderServices& services, QWidget* parent)
    : RecorderPage(services, parent), ButtonYT(startButton_), Timeyt(new QComboBox(this)),
      ytchannel(new QComboBox(this)), ytdauer(new QCheckBox("&Dauer", this)),
      LabelYTA(new QLabel("A:", this)), LabelYTB(new QLabel("B:", this)),
      LabelYTC(new QLabel("R:", this)), BitBtnYT(copyButton_), ytgrid(grid_), PanelYT(panel_),
      ytDiagram(diagram_), YTtimer(timer_), ytmenu(menu_),
      ytstart(new TriggerControls(false, this)), ytAStext(textAction_), ytASbitmap(imageAction_),
      recorder_(*this, plot_) {
    setObjectName("TabSheet3");
    ButtonYT->setObjectName("ButtonYT");
    Timeyt->setObjectName("Timeyt");
    ytchannel->setObjectName("ytchannel");
    ytdauer->setObjectName("ytdauer");
    BitBtnYT->setObjectName("BitBtnYT");
    ytgrid->setObjectName("ytgrid");
    PanelYT->setObjectName("PanelYT");
    ytDiagram->setObjectName("ytDiagram");
    YTtimer->setObjectName("YTtimer");

    // Filled before the signals are connected below, so filling does not run the change handlers.
    // The diagram's first ranges are set directly further down.
    FillDurationList(Timeyt);
    FillList(ytchannel, TimeChannelTexts(), kChannelA);

    controls_->addWidget(ButtonYT, 0, 0);
    controls_->addWidget(Timeyt, 0, 1);
    controls_->addWidget(ytchannel, 0, 2);
    controls_->addWidget(BitBtnYT, 0, 3);
    controls_->addWidget(ytdauer, 1, 0);
    controls_->addWidget(LabelYTA, 1, 1);
    controls_->addWidget(LabelYTB, 1, 2);
    controls_->addWidget(LabelYTC, 1, 3);
    controls_->addWidget(ytstart, 2, 0, 1, 4);
    // TriggerControls has already run its first Changed inside its constructor, before this
    // callback existed. The recorder's own default trigger is off, which matches "sofort".
    ytstart->OnChanged = [this](const Trigger& trigger) { recorder_.SetTrigger(trigger); };
    ui::NameBySpokenLabel(Timeyt, "Messdauer");
    ui::NameBySpokenLabel(ytchannel, "Kanal");
    ui::TabInGridOrder(controls_);

    ytDiagram->SetYmin(0);
    ytDiagram->SetYmax(5);
    ytDiagram->SetYdiv(0);
    ytDiagram->SetXmin(0);
    ytDiagram->SetXmax(10);
    ytDiagram->SetXdiv(0);
    ytDiagram->SetCaptionX("s");
    ytDiagram->SetCaptionY("V");
    ytDiagram->OnPainted = [this](TDiagramm*) { YTDiagramPainted(); };
    YTtimer->setInterval(50);

    connect(ButtonYT, &QPushButton::clicked, this, &TimeRecorderPage::ButtonYTClick);
    connect(YTtimer, &QTimer::timeout, this, &TimeRecorderPage::YTtimerTimer);
    connect(Timeyt, &QComboBox::currentIndexChanged, this, &TimeRecorderPage::TimeytChange);
    connect(ytchannel, &QComboBox::currentIndexChanged, this, &TimeRecorderPage::ytchannelChange);
    connect(ytdauer, &QCheckBox::toggled, this,
            [this](bool checked) { recorder_.SetContinuous(checked); });
    connect(BitBtnYT, &QPushButton::clicked, this,
            [this] { KopierenalsText1Click(ExportSender::Clipboard); });
    connect(ytAStext, &QAction::triggered, this,
            [this] { KopierenalsText1Click(ExportSender::Clipboard); });
    connect(ytASbitmap, &QAction::triggered, this, &TimeRecorderPage::ytASbitmapClick);
}

void TimeRecorderPage::ButtonYTClick() {
    StartButtonClick([this] { recorder_.Click(); });
}

void TimeRecorderPage::YTtimerTimer() {
    recorder_.Tick();
}

void TimeRecorderPage::YTDiagramPainted() {
    recorder_.Painted();
}

void TimeRecorderPage::TimeytChange() {
    const int item = Timeyt->currentIndex();
    // This stores just the item number. A running recording takes the new duration and point count
    // at a later tick, after storing its sample, while its timer interval stays as set at the
    // start.
    recorder_.SetDurationItem(item);
    const TimeAxis axis = TimeAxisFor(item);
    ytDiagram->SetXmax(axis.xmax);
    ytDiagram->SetXdiv(axis.xdiv);
    ytDiagram->Repaint();
}

void TimeRecorderPage::ytchannelChange() {
    const int item = ytchannel->currentIndex();
    // Set before the diagram is invalidated, since Painted reads the channel while redrawing. The
    // buffer holds raw a and b, so samples already taken appear in the new combination.
    recorder_.SetChannel(item);
    const ValueAxis axis = TimeChannelAxis(item, CountsPerVolt());
    ytDiagram->SetCaptionY(QString::fromStdString(axis.caption));
    ytDiagram->SetYmin(axis.min);
    ytDiagram->SetYmax(axis.max);
    ytDiagram->Invalidate();
}

void TimeRecorderPage::KopierenalsText1Click(ExportSender sender) {
    ExportMeasurement(sender, ExportCellsOf(recorder_), recorder_.FileName(), 3);
}

void TimeRecorderPage::ytASbitmapClick() {
    CopyImage();
}

void TimeRecorderPage::ApplyVoltageMode(const VoltageModeRanges& ranges) {
    // Ymin and the caption stay as they were.
    ytDiagram->SetYmax(ranges.ytYmax);
    ytDiagram->SetYdiv(ranges.ytYdiv);
    ytDiagram->Repaint();
}

MeasurementTable TimeRecorderPage::AnalysisTable() const {
    return TimeTable(recorder_.Samples(), recorder_.Channel(), CountsPerVolt());
}

void TimeRecorderPage::AutoSave() {
    KopierenalsText1Click(ExportSender::Timer);
}

void TimeRecorderPage::ShowLiveValue(LiveLabel label, double value) {
    // A and B have labels of their own; any other value goes to the R field.
    QLabel* target = label == LiveLabel::A ? LabelYTA : label == LiveLabel::B ? LabelYTB : LabelYTC;
    target->setText(LiveText(label, value));
}

} // namespace recorders
