#include "meter_panel.h"

#include "controls/anal.h"

#include <QResizeEvent>
#include <cmath>

namespace app {
namespace {

constexpr int kMargin = 3;
// The smallest face on which the scale labels still stand apart.
constexpr int kMinimumMeterHeight = 90;

} // namespace

MeterPanel::MeterPanel(const char* name, QWidget* parent) : QFrame(parent) {
    setObjectName(name);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// The meter must not be null. Qt hides a widget when it gets a new parent, hence the show().
void MeterPanel::SetMeter(TAnal* meter) {
    meter_ = meter;
    meter_->setParent(this);
    meter_->show();
    PlaceMeter();
}

QSize MeterPanel::sizeHint() const {
    const int extra = 2 * (frameWidth() + kMargin);
    return {kReferenceHeight * kAspectWidth / kAspectHeight + extra, kReferenceHeight + extra};
}

QSize MeterPanel::minimumSizeHint() const {
    const int extra = 2 * (frameWidth() + kMargin);
    const int height = static_cast<int>(std::lround(kMinimumMeterHeight * growth_));
    return {height * kAspectWidth / kAspectHeight + extra, height + extra};
}

void MeterPanel::SetGrowth(double growth) {
    if (growth == growth_) return;
    growth_ = growth;
    updateGeometry();
}

void MeterPanel::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    PlaceMeter();
}

void MeterPanel::PlaceMeter() {
    if (!meter_) return;
    const QRect room = contentsRect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
    // Room of 300 by 100 gives min(100, 150) = 100, so a 200 by 100 face at zoom 100/119. The
    // floor of 1 keeps the zoom positive in a tiny panel.
    const int height =
        std::max(1, std::min(room.height(), room.width() * kAspectHeight / kAspectWidth));
    const QSize face(height * kAspectWidth / kAspectHeight, height);
    QRect target(QPoint(0, 0), face);
    target.moveCenter(room.center());
    meter_->SetZoom(static_cast<double>(height) / kReferenceHeight);
    meter_->setGeometry(target);
}

} // namespace app
