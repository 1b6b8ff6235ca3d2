#pragma once
// What the three recorder tabs share: the start button with its Ctrl-click, the timer, the
// diagram with the hidden grid under it in one panel, the copy button, the popup menu and the
// text and image export. A page only adds its lists and labels and wires its recorder.
#include "analysis/measurement_table.h"
#include "diagram_plot.h"
#include "export_text.h"
#include "recorder_host.h"

#include <QWidget>

#include <functional>
#include <string>

class QAction;
class QFrame;
class QGridLayout;
class QMenu;
class QPushButton;
class QTableWidget;
class QTimer;
class TDiagramm;

namespace recorders {

class AnalysisBar;

// What the window lends the pages.
struct RecorderServices {
    std::function<void(const QString&)> showStatus;
    // The I/O panel's "Seriell trennen".
    std::function<void()> noHardClick;
};

// The text handler's sender: the copy button and the menu item mean the clipboard, the
// recorder's timer the measurement file.
enum class ExportSender { Clipboard, Timer };

class RecorderPage : public QWidget, protected RecorderHost {
    Q_OBJECT

public:
    // Cursor, range and fit under the diagram.
    AnalysisBar* Analysis() const { return analysis_; }

protected:
    RecorderPage(const RecorderServices& services, QWidget* parent);

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The start button: with Ctrl only the directory choice, otherwise the recorder's click.
    void StartButtonClick(const std::function<void()>& click);
    // The text export of one recorder; the cells are its counted samples.
    void ExportMeasurement(ExportSender sender, const ExportCells& cells,
                           const std::string& fileName, int columns);
    // The diagram as it is shown, marker included, to the clipboard.
    void CopyImage();

    void ShowStatus(const std::string& text) override;
    void NoHardClick() override;
    void SetRunning(bool running) override;
    void StartTimer(int intervalMs) override;
    void StopTimer() override;
    void ShowLiveValue(LiveLabel, double) override {}
    void ShowInk(int, bool) override {}

    // The recording as the diagram shows it, for the cursor and the fit.
    virtual MeasurementTable AnalysisTable() const = 0;

    // Two decimals with the user's decimal separator, after the label's prefix.
    static QString LiveText(LiveLabel label, double value);

    RecorderServices services_;
    QGridLayout* controls_;
    QPushButton* startButton_;
    QPushButton* copyButton_;
    QFrame* panel_;
    TDiagramm* diagram_;
    int labelPixels_ = 0; // the diagram's label font at the default zoom
    QTableWidget* grid_;
    QTimer* timer_;
    QMenu* menu_;
    QAction* textAction_;
    QAction* imageAction_;
    DiagramPlot plot_;
    AnalysisBar* analysis_;

private:
    // The smallest diagram that keeps its axis numbers apart, at the size its labels have now.
    void KeepRoomForNumbers();
    void ChooseDirectory();
    void FillGrid(const ExportCells& cells, int columns);
    void SwapGridOnRightShift();
};

} // namespace recorders
