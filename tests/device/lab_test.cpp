// The virtual lab behind the facade's simulation, on a set millisecond clock. Expected values
// come from the models' formulas, worked out by hand: u = s + (u0 - s)·e^(-t/τ).
#include "device_reset.h"
#include "fake_i2c/chips.h"
#include "fake_i2c/fake_i2c_bus.h"

#include "device/clock.h"
#include "device/facade.h"
#include "device/i2c_bus.h"
#include "device/lab.h"
#include "device/settings.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

class LabTest : public testing::Test {
protected:
    void SetUp() override {
        ResetDevice();
        device::SetMillisecondClock([this] { return now; });
    }
    void TearDown() override { ResetDevice(); }

    void Select(const char* name) { ASSERT_TRUE(device::SelectLab(name)) << name; }

    std::uint32_t now = 0;
};

TEST_F(LabTest, NamesInPickerOrderFoundInEitherCase) {
    EXPECT_EQ(device::LabNames(), (std::vector<std::string>{"Sinus", "Schalter", "Rückkopplung",
                                                            "RC-Glied", "Heizung"}));
    EXPECT_EQ(device::CurrentLabName(), "Sinus");
    struct Case {
        const char* typed;
        const char* name;
    } cases[] = {{"schalter", "Schalter"},         {"RÜCKKOPPLUNG", "Rückkopplung"},
                 {"rückkopplung", "Rückkopplung"}, {"rc-glied", "RC-Glied"},
                 {"HEIZUNG", "Heizung"},           {"SiNuS", "Sinus"}};
    for (const Case& c : cases) {
        EXPECT_TRUE(device::SelectLab(c.typed)) << c.typed;
        EXPECT_EQ(device::CurrentLabName(), c.name);
        EXPECT_FALSE(device::LabDescription(c.typed).empty()) << c.typed;
    }
    device::SelectLab("Heizung");
    for (const char* wrong : {"", "Rueckkopplung", "RC", "Sinus ", "Heizungen"}) {
        EXPECT_FALSE(device::SelectLab(wrong)) << wrong;
        EXPECT_FALSE(device::LabName(wrong).has_value()) << wrong;
        EXPECT_EQ(device::LabDescription(wrong), "");
    }
    EXPECT_EQ(device::CurrentLabName(), "Heizung");
    device::ResetFacade();
    EXPECT_EQ(device::CurrentLabName(), "Sinus");
}

TEST_F(LabTest, SineAnswersAsThePlainSimulation) {
    Select("Sinus");
    device::WriteOutputs(0xFF);
    device::WriteAnalog(200);
    for (const std::uint32_t ms : {0u, 1234u, 2500u, 5000u}) {
        now = ms;
        EXPECT_EQ(device::ReadAnalog(1), device::SimulatedAnalog(1, ms, 1.0));
        EXPECT_EQ(device::ReadAnalog(2), device::SimulatedAnalog(2, ms, 1.0));
        EXPECT_EQ(device::ReadInputs(), device::SimulatedAnalog(1, ms, 1.0));
    }
}

TEST_F(LabTest, SwitchesAreTheInputsAndAreRefusedElsewhere) {
    EXPECT_FALSE(device::SetLabSwitches(5));
    EXPECT_FALSE(device::ToggleLabSwitch(0));
    EXPECT_FALSE(device::LabHasSwitches());
    Select("Schalter");
    EXPECT_TRUE(device::LabHasSwitches());
    EXPECT_EQ(device::ReadInputs(), 0);
    EXPECT_TRUE(device::SetLabSwitches(5));
    EXPECT_TRUE(device::ToggleLabSwitch(1));
    EXPECT_TRUE(device::ToggleLabSwitch(0));
    EXPECT_FALSE(device::ToggleLabSwitch(8));
    EXPECT_EQ(device::LabSwitches(), 6);
    device::WriteOutputs(0xFF); // the outputs drive nothing here
    now = 2500;
    EXPECT_EQ(device::ReadInputs(), 6);
    EXPECT_EQ(device::LastInputs(), 6);
    EXPECT_EQ(device::ReadAnalog(1), device::SimulatedAnalog(1, now, 1.0));
    EXPECT_EQ(device::ReadAnalog(2), device::SimulatedAnalog(2, now, 1.0));
    // Set up again, the switches start open.
    Select("Schalter");
    EXPECT_EQ(device::ReadInputs(), 0);
}

TEST_F(LabTest, FeedbackWiresOutputsToInputsAndTheAnalogOutputToA) {
    Select("Rückkopplung");
    device::WriteOutputs(0xA5);
    device::WriteAnalog(77);
    now = 1234;
    EXPECT_EQ(device::ReadInputs(), 0xA5);
    EXPECT_EQ(device::ReadAnalog(1), 77);
    EXPECT_EQ(device::ReadAnalog(2), device::SimulatedAnalog(2, now, 1.0));
}

// u = 255·(1 - e^(-t/1 s)) while charging from 0 V; the rounded values at chosen times.
TEST_F(LabTest, RcChargesAndDischargesOnItsTimeConstant) {
    now = 5000; // chosen at 5 s: the capacitor starts empty then
    Select("RC-Glied");
    EXPECT_EQ(device::ReadAnalog(1), 0);
    device::WriteAnalog(255);
    struct Point {
        std::uint32_t ms;
        int u;
    } charging[] = {{5000, 0}, {5100, 24}, {5500, 100}, {6000, 161}, {7000, 220}, {12000, 255}};
    for (const Point& p : charging) {
        now = p.ms;
        EXPECT_EQ(device::ReadAnalog(1), p.u) << p.ms;
        EXPECT_EQ(device::ReadAnalog(2), 255) << p.ms;
    }
    // From 254.77 counts at 12 s towards 0: 254.77·e^(-1) = 93.7, ·e^(-3) = 12.7.
    device::WriteAnalog(0);
    now = 13000;
    EXPECT_EQ(device::ReadAnalog(1), 94);
    now = 15000;
    EXPECT_EQ(device::ReadAnalog(1), 13);
    device::WriteOutputs(0x3C);
    EXPECT_EQ(device::ReadInputs(), 0x3C);
}

