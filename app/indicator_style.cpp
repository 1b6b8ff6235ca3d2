#include "indicator_style.h"

#include <QApplication>
#include <QFontInfo>
#include <QStyleFactory>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace app {
namespace {

const char* const kBasePixels = "trovelaBasePixels";

// How much larger than the window's base font the widget's font is; never below 1.
double Growth(const QWidget* widget) {
    if (!widget) return 1.0;
    QVariant base = widget->window()->property(kBasePixels);
    if (!base.isValid()) base = qApp->property(kBasePixels);
    if (base.toInt() <= 0) return 1.0;
    return std::max(1.0, static_cast<double>(QFontInfo(widget->font()).pixelSize()) / base.toInt());
}

} // namespace

IndicatorStyle::IndicatorStyle(QStyle* base) : QProxyStyle(base) {}

void IndicatorStyle::Install() {
    if (qobject_cast<IndicatorStyle*>(QApplication::style())) return;
    // A style of its own below: the application deletes the one it had when it takes this.
    QStyle* base = QStyleFactory::create(QApplication::style()->name());
    if (!base) return;
    QApplication::setStyle(new IndicatorStyle(base));
}

void IndicatorStyle::SetBasePixels(QObject* window, int pixels) {
    window->setProperty(kBasePixels, pixels);
}

int IndicatorStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                                const QWidget* widget) const {
    const int size = QProxyStyle::pixelMetric(metric, option, widget);
    switch (metric) {
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
    case PM_CheckBoxLabelSpacing:
    case PM_RadioButtonLabelSpacing:
    case PM_ButtonIconSize:
        return static_cast<int>(std::lround(size * Growth(widget)));
    default:
        return size;
    }
}

} // namespace app
