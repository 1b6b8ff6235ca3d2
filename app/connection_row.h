#pragma once
// The serial connection controls: the port list with its heartbeat, connect and disconnect,
// the display and simulation options and the I2C presence labels. The page wires the buttons
// and the options that reach other rows; the port scan and the probing live here.
#include <QWidget>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QPushButton;

namespace app {

class ShapeWidget;

class ConnectionRow : public QWidget {
    Q_OBJECT
public:
    explicit ConnectionRow(QWidget* parent = nullptr);

    // Handlers, named after control and event.
    void Timer1Timer();
    void Button2Click();
    void ListBox1SelectionChange();
    void CheckBoxX10Change();
    // Sets up the chosen lab afresh; its tip describes it.
    void ComboBoxLabChange();

    // The selected port name, empty when none is selected.
    std::string SelectedPort() const;

    QLabel* Label9 = nullptr;
    QListWidget* ListBoxCOM = nullptr;
    ShapeWidget* Shape1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* NoHard = nullptr;
    QCheckBox* CheckBoxNeedle = nullptr;
    QCheckBox* CheckBoxX10 = nullptr;
    // What the simulation answers from: "Sinus" or one of the virtual experiments.
    QLabel* LabelLab = nullptr;
    QComboBox* ComboBoxLab = nullptr;
    QCheckBox* CheckBoxAUTO = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QLabel* i2cADDA = nullptr;
    QLabel* i2cDIN = nullptr;
    QLabel* i2cDOUT = nullptr;
    QLabel* i2cLCD = nullptr;

private:
    QLayout* BuildPortColumn();
    QLayout* BuildButtonColumn();
    QLayout* BuildOptionColumn();
    void BuildLabPicker();
    QLayout* BuildI2cLine();
    std::vector<std::string> ShownPorts() const;

    // The line of "Simulation x10": further choices about the simulation go beside it.
    QHBoxLayout* simulationLine_ = nullptr;
    // The parsing buffer of the port scan; the list the user sees is ListBoxCOM.
    std::vector<std::string> ListBox2;
};

} // namespace app
