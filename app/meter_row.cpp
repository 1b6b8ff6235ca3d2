/*
 * Lays out two headed meter panels side by side and passes readings, needle colour, scale and
 * growth to both sides alike. Anal1 and Anal2 start out null and are not created here, so they
 * must be set before ShowReadings, SetNeedleColor or SetScale runs. Both channels draw their
 * voltage captions from one shared cache.
 */
#include "meter_row.h"

#include "meter_panel.h"
#include "named_widgets.h"

#include "controls/anal.h"

#include <QGridLayout>
#include <QLabel>

namespace app {

MeterRow::MeterRow(QWidget* parent) : QWidget(parent) {
    setObjectName("MeterRow");
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(2);
    LabelE1 = NamedLabel("LabelE1", "Analog Eingang A", this);
    LabelE1->setToolTip("Arduino Pin A0\nDigiSpark Pin 4");
    LabelE2 = NamedLabel("LabelE2", "Analog-Eingang B", this);
    LabelE2->setToolTip("Arduino Pin A1\nDigiSpark Pin 5");
    Panel1 = new MeterPanel("Panel1", this);
    Panel2 = new MeterPanel("Panel2", this);
    grid->addWidget(LabelE1, 0, 0);
    grid->addWidget(LabelE2, 0, 1);
    grid->addWidget(Panel1, 1, 0);
    grid->addWidget(Panel2, 1, 1);
    grid->setRowStretch(1, 1);
}

void MeterRow::ShowReadings(int a, int b, double countsPerVolt) {
    Anal1->SetReading(a, Caption(a, countsPerVolt));
    Anal2->SetReading(b, Caption(b, countsPerVolt));
}

void MeterRow::SetGrowth(double growth) {
    Panel1->SetGrowth(growth);
    Panel2->SetGrowth(growth);
}

QString MeterRow::Caption(int reading, double countsPerVolt) {
    constexpr qsizetype kKept = 4096; // every reading of a 12-bit converter
    // The cached texts hold for one countsPerVolt only: 512 is 2.5 V at 204.8 counts per volt, but
    // a different voltage at another ratio. Testing the size before the lookup keeps the hash at
    // 4096 entries or fewer.
    if (countsPerVolt != captionsPerVolt_ || captions_.size() >= kKept) {
        captions_.clear();
        captionsPerVolt_ = countsPerVolt;
    }
    auto known = captions_.constFind(reading);
    if (known == captions_.constEnd())
        known = captions_.insert(reading, Volts(reading / countsPerVolt));
    return *known;
}

void MeterRow::SetNeedleColor(const QColor& color) {
    Anal1->SetNeedleColor(color);
    Anal2->SetNeedleColor(color);
}

void MeterRow::SetScale(const QString& scale) {
    for (TAnal* meter : {Anal1, Anal2}) {
        meter->SetScale(scale);
        meter->SetMax(255);
    }
}

} // namespace app
