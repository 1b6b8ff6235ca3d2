#pragma once
// The eight input lamps and the eight output toggles, each with its decimal value label.
// Lamps and toggles carry their bit value as tag; every value is computed from the tags.
#include <QWidget>
#include <array>

class QFrame;
class QHBoxLayout;
class QLabel;

namespace app {

class ShapeWidget;
class ToggleBox;

class DigitalRow : public QWidget {
    Q_OBJECT
public:
    explicit DigitalRow(QWidget* parent = nullptr);

    // The lamps, LabelIN and its hint for an input byte.
    void ShowInputs(int inputs);
    // Lamps that stand for switches take clicks and the keyboard, and their hints say so.
    void SetLampsSwitchable(bool switchable);
    // How much larger than at the default window the row is drawn (1 or more): lamps and
    // toggles grow faster than the texts, being what is read from the back of a room, and
    // grown toggles show a lit face while down.
    void SetGrowth(double growth);

    // Handlers, named after control and event.
    void ToggleBoxClick(ToggleBox* sender);
    int ToggleBoxGet() const;
    void ToggleBoxSet();
    void LabelINMouseEnter();
    void LabelOUTMouseEnter();

    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QFrame* PanelIN = nullptr;
    QFrame* PanelOUT = nullptr;
    QLabel* LabelIN = nullptr;
    QLabel* LabelOUT = nullptr;
    // Shape2 ... Shape9: inputs 0 ... 7.
    std::array<ShapeWidget*, 8> lamps{};
    // ToggleBox0 ... ToggleBox7: outputs 0 ... 7.
    std::array<ToggleBox*, 8> toggles{};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    ShapeWidget* AddLamp(int bit, QHBoxLayout* row);
    ToggleBox* AddToggle(int bit, QHBoxLayout* row);
    QLabel* ValueLabel(const char* name);
    void FitToFont();
    void ShowOutputs(int value);
    // A screen reader reads the number with what it counts.
    static void ShowValue(QLabel* label, const char* what, int value);
    int shownInputs_ = -1; // none yet

    int toggleHeight_ = 0; // at the default size
};

} // namespace app
