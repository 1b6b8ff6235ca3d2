#pragma once
// The page "&Ein-/Ausgänge": a live view of the interface's inputs and outputs, the serial
// connection controls and the I2C presence labels. Every read and write goes through the
// device facade; the window owns the polling timer and the status bar.
#include <QWidget>
#include <array>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class TAnal;
class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QSlider;
class QStatusBar;
class QTimer;

namespace recorders {
class TimeRecorderPage;
class XyRecorderPage;
} // namespace recorders

namespace app {

class ShapeWidget;
class ToggleBox;

class IoPage : public QWidget {
    Q_OBJECT
public:
    IoPage(QTimer* timer2, QStatusBar* statusBar, QWidget* parent = nullptr);

    // Handlers, named after control and event.
    void Timer2Timer();
    void Timer1Timer();
    void Button1Click();
    void Button2Click();
    void NoHardClick();
    void ToggleBoxClick(ToggleBox* sender);
    int ToggleBoxGet() const;
    void ToggleBoxSet();
    void TrackBarDACChange();
    void TrackBarDACMouseWheel(int wheelDelta);
    void LabelINMouseEnter();
    void LabelOUTMouseEnter();
    void ListBox1SelectionChange();
    void CheckBoxNeedleChange();
    void CheckBox2Change();
    void CheckBoxAUTOChange();
    void CheckBoxX10Change();
    void AnalClick();

    // Created by the window at start-up: the meters in Panel1..3, and the time and XY
    // recorder pages, whose diagram ranges follow the voltage switch.
    TAnal* Anal1 = nullptr;
    TAnal* Anal2 = nullptr;
    TAnal* Anal3 = nullptr;
    recorders::TimeRecorderPage* TabSheet3 = nullptr;
    recorders::XyRecorderPage* TabSheet4 = nullptr;

    QFrame* Panel1 = nullptr;
    QFrame* Panel2 = nullptr;
    QFrame* Panel3 = nullptr;
    QFrame* PanelIN = nullptr;
    QFrame* PanelOUT = nullptr;
    QWidget* PanelAOUT = nullptr;
    // Everything left of PanelAOUT.
    QWidget* PanelMain = nullptr;

    QLabel* LabelE1 = nullptr;
    QLabel* LabelE2 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* LabelIN = nullptr;
    QLabel* LabelOUT = nullptr;
    // Shape2 ... Shape9: inputs 0 ... 7.
    std::array<ShapeWidget*, 8> lamps{};
    std::array<ToggleBox*, 8> toggles{};
    ShapeWidget* Shape1 = nullptr;
    QSlider* TrackBarDAC = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* NoHard = nullptr;
    QListWidget* ListBoxCOM = nullptr;
    QCheckBox* CheckBoxNeedle = nullptr;
    QCheckBox* CheckBoxX10 = nullptr;
    QCheckBox* CheckBoxAUTO = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QLabel* i2cADDA = nullptr;
    QLabel* i2cDIN = nullptr;
    QLabel* i2cDOUT = nullptr;
    QLabel* i2cLCD = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMeterRow();
    void BuildDigitalRow();
    void BuildConnectionRow();
    void BuildAnalogOutPanel();
    void ConnectHandlers();
    void ShowStatus(const std::string& text);
    int ReadOrDisconnect(const std::function<int()>& read);
    std::vector<std::string> ShownPorts() const;

    QTimer* Timer2;
    QStatusBar* StatusBar1;
    // The parsing buffer of the port scan; the list the user sees is ListBoxCOM.
    std::vector<std::string> ListBox2;
};

} // namespace app
