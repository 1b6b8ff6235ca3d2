/*
 * Declares the recorder tab that owns a TimeRecorder and acts as its host. The handlers forward
 * user and timer events to that recorder, and the overrides answer its calls.
 */
#pragma once
// The tab "T&Y-Schreiber": both analog inputs against time.
#include "measurement_settings.h"
#include "recorder_page.h"
#include "time_recorder.h"

class QCheckBox;
class QComboBox;
class QLabel;

namespace recorders {

class TriggerControls;

class TimeRecorderPage : public RecorderPage {
    Q_OBJECT

public:
    explicit TimeRecorderPage(const RecorderServices& services, QWidget* parent = nullptr);

    void ButtonYTClick();
    void YTtimerTimer();
    void YTDiagramPainted();
    void TimeytChange();
    void ytchannelChange();
    void KopierenalsText1Click(ExportSender sender);
    void ytASbitmapClick();
    // The voltage switch's ranges for this diagram; it repaints.
    void ApplyVoltageMode(const VoltageModeRanges& ranges);

    TimeRecorder& Recorder() { return recorder_; }

    // Some of these pointers are second names for objects the base class holds, such as ButtonYT
    // for startButton_; the constructor sets them all.
    QPushButton* ButtonYT;
    QComboBox* Timeyt;
    QComboBox* ytchannel;
    QCheckBox* ytdauer;
    QLabel* LabelYTA;
    QLabel* LabelYTB;
    QLabel* LabelYTC;
    QPushButton* BitBtnYT;
    QTableWidget* ytgrid;
    QFrame* PanelYT;
    TDiagramm* ytDiagram;
    QTimer* YTtimer;
    QMenu* ytmenu;
    TriggerControls* ytstart;
    QAction* ytAStext;
    QAction* ytASbitmap;

protected:
    MeasurementTable AnalysisTable() const override;
    void AutoSave() override;
    void ShowLiveValue(LiveLabel label, double value) override;

private:
    // Initialised after the widget pointers, as the last member; it holds a reference to this page
    // as host.
    TimeRecorder recorder_;
};

} // namespace recorders
