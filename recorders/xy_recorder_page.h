#pragma once
// The tab "&XY-Schreiber": one analog quantity against another, with a cursor marker.
#include "measurement_settings.h"
#include "recorder_page.h"
#include "xy_recorder.h"

class QComboBox;
class QLabel;
class QProgressBar;

namespace recorders {

class XyRecorderPage : public RecorderPage {
    Q_OBJECT

public:
    explicit XyRecorderPage(const RecorderServices& services, QWidget* parent = nullptr);

    void ButtonXYClick();
    void xytimerTimer();
    void XYDiagramPainted();
    void xytimeChange();
    void ComboBoxXYXChange();
    void ComboBoxXYYChange();
    void Label51Click(ExportSender sender);
    void xyASbitmapClick();
    // The voltage switch's ranges for this diagram.
    void ApplyVoltageMode(const VoltageModeRanges& ranges);
    // The window's page switch: xytimer runs while the tab is shown or a recording runs,
    // whichever page is shown and however the recording was started.
    void SetTabShown(bool shown);

    XyRecorder& Recorder() { return recorder_; }

    QPushButton* ButtonXY;
    QComboBox* xytime;
    QComboBox* ComboBoxXYX;
    QComboBox* ComboBoxXYY;
    QLabel* LabelX;
    QLabel* LabelY;
    QProgressBar* xybar;
    QPushButton* BitBtnXY;
    QTableWidget* xygrid;
    QFrame* PanelXY;
    TDiagramm* xyDiagram;
    QTimer* xytimer;
    QMenu* xymenu;
    QAction* xyAStext;
    QAction* xyASbitmap;

protected:
    MeasurementTable AnalysisTable() const override;
    void AutoSave() override;
    void ShowLiveValue(LiveLabel label, double value) override;
    void ShowInk(int position, bool marquee) override;
    void SetRunning(bool running) override;

private:
    void ApplyTimerRule();

    XyRecorder recorder_;
    bool tabShown_ = false;
};

} // namespace recorders
