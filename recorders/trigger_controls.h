#pragma once
// "Start bei:" on a recorder tab: start at once, or when a channel crosses a level (time
// recorder) or an input changes (bit recorder), with the share of the duration kept before.
#include "trigger.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QSpinBox;

namespace recorders {

class TriggerControls : public QWidget {
    Q_OBJECT

public:
    // inputs: the bit recorder's edges instead of the time recorder's levels.
    TriggerControls(bool inputs, QWidget* parent);

    Trigger Value() const;
    // Called with the new value whenever a control changes.
    std::function<void(const Trigger&)> OnChanged;

    QComboBox* Choice;
    QDoubleSpinBox* Level; // null for the bit recorder
    QSpinBox* Pretrigger;

private:
    void Changed();

    bool inputs_;
};

} // namespace recorders
