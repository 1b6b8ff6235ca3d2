/*
 * Declares a page that owns its recorder and also serves as its host, so the recorder's status,
 * timer and save requests come back to the page.
 */
#pragma once
// The tab "&Bit-Schreiber": the eight digital inputs over time.
#include "bit_recorder.h"
#include "recorder_page.h"

class QCheckBox;
class QComboBox;

namespace recorders {

class TriggerControls;

class BitRecorderPage : public RecorderPage {
    Q_OBJECT

public:
    explicit BitRecorderPage(const RecorderServices& services, QWidget* parent = nullptr);

    void ButtonDDClick();
    void DDTimerTimer();
    void DDDiagramPainted();
    void ddtimeChange();
    void KopierenalsText2Click(ExportSender sender);
    void ddASbitmapClick();

    BitRecorder& Recorder() { return recorder_; }

    // Several of these pointers are second names for widgets the base class created, such as
    // ButtonDD for startButton_.
    QPushButton* ButtonDD;
    QComboBox* ddtime;
    QCheckBox* bitdauer;
    QPushButton* BitBtnDD;
    QTableWidget* ddgrid;
    QFrame* PanelDD;
    TDiagramm* ddDiagram;
    QTimer* DDTimer;
    QMenu* ddmenu;
    TriggerControls* ddstart;
    QAction* ddAStext;
    QAction* ddASbitmap;

protected:
    MeasurementTable AnalysisTable() const override;
    void AutoSave() override;

private:
    // Holds references to this page and its plot_, which the base class builds first and destroys
    // last.
    BitRecorder recorder_;
};

} // namespace recorders
