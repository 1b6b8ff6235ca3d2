#pragma once
// The two input meters with their headings. The window creates the meters themselves at
// start-up and hands them to Panel1 and Panel2.
#include <QHash>
#include <QString>
#include <QWidget>

class QColor;
class QLabel;
class TAnal;

namespace app {

class MeterPanel;

class MeterRow : public QWidget {
    Q_OBJECT
public:
    explicit MeterRow(QWidget* parent = nullptr);

    // Raw readings of channels A and B; the captions show them as volts.
    void ShowReadings(int a, int b, double countsPerVolt);
    void SetNeedleColor(const QColor& color);
    // "0;1;2;3;4;5" for the 5-V range, or the 3.3-V scale.
    void SetScale(const QString& scale);
    // See MeterPanel::SetGrowth.
    void SetGrowth(double growth);

    QLabel* LabelE1 = nullptr;
    QLabel* LabelE2 = nullptr;
    MeterPanel* Panel1 = nullptr;
    MeterPanel* Panel2 = nullptr;
    TAnal* Anal1 = nullptr;
    TAnal* Anal2 = nullptr;

private:
    // A reading in volts as the caption shows it. Formatting in the locale costs more than the
    // rest of a meter's poll, and readings repeat: they are kept for the range in force.
    QString Caption(int reading, double countsPerVolt);

    QHash<int, QString> captions_;
    double captionsPerVolt_ = 0;
};

} // namespace app
