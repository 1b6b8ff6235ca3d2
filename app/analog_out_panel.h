#pragma once
// The extension panel of the analog output: its meter and the slider that sets it. It lies
// right of the default window width and is shown by "Erweitert" (Ctrl+Shift+X).
#include <QWidget>

class QLabel;
class QSlider;
class TAnal;

namespace app {

class MeterPanel;

class AnalogOutPanel : public QWidget {
    Q_OBJECT
public:
    explicit AnalogOutPanel(QWidget* parent = nullptr);

    // Handlers, named after control and event.
    void TrackBarDACChange();
    void TrackBarDACMouseWheel(int wheelDelta);

    // The output meter follows the voltage range of the inputs: its scale, and its caption
    // for the value it shows.
    void SetScale(const QString& scale);

    QLabel* Label5 = nullptr;
    MeterPanel* Panel3 = nullptr;
    TAnal* Anal3 = nullptr;
    QLabel* Label8 = nullptr;
    QSlider* TrackBarDAC = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowCaption();
};

} // namespace app
