/*
 * Builds the controls for the serial port, the simulation and the I²C labels, and keeps them in
 * step with the device layer. Timer1Timer is the periodic entry: it blinks the stripe, rescans the
 * ports and probes the I²C devices. A scan goes from the device layer through ListBox2 into
 * ListBoxCOM, whose selection decides whether Button1 can be pressed. The two simulation controls
 * act the other way, passing the user's choice straight to the device layer.
 */
#include "connection_row.h"

#include "named_widgets.h"
#include "shape_widget.h"
#include "system_colors.h"

#include "device/facade.h"
#include "device/i2c_bus.h"
#include "device/lab.h"
#include "device/lcd.h"
#include "device/port_discovery.h"
#include "device/settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {
namespace {

// Starts hidden, since nothing has been probed yet; Timer1Timer decides on each tick whether the
// label shows.
QLabel* I2cLabel(const char* name, const QString& text, QWidget* parent) {
    QLabel* label = NamedLabel(name, text, parent);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, QColor(255, 0, 0));
    label->setPalette(p);
    label->setVisible(false);
    return label;
}

// Hidden labels keep their slot, so the page never lays itself out again when one appears.
void KeepSlotWhenHidden(QWidget* widget) {
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

} // namespace

ConnectionRow::ConnectionRow(QWidget* parent) : QWidget(parent) {
    setObjectName("ConnectionRow");
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    row->addLayout(BuildPortColumn(), 1);
    row->addLayout(BuildButtonColumn());
    row->addLayout(BuildOptionColumn());

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(row, 1);
    column->addLayout(BuildI2cLine());

    // Connected only after everything is built: the first addItem moves the index of ComboBoxLab
    // from -1 to 0, which would otherwise run ComboBoxLabChange and select the first lab in place
    // of the current one.
    connect(ListBoxCOM, &QListWidget::itemSelectionChanged, this,
            &ConnectionRow::ListBox1SelectionChange);
    connect(CheckBoxX10, &QCheckBox::toggled, this, &ConnectionRow::CheckBoxX10Change);
    connect(ComboBoxLab, &QComboBox::currentIndexChanged, this, &ConnectionRow::ComboBoxLabChange);
}

QLayout* ConnectionRow::BuildPortColumn() {
    Label9 = NamedLabel("Label9", "Schnittstellen:", this);
    ListBoxCOM = new QListWidget(this);
    ListBoxCOM->setObjectName("ListBoxCOM");
    ListBoxCOM->setAccessibleName("Schnittstellen");
    ListBoxCOM->setSelectionMode(QAbstractItemView::SingleSelection);
    // A handful of ports at most; the room beyond that belongs to the meters.
    ListBoxCOM->setMinimumHeight(60);
    ListBoxCOM->setMaximumHeight(160);
    Label9->setBuddy(ListBoxCOM);
    Shape1 = new ShapeWidget(ShapeWidget::Form::Rectangle, 0, this);
    Shape1->setObjectName("Shape1");
    Shape1->SetBrushColor(GradientActiveCaption());
    Shape1->setFixedHeight(5);
    Shape1->setAccessibleName("Suchlauf der Schnittstellen");

    auto* ports = new QVBoxLayout;
    ports->setSpacing(2);
    ports->addWidget(Label9);
    ports->addWidget(ListBoxCOM, 1);
    ports->addWidget(Shape1);
    return ports;
}

QLayout* ConnectionRow::BuildButtonColumn() {
    Button1 = new QPushButton("Seriell &verbinden", this);
    Button1->setObjectName("Button1");
    // Drawn as the default button; the window presses it for a Return no other control takes.
    Button1->setDefault(true);
    // Nothing is selected yet; ListBox1SelectionChange and Timer1Timer enable it as soon as a port
    // is.
    Button1->setEnabled(false);
    Button1->setToolTip("Verbindet mit ausgewälter Schnittstelle und\n"
                        "versucht Kommunikation mit der Hardware.\n\n"
                        "Strg: für echtes Quintrel- oder SIOS-Interface");
    NoHard = new QPushButton("Seriell &trennen", this);
    NoHard->setObjectName("NoHard");
    NoHard->setToolTip("Trennt sofort und wechselt in den Simulations-Betrieb");

    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(4);
    buttons->addWidget(Button1);
    buttons->addWidget(NoHard);
    buttons->addStretch(1);
    return buttons;
}

QLayout* ConnectionRow::BuildOptionColumn() {
    CheckBoxNeedle = NamedCheckBox("CheckBoxNeedle", "&Rote Nadel", this);
    CheckBoxNeedle->setToolTip("Schaltet sich bei bekannter Hardware automatisch an bzw. aus");
    CheckBoxX10 = NamedCheckBox("CheckBoxX10", "Simulation x10", this);
    CheckBoxX10->setToolTip("Simulations-Frequenz um den Faktor 10 erhöhen");
    // Must exist before BuildLabPicker runs, which appends the label and the box to this line.
    simulationLine_ = new QHBoxLayout;
    simulationLine_->setSpacing(6);
    simulationLine_->addWidget(CheckBoxX10);
    // Made before the boxes below it, as Tab goes the order the widgets were made in.
    BuildLabPicker();
    CheckBoxAUTO = NamedCheckBox("CheckBoxAUTO", "Messungen Stop", this);
    CheckBox2 = NamedCheckBox("CheckBox2", "3,3/5 V&olt", this);
    CheckBox2->setVisible(false);

    auto* options = new QVBoxLayout;
    options->setSpacing(2);
    options->addWidget(CheckBoxNeedle);
    options->addLayout(simulationLine_);
    options->addWidget(CheckBoxAUTO);
    options->addWidget(CheckBox2);
    options->addStretch(1);
    return options;
}