// The drive in force until a write counts up to that write even when nothing read meanwhile.
TEST_F(LabTest, AWriteFirstBringsTheLabUpToItsTick) {
    Select("RC-Glied");
    device::WriteAnalog(255);
    now = 1000;
    device::WriteAnalog(0); // 161.19 reached, unseen
    now = 2000;
    EXPECT_EQ(device::ReadAnalog(1), 59); // 161.19·e^(-1)
}

// The factor divides the time constant from the moment it changes.
TEST_F(LabTest, SimulationFactorShortensTheTimeConstants) {
    Select("RC-Glied");
    device::SetSimulationFactor(10.0);
    device::WriteAnalog(255);
    now = 100;
    EXPECT_EQ(device::ReadAnalog(1), 161);
    device::SetSimulationFactor(1.0);
    now = 1100; // one more time constant at factor 1
    EXPECT_EQ(device::ReadAnalog(1), 220);

    now = 0;
    Select("Heizung");
    device::SetSimulationFactor(10.0);
    device::WriteOutputs(0x01);
    now = 3000; // 30 s of heating: 80 - 60·e^(-1) = 57.9 °C
    EXPECT_EQ(device::ReadAnalog(1), 148);
}

// θ = 80 - 60·e^(-t/30 s) while heating from 20 °C: 50 °C after 30·ln 2 = 20.794 s.
TEST_F(LabTest, HeaterCrossesTheThermostatAfterThirtyTimesLnTwoSeconds) {
    Select("Heizung");
    EXPECT_EQ(device::ReadAnalog(1), 51);
    EXPECT_EQ(device::ReadAnalog(2), 51);
    EXPECT_EQ(device::ReadInputs(), 0);
    device::WriteOutputs(0xFF); // output 0 heats; outputs 1 to 7 reach their inputs
    struct Point {
        std::uint32_t ms;
        int sensor;
        int inputs;
    } heating[] = {{10000, 94, 0xFE},
                   {20794, 127, 0xFE},
                   {20795, 128, 0xFF},
                   {30000, 148, 0xFF},
                   {300000, 204, 0xFF}};
    for (const Point& p : heating) {
        now = p.ms;
        EXPECT_EQ(device::ReadAnalog(1), p.sensor) << p.ms;
        EXPECT_EQ(device::ReadInputs(), p.inputs) << p.ms;
        EXPECT_EQ(device::ReadAnalog(2), 51) << p.ms;
    }
    // Off at 79.997 °C: 20 + 59.997·e^(-t/30 s) falls below 50 °C 20.793 s later.
    device::WriteOutputs(0x00);
    now = 320793;
    EXPECT_EQ(device::ReadInputs() & 0x01, 1);
    now = 320794;
    EXPECT_EQ(device::ReadInputs(), 0);
}

TEST_F(LabTest, TheLagIsExactAcrossTicksAndAcrossTheClockWrap) {
    const std::uint32_t start = 0xFFFFFF00u;
    device::FirstOrderLag once(20.0, start);
    device::FirstOrderLag stepped(20.0, start);
    for (std::uint32_t elapsed = 7; elapsed < 4352; elapsed += 7)
        stepped.Advance(80.0, 30.0, start + elapsed);
    stepped.Advance(80.0, 30.0, 0x00001000u);
    once.Advance(80.0, 30.0, 0x00001000u); // 4352 ms later
    EXPECT_NEAR(once.Value(), 80.0 - 60.0 * std::exp(-4.352 / 30.0), 1e-12);
    EXPECT_NEAR(stepped.Value(), once.Value(), 1e-9);
}

TEST_F(LabTest, CountsRoundHalfToEven) {
    EXPECT_EQ(device::RoundCounts(126.5), 126);
    EXPECT_EQ(device::RoundCounts(127.5), 128);
    EXPECT_EQ(device::RoundCounts(127.49), 127);
}

// The lab stands in for the simulation only: chips that answer keep answering.
TEST_F(LabTest, ChipsOnTheBusWinOverTheLab) {
    fake_i2c::FakeI2cBus bus;
    device::I2cOpen(device::CurrentSettings().i2cBUS);
    const device::Settings& settings = device::CurrentSettings();
    auto adc = bus.Add<fake_i2c::Pcf8591>(settings.i2cadc);
    for (int input = 0; input < 4; ++input)
        adc->SetInput(input, 33);
    Select("Rückkopplung");
    device::WriteOutputs(0x0F);
    device::WriteAnalog(200);
    device::ReadAnalog(1); // the converter's first byte is the conversion before
    EXPECT_EQ(device::ReadAnalog(1), 33);
    EXPECT_EQ(device::ReadInputs(), 0x0F); // no input port: the lab's wires
    auto inputs = bus.Add<fake_i2c::Pcf8574>(settings.i2cdin);
    inputs->SetPins(0x81);
    EXPECT_EQ(device::ReadInputs(), 0x81);
    EXPECT_EQ(bus.SelectedAddress(), settings.i2clcd);
}

} // namespace
