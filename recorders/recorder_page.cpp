#include "recorder_page.h"

#include "analysis_bar.h"
#include "measurement_file.h"
#include "measurement_settings.h"

#include "controls/diagramm.h"
#include "ui/dialogs.h"
#include "ui/key_state.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QFrame>
#include <QGridLayout>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace recorders {

namespace {

// Room for the numbers of an axis of ten divisions: a 9 pt label's digits and a pixel between
// two of them. The default window gives every recorder's plot at least this much.
constexpr int kMinimumPlotHeight = 100;

} // namespace

RecorderPage::RecorderPage(const RecorderServices& services, QWidget* parent)
    : QWidget(parent), services_(services), controls_(new QGridLayout),
      startButton_(new QPushButton(kCaptionStart, this)), copyButton_(new QPushButton(this)),
      panel_(new QFrame(this)), diagram_(new TDiagramm(panel_)), grid_(new QTableWidget(panel_)),
      timer_(new QTimer(this)), menu_(new QMenu(this)),
      textAction_(menu_->addAction("Kopieren als Text")),
      imageAction_(menu_->addAction("Kopieren als Bild")), plot_(diagram_),
      analysis_(new AnalysisBar(
          diagram_, [this] { return AnalysisTable(); }, this)) {
    copyButton_->setToolTip("Kopieren als Text\n+Strg Kopieren als Bild");
    // The button shows only an icon; a screen reader says this instead.
    copyButton_->setAccessibleName("Kopieren als Text");
    timer_->setTimerType(Qt::PreciseTimer);

    // The grid lies under the diagram; right Shift during an export shows one or the other.
    auto* stack = new QGridLayout(panel_);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(diagram_, 0, 0);
    stack->addWidget(grid_, 0, 0);
    grid_->hide();
    // On a small screen, at a large scale factor or zoomed, the page scrolls, instead of
    // squeezing the plot until its numbers run into each other.
    labelPixels_ = std::max(1, QFontInfo(diagram_->font()).pixelSize());
    KeepRoomForNumbers();
    diagram_->installEventFilter(this);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);

    diagram_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(diagram_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { menu_->popup(diagram_->mapToGlobal(at)); });

    auto* page = new QVBoxLayout(this);
    page->addLayout(controls_);
    page->addWidget(panel_, 1);
    page->addWidget(analysis_);
    // Before the page's own tick: its samples arrive at the next one.
    connect(timer_, &QTimer::timeout, analysis_, [this] {
        if (!analysis_->fitButton->isEnabled()) analysis_->SamplesChanged();
    });
}

void RecorderPage::KeepRoomForNumbers() {
    const double zoom =
        std::max(1.0, static_cast<double>(QFontInfo(diagram_->font()).pixelSize()) / labelPixels_);
    diagram_->setMinimumHeight(diagram_->BorderTop() +
                               static_cast<int>(std::lround(kMinimumPlotHeight * zoom)) +
                               diagram_->BorderBottom());
}

bool RecorderPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == diagram_ && event->type() == QEvent::FontChange) KeepRoomForNumbers();
    return QWidget::eventFilter(watched, event);
}

void RecorderPage::showEvent(QShowEvent* event) {
    // Looking the icon up in the desktop's theme costs more than building the whole page, and
    // a page nobody has opened yet needs no icon: the window shows its first page sooner.
    if (copyButton_->icon().isNull())
        copyButton_->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    QWidget::showEvent(event);
}

void RecorderPage::StartButtonClick(const std::function<void()>& click) {
    if (ui::CtrlKeyDown()) {
        ChooseDirectory();
        return;
    }
    click();
}

void RecorderPage::ChooseDirectory() {
    // The dialog opens at the current directory. The message afterwards appears even after a
    // cancel, so the user sees which directory is in force.
    const auto chosen = ui::CurrentDialogs().Directory(
        "Verzeichnis für Messdaten", QString::fromStdString(MeasurementDirectory()));
    std::optional<std::string> path;
    if (chosen) path = chosen->toStdString();
    const QString shown = QString::fromStdString(ChooseMeasurementDirectory(path));
    ui::CurrentDialogs().Information("Messdaten-Verzeichnis",
                                     shown.isEmpty() ? "(kein Verzeichnis gewählt)" : shown);
}

void RecorderPage::ExportMeasurement(ExportSender sender, const ExportCells& cells,
                                     const std::string& fileName, int columns) {
    // Only the user's own copy asks for Ctrl: a key held in another program while an automatic
    // save falls due must neither skip the save nor take over the clipboard.
    if (sender == ExportSender::Clipboard && ui::CtrlKeyDown()) {
        CopyImage();
        return;
    }
    // Without samples the clipboard, the file and the grid keep their contents. The check comes
    // after the Ctrl branch, so an image can be copied even when nothing was recorded.
    if (cells.empty()) return;
    FillGrid(cells, columns);
    if (sender == ExportSender::Clipboard) {
        QApplication::clipboard()->setText(QString::fromStdString(ExportText(cells)));
        ShowStatus(" Messdaten in der Zwischenablage");
    } else {
        SaveExport(cells, fileName, *this);
    }
    SwapGridOnRightShift();
}

// clearContents deletes the old items and setItem hands the new ones to the table, so nothing is
// freed here. columns must cover the longest row.
void RecorderPage::FillGrid(const ExportCells& cells, int columns) {
    grid_->clearContents();
    grid_->setRowCount(static_cast<int>(cells.size()));
    grid_->setColumnCount(columns);
    for (int row = 0; row < static_cast<int>(cells.size()); ++row) {
        const ExportRow& cellsOfRow = cells[static_cast<std::size_t>(row)];
        for (int column = 0; column < static_cast<int>(cellsOfRow.size()); ++column) {
            grid_->setItem(row, column,
                           new QTableWidgetItem(QString::fromStdString(
                               cellsOfRow[static_cast<std::size_t>(column)])));
        }
    }
}

void RecorderPage::SwapGridOnRightShift() {
    if (!ui::RightShiftDown()) return;
    // The second line reads the state the first has just changed: a hidden grid is shown, isHidden
    // is then false, and the diagram disappears. isHidden is used because isVisible would also be
    // false while the whole page is not on screen.
    grid_->setVisible(grid_->isHidden());
    diagram_->setVisible(grid_->isHidden());
}

void RecorderPage::CopyImage() {
    QApplication::clipboard()->setImage(diagram_->Image());
}

void RecorderPage::ShowStatus(const std::string& text) {
    // Calling an empty std::function throws, so a service the window did not set is skipped.
    if (services_.showStatus) services_.showStatus(QString::fromStdString(text));
}

void RecorderPage::NoHardClick() {
    if (services_.noHardClick) services_.noHardClick();
}

void RecorderPage::SetRunning(bool running) {
    startButton_->setText(running ? kCaptionStop : kCaptionStart);
    if (running) {
        analysis_->NewRecording();
    } else {
        analysis_->SamplesChanged();
    }
}

void RecorderPage::StartTimer(int intervalMs) {
    // Starting a timer that is already running restarts it with the new interval.
    timer_->start(intervalMs);
}

void RecorderPage::StopTimer() {
    timer_->stop();
}

QString RecorderPage::LiveText(LiveLabel label, double value) {
    // The user's locale decides the separator here, whereas the exported text has a comma
    // everywhere.
    return QString::fromLatin1(LiveLabelPrefix(label)) + QLocale().toString(value, 'f', 2);
}

} // namespace recorders