void ConnectionRow::BuildLabPicker() {
    LabelLab = NamedLabel("LabelLab", "Versuchs&aufbau:", this);
    ComboBoxLab = new QComboBox(this);
    ComboBoxLab->setObjectName("ComboBoxLab");
    ComboBoxLab->setAccessibleName("Versuchsaufbau");
    // The shown text is also the key: ComboBoxLabChange hands it back to SelectLab and
    // LabDescription, so the names must go in unaltered.
    for (const std::string& name : device::LabNames())
        ComboBoxLab->addItem(QString::fromStdString(name));
    // The lab set up now, which is "Sinus" at every start.
    ComboBoxLab->setCurrentText(QString::fromStdString(device::CurrentLabName()));
    ComboBoxLab->setToolTip(
        QString::fromStdString(device::LabDescription(device::CurrentLabName())));
    // The buddy lets the label's mnemonic, Alt+A, move the focus to the box.
    LabelLab->setBuddy(ComboBoxLab);
    simulationLine_->addSpacing(12);
    simulationLine_->addWidget(LabelLab);
    simulationLine_->addWidget(ComboBoxLab);
}

QLayout* ConnectionRow::BuildI2cLine() {
    i2cADDA = I2cLabel("i2cADDA", "I²C AD/DA", this);
    i2cDIN = I2cLabel("i2cDIN", "I²C Eingänge", this);
    i2cDOUT = I2cLabel("i2cDOUT", "I²C Ausgänge", this);
    i2cLCD = I2cLabel("i2cLCD", "I²C LCD-Display", this);
    auto* i2c = new QGridLayout;
    i2c->setHorizontalSpacing(10);
    int slot = 0;
    // All four share row 0, in columns 0 to 3. With their sizes retained, a label that appears or
    // vanishes does not shift its neighbours.
    for (QLabel* label : {i2cADDA, i2cDIN, i2cDOUT, i2cLCD}) {
        KeepSlotWhenHidden(label);
        i2c->addWidget(label, 0, slot++);
    }
    return i2c;
}

// One tick runs on the GUI thread from the stripe to the display probe, so a slow probe holds up
// the window for as long as it takes. Visibility is set afresh from each probe, so a label
// disappears again once its probe fails.
void ConnectionRow::Timer1Timer() {
    const QColor bright = GradientActiveCaption();
    // The stripe's own colour is the only blink state: bright turns grey, anything else turns
    // bright.
    Shape1->SetBrushColor(Shape1->BrushColor() == bright ? GrayText() : bright);
    Button2Click();
    // Read after the scan, which may have refilled the list and moved the selection, so the button
    // agrees with the list within the same tick.
    Button1->setEnabled(!ListBoxCOM->selectedItems().isEmpty());
    i2cADDA->setVisible(device::I2cAnalogOk());

    const device::Settings& settings = device::CurrentSettings();
    i2cDOUT->setVisible(device::I2cProbe(settings.i2cdout));
    // I2cRead is given no address, so the input device has to be selected before the trial read.
    device::I2cSelect(settings.i2cdin);
    // The trial read asks for one byte and counts the device as found only if exactly one arrives.
    // It is made only without a serial connection; while connected the flag stays false and the
    // label hidden.
    bool inputsFound = false;
    if (!device::IsConnected()) {
        std::vector<std::uint8_t> byte;
        inputsFound = device::I2cRead(1, byte) == 1;
    }
    i2cDIN->setVisible(inputsFound);
    // The probe also initialises a display that was plugged in since the last look.
    i2cLCD->setVisible(device::LcdProbe());
}

// Reads the names back from the widget in row order, so an index into the result is also a row of
// ListBoxCOM.
std::vector<std::string> ConnectionRow::ShownPorts() const {
    std::vector<std::string> names;
    for (int i = 0; i < ListBoxCOM->count(); ++i)
        names.push_back(ListBoxCOM->item(i)->text().toStdString());
    return names;
}

// Scans the ports and touches the widget only when the list is to be replaced. On other ticks the
// items stay as they are, and with them the user's selection and scroll position.
void ConnectionRow::Button2Click() {
    ListBox2 = device::ParseCommaText(device::ListSerialPorts());
    std::vector<std::string> shown = ShownPorts();
    const device::PortListUpdate update = device::UpdatePortList(shown, ListBox2);
    if (update.replaced) {
        ListBoxCOM->clear();
        for (const std::string& name : shown)
            ListBoxCOM->addItem(QString::fromStdString(name));
    }
    // Comes after the refill because the row number refers to the new contents. A negative number
    // means that no row is to be chosen, and the selection is left alone.
    if (update.select >= 0) ListBoxCOM->setCurrentRow(update.select);
}

// The list allows a single selection, so the first selected item is the only one.
std::string ConnectionRow::SelectedPort() const {
    const QList<QListWidgetItem*> selected = ListBoxCOM->selectedItems();
    return selected.isEmpty() ? std::string() : selected[0]->text().toStdString();
}

void ConnectionRow::ListBox1SelectionChange() {
    Button1->setEnabled(!ListBoxCOM->selectedItems().isEmpty());
}

void ConnectionRow::CheckBoxX10Change() {
    device::SetSimulationFactor(CheckBoxX10->isChecked() ? 10.0 : 1.0);
}

// IoPage connects to the same signal later, so its handler runs after this one and reads the
// current lab's name and switches. SelectLab therefore has to be done before this handler returns.
void ConnectionRow::ComboBoxLabChange() {
    const std::string name = ComboBoxLab->currentText().toStdString();
    device::SelectLab(name);
    ComboBoxLab->setToolTip(QString::fromStdString(device::LabDescription(name)));
}

} // namespace app
