/*
 * Lets the user pick a trigger condition, its level and the pre-trigger share, and hands the
 * result on as a Trigger. A change in one of these controls runs Changed, which enables or
 * disables the level and share fields and passes Value() to OnChanged. The chosen list index is
 * what identifies the condition, so the list is filled straight from TriggerChoices.
 */
#include "trigger_controls.h"

#include "page_setup.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

namespace recorders {

TriggerControls::TriggerControls(bool inputs, QWidget* parent)
    : QWidget(parent), Choice(new QComboBox(this)),
      Level(inputs ? nullptr : new QDoubleSpinBox(this)), Pretrigger(new QSpinBox(this)),
      inputs_(inputs) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel("Start bei:", this);
    label->setBuddy(Choice);
    Choice->setObjectName(inputs ? "ddtrigger" : "yttrigger");
    Choice->setAccessibleName("Start bei");
    FillList(Choice, TriggerChoices(inputs), 0);
    layout->addWidget(label);
    layout->addWidget(Choice);
    // Null in input mode, so later uses have to check it too.
    if (Level) {
        Level->setObjectName("ytlevel");
        Level->setAccessibleName("Schwelle");
        Level->setRange(0, 5);
        Level->setDecimals(2);
        Level->setSingleStep(0.1);
        Level->setValue(2.5);
        Level->setSuffix(" V");
        layout->addWidget(Level);
        connect(Level, &QDoubleSpinBox::valueChanged, this, &TriggerControls::Changed);
    }
    auto* before = new QLabel("Vorlauf:", this);
    before->setBuddy(Pretrigger);
    Pretrigger->setObjectName(inputs ? "ddpretrigger" : "ytpretrigger");
    Pretrigger->setAccessibleName("Vorlauf");
    Pretrigger->setRange(0, kMostPretriggerPercent);
    Pretrigger->setSuffix(" %");
    layout->addWidget(before);
    layout->addWidget(Pretrigger);
    layout->addStretch();
    connect(Choice, &QComboBox::currentIndexChanged, this, &TriggerControls::Changed);
    connect(Pretrigger, &QSpinBox::valueChanged, this, &TriggerControls::Changed);
    // Sets the enabled state for the first item. OnChanged is still empty at this point, so no
    // callback runs.
    Changed();
}

Trigger TriggerControls::Value() const {
    // TriggerOfChoice ignores the level for inputs, so the 0 has no effect.
    return TriggerOfChoice(inputs_, Choice->currentIndex(), Level ? Level->value() : 0,
                           Pretrigger->value());
}

void TriggerControls::Changed() {
    const bool on = Choice->currentIndex() > 0;
    // Disabled fields keep their values, which count again once a condition is chosen.
    if (Level) Level->setEnabled(on);
    Pretrigger->setEnabled(on);
    if (OnChanged) OnChanged(Value());
}

} // namespace recorders
