// "Start bei:" on the time and bit recorder tabs: the choice reaches the recorder at the next
// start, which then waits and reports what it waits for.
#include "recorder_fixture.h"

#include "recorders/bit_recorder_page.h"
#include "recorders/time_recorder_page.h"
#include "recorders/trigger_controls.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <gmock/gmock.h>

namespace recorders_test {
namespace {

class TriggerPageTest : public RecorderFixture {
protected:
    QStringList statuses;
    recorders::RecorderServices services{[this](const QString& text) { statuses << text; }, [] {}};
};

TEST_F(TriggerPageTest, TimeRecorderWaitsForTheChosenLevel) {
    recorders::TimeRecorderPage page(services);
    recorders::TriggerControls* start = page.ytstart;
    EXPECT_EQ(start->Choice->currentText(), "sofort");
    EXPECT_FALSE(start->Level->isEnabled());
    EXPECT_EQ(start->Choice->itemText(4), "B fällt unter");

    start->Choice->setCurrentIndex(1); // A steigt über
    start->Level->setValue(3.2);
    start->Pretrigger->setValue(20);
    EXPECT_TRUE(start->Level->isEnabled());
    bus->a = 0;
    page.ButtonYT->click();
    EXPECT_EQ(statuses.back(), " TY-Schreiber wartet auf A > 3,20 V");
    EXPECT_TRUE(page.Recorder().Waiting());
    EXPECT_EQ(page.Recorder().TriggerSetting().pretriggerPercent, 20);

    // 20 % of 500 points: the crossing counts after 100 readings.
    for (int tick = 0; tick < 99; ++tick) {
        now += 20;
        page.YTtimerTimer();
    }
    bus->a = 255;
    now += 20;
    page.YTtimerTimer();
    EXPECT_FALSE(page.Recorder().Waiting());
    EXPECT_EQ(statuses.back(), " TY-Schreiber gestartet");
    EXPECT_EQ(page.Recorder().Count(), 101);
}

TEST_F(TriggerPageTest, BitRecorderOffersEveryInputsEdges) {
    recorders::BitRecorderPage page(services);
    recorders::TriggerControls* start = page.ddstart;
    ASSERT_EQ(start->Choice->count(), 17);
    EXPECT_EQ(start->Level, nullptr);
    start->Choice->setCurrentIndex(16);
    page.ButtonDD->click();
    EXPECT_EQ(statuses.back(), " Bit-Schreiber wartet auf E7 fällt");
    start->Choice->setCurrentIndex(0);
    page.ButtonDD->click();
    page.ButtonDD->click();
    EXPECT_FALSE(page.Recorder().Waiting());
    EXPECT_EQ(statuses.back(), " Bit-Schreiber gestartet");
}

// A screen reader names every control of the row by its label.
TEST_F(TriggerPageTest, ControlsHaveLabels) {
    recorders::TimeRecorderPage page(services);
    const auto labels = page.ytstart->findChildren<QLabel*>();
    std::vector<QWidget*> buddies;
    for (const QLabel* label : labels)
        buddies.push_back(label->buddy());
    EXPECT_THAT(buddies, ::testing::IsSupersetOf(std::vector<QWidget*>{page.ytstart->Choice,
                                                                       page.ytstart->Pretrigger}));
}

} // namespace
} // namespace recorders_test
