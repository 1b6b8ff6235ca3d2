#pragma once
// Under a recorder's diagram: the cursor's readout, the marked range's figures, "Zoom" and
// "Alles", and "Anpassen" with its channel, kind and result. It follows the mouse and the
// keys on the diagram and draws the cursor, the range and the fitted curve over the diagram's
// image, never into it. The logic is RecordingCursor's; this only wires.
#include "analysis/recording_cursor.h"

#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QPainter;
class QPushButton;
class TDiagramm;

namespace recorders {

class AnalysisBar : public QWidget {
    Q_OBJECT

public:
    // table gives the recording as the recorder shows it now, the samples so far included.
    AnalysisBar(TDiagramm* diagram, std::function<MeasurementTable()> table, QWidget* parent);

    void ZoomClick();
    void AllesClick();
    void AnpassenClick();
    void KopierenClick();

    // Start: the old cursor, range, zoom and fit belong to the old recording.
    void NewRecording();
    // The recording grew or ended: "Anpassen" follows whether there is anything to fit.
    void SamplesChanged();

    const RecordingCursor& Cursor() const { return cursor_; }

    QLabel* readout;
    QLabel* rangeText;
    QPushButton* zoomButton;
    QPushButton* allButton;
    QComboBox* fitChannel;
    QComboBox* fitKind;
    QPushButton* fitButton;
    QPushButton* copyFitButton;
    QLabel* fitText;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Reload();
    void Show();
    void Overlay(QPainter& painter) const;
    void ListKinds(const std::string& xName);
    double DataX(int pixel) const;
    double DataY(int pixel) const;

    TDiagramm* diagram_;
    std::function<MeasurementTable()> table_;
    RecordingCursor cursor_;
    std::optional<FitReport> report_;
    XRange fitted_{0, 0};
    std::string listedX_; // the abscissa the list of kinds names
    struct Axis {
        double min, max, div;
    };
    std::optional<Axis> unzoomed_;
};

} // namespace recorders
