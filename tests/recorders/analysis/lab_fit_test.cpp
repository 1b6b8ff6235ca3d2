// The fits against the virtual lab's known constants: a recording made by the time recorder on
// a virtual clock, exported and read back as a file would be, must give the lab's τ and the
// simulation's periods.
#include "../recorder_fixture.h"

#include "device/clock.h"
#include "device/facade.h"
#include "device/i2c_bus.h"
#include "device/lab.h"
#include "device/serial_port.h"
#include "device/settings.h"
#include "recorders/analysis/curve_fit.h"
#include "recorders/analysis/export_reader.h"
#include "recorders/duration_table.h"
#include "recorders/measurement_settings.h"
#include "recorders/recording_export.h"
#include "recorders/time_channels.h"
#include "recorders/time_recorder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>

namespace recorders_test {
namespace {

// No I2C chips: the facade answers from the lab.
class NoChips : public device::I2cBackend {
public:
    bool Open(const std::string&) override { return true; }
    void Close() override {}
    bool Select(std::uint8_t) override { return false; }
    int Write(const std::uint8_t*, std::size_t) override { return -1; }
    int Read(std::uint8_t*, std::size_t) override { return -1; }
};

int DurationItem(const char* text) {
    for (int i = 0; i < recorders::kDurationCount; ++i)
        if (recorders::DurationAt(i).text == std::string(text)) return i;
    ADD_FAILURE() << text;
    return 0;
}

// The recorder fixture's virtual clock, without its converter chip, and away from the 32-bit
// wrap, where the simulation's cosines jump.
class LabFitTest : public RecorderFixture {
protected:
    void SetUp() override {
        RecorderFixture::SetUp();
        now = 5000;
        device::SetI2cBackend(std::make_unique<NoChips>());
    }
    void TearDown() override {
        device::ResetLab();
        RecorderFixture::TearDown();
    }

    void Select(const char* lab) { ASSERT_TRUE(device::SelectLab(lab)) << lab; }

    // Records both channels for the duration, after `start` has set up the experiment, and
    // reads the export back.
    recorders::MeasurementTable Record(const char* duration,
                                       const std::function<void()>& start = {}) {
        recorders::TimeRecorder recorder(host, plot);
        recorder.SetChannel(recorders::kChannelAB);
        recorder.SetDurationItem(DurationItem(duration));
        if (start) start();
        recorder.Click();
        RunTimer(recorder);
        const auto read =
            recorders::ReadExportText(recorders::ExportText(recorders::ExportCellsOf(recorder)));
        EXPECT_TRUE(read.ok) << read.error;
        return read.table;
    }

    static recorders::FitResult Fit(recorders::FitKind kind,
                                    const recorders::MeasurementTable& table, int column) {
        const auto fit = recorders::FitCurve(kind, table.x, table.columns.at(column).values);
        EXPECT_TRUE(fit.converged) << fit.failure;
        return fit;
    }
};

TEST_F(LabFitTest, CapacitorChargingAfterAStepGivesItsTimeConstant) {
    Select("RC-Glied");
    const auto table = Record("   5 Sekunden", [] { device::WriteAnalog(255); });
    const auto fit = Fit(recorders::FitKind::Exponential, table, 0);
    ASSERT_EQ(fit.parameters.size(), 4u);
    EXPECT_NEAR(fit.parameters[3], 1.0, 0.02); // τ in s
    EXPECT_NEAR(fit.parameters[0], 5.0, 0.05); // charged to the output's 5 V
    EXPECT_LT(fit.parameters[1], 0);           // rising
    EXPECT_GT(fit.rSquared, 0.999);
}

TEST_F(LabFitTest, HeatedBlockGivesItsTimeConstant) {
    Select("Heizung");
    const auto table = Record("   2 Minuten", [] { device::WriteOutputs(0x01); });
    const auto fit = Fit(recorders::FitKind::Exponential, table, 0);
    EXPECT_NEAR(fit.parameters[3], 30.0, 0.6);
    EXPECT_NEAR(fit.parameters[0], 80 * 255 / 100.0 / 51, 0.05); // 80 °C at 5 V = 100 °C
}

// Cooling from where the heating left it: a falling curve.
TEST_F(LabFitTest, CoolingBlockGivesItsTimeConstant) {
    Select("Heizung");
    device::WriteOutputs(0x01);
    now += 300000; // heated through
    const auto table = Record("   2 Minuten", [] { device::WriteOutputs(0x00); });
    const auto fit = Fit(recorders::FitKind::Exponential, table, 0);
    EXPECT_NEAR(fit.parameters[3], 30.0, 0.6);
    EXPECT_GT(fit.parameters[1], 0); // falling
}

// Channel A's period is 10 s, B's 1.04 times shorter; 30 s hold three periods of each.
TEST_F(LabFitTest, SimulatedCosinesGiveTheirPeriods) {
    Select("Sinus");
    const auto table = Record(" 30 Sekunden");
    const struct {
        int column;
        double period;
    } cases[] = {{0, 10.0}, {1, 10.0 / 1.04}};
    for (const auto& c : cases) {
        const auto fit = Fit(recorders::FitKind::Sine, table, c.column);
        ASSERT_EQ(fit.parameters.size(), 4u);
        EXPECT_NEAR(fit.parameters[2], c.period, 0.005 * c.period) << "column " << c.column;
        EXPECT_NEAR(fit.parameters[1], 127 / 51.0, 0.03) << "column " << c.column;
        EXPECT_GT(fit.rSquared, 0.999);
    }
}

// Less than a period: the start values then come from one crossing each way.
TEST_F(LabFitTest, HalfAPeriodStillGivesThePeriod) {
    Select("Sinus");
    const auto table = Record("   5 Sekunden");
    const auto fit = Fit(recorders::FitKind::Sine, table, 0);
    EXPECT_NEAR(fit.parameters[2], 10.0, 0.05);
}

} // namespace
} // namespace recorders_test
