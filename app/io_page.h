#pragma once
// The page "&Ein-/Ausgänge": a live view of the interface's inputs and outputs, the serial
// connection controls and the I2C presence labels. Each row is a widget of its own; the page
// wires them to each other, to the polling timer and to the status bar. Every read and write
// goes through the device facade.
#include <QWidget>
#include <functional>
#include <string>

class QStatusBar;
class QTimer;

namespace recorders {
class TimeRecorderPage;
class XyRecorderPage;
} // namespace recorders

namespace app {

class AnalogOutPanel;
class ConnectionRow;
class DigitalRow;
class MeterRow;

class IoPage : public QWidget {
    Q_OBJECT
public:
    IoPage(QTimer* timer2, QStatusBar* statusBar, QWidget* parent = nullptr);

    // Handlers that reach across the rows, named after control and event.
    void Timer2Timer();
    void Button1Click();
    void NoHardClick();
    void CheckBoxNeedleChange();
    void CheckBox2Change();
    void CheckBoxAUTOChange();
    void AnalClick();
    void ComboBoxLabChange();
    void LampClick(int bit);
    // Drawn larger than at the default window (1 or more); the fonts follow from the page's
    // font, which the window sets.
    void SetGrowth(double growth);
    // Tab walks the page as it is laid out: the meters (built last, by the window) first, then
    // the rows below them, the analog output panel at the end.
    void FollowLayoutInTabOrder();

    MeterRow* Meters = nullptr;
    DigitalRow* Digital = nullptr;
    ConnectionRow* Connection = nullptr;
    // Right of the default window width, hidden until "Erweitert" asks for it.
    AnalogOutPanel* PanelAOUT = nullptr;
    // Everything left of PanelAOUT.
    QWidget* PanelMain = nullptr;

    // Created by the window at start-up: the time and XY recorder pages, whose diagram ranges
    // follow the voltage switch.
    recorders::TimeRecorderPage* TabSheet3 = nullptr;
    recorders::XyRecorderPage* TabSheet4 = nullptr;

private:
    void ConnectHandlers();
    void ShowStatus(const std::string& text);
    int ReadOrDisconnect(const std::function<int()>& read);

    QTimer* Timer2;
    QStatusBar* StatusBar1;
};

} // namespace app
