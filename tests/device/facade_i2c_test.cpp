// The facade on the I2C bus: the transactions per chip, the order of the converters, and the
// display address handed back after every call.
#include "device_reset.h"
#include "fake_i2c/chips.h"
#include "fake_i2c/fake_i2c_bus.h"
#include "fake_i2c/hd44780_display.h"

#include "device/facade.h"
#include "device/i2c_bus.h"
#include "device/settings.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<std::uint8_t>;
using fake_i2c::Transaction;

class FacadeI2cTest : public testing::Test {
protected:
    void SetUp() override {
        ResetDevice();
        device::SetMillisecondClock([] { return 0u; }); // simulation: 254 on A and B
        device::I2cOpen(device::CurrentSettings().i2cBUS);
    }
    void TearDown() override { ResetDevice(); }

    // The transactions other than those with the display.
    std::vector<Transaction> ChipLog() const {
        std::vector<Transaction> log;
        for (const Transaction& t : bus.Log())
            if (t.address != device::CurrentSettings().i2clcd) log.push_back(t);
        return log;
    }

    fake_i2c::FakeI2cBus bus;
};

Transaction Written(std::uint8_t address, Bytes bytes) {
    return {address, true, true, std::move(bytes)};
}
Transaction Refused(std::uint8_t address, bool write, Bytes bytes = {}) {
    return {address, write, false, std::move(bytes)};
}
Transaction ReadOf(std::uint8_t address, Bytes bytes) {
    return {address, false, true, std::move(bytes)};
}

TEST_F(FacadeI2cTest, Pcf8591GivesAFromTheFourthByteAndBFromTheFirst) {
    auto adc = bus.Add<fake_i2c::Pcf8591>(0x48);
    for (int input = 0; input < 4; ++input)
        adc->SetInput(input, static_cast<std::uint8_t>(10 + input));

    // The chip sends the result of the conversion before each byte: first the last one of the
    // previous read (0x80 after power-up), then inputs 1, 2, 3.
    EXPECT_EQ(device::ReadAnalog(2), 0x80);
    EXPECT_TRUE(device::I2cAnalogOk());
    EXPECT_EQ(ChipLog(),
              (std::vector<Transaction>{Written(0x48, {0x45}), ReadOf(0x48, {0x80, 11, 12, 13})}));
    EXPECT_EQ(device::ReadAnalog(1), 13);
    EXPECT_EQ(device::ReadAnalog(2), 10);
}

TEST_F(FacadeI2cTest, LightSensorAnswersWhenNoPcf8591Does) {
    auto light = bus.Add<fake_i2c::Bh1750>(0x23);
    light->SetCount(0x1234);
    EXPECT_EQ(device::ReadAnalog(1), 0x12);
    EXPECT_EQ(light->LastOpcode(), 0x13);
    EXPECT_EQ(ChipLog(),
              (std::vector<Transaction>{Refused(0x48, true, {0x45}), Refused(0x48, false),
                                        Written(0x23, {0x13}), ReadOf(0x23, {0x12, 0x34})}));
    EXPECT_EQ(device::ReadAnalog(2), 0x34);
    EXPECT_TRUE(device::I2cAnalogOk());
}

TEST_F(FacadeI2cTest, Ads1115TransactionPerChannel) {
    auto ads = bus.Add<fake_i2c::Ads1115>(0x49);
    ads->SetRaw(0, 26667);
    ads->SetRaw(1, 13333);
    EXPECT_EQ(device::ReadAnalog(1), 255);
    const auto log = ChipLog();
    ASSERT_EQ(log.size(), 7u); // two refused converters first
    EXPECT_EQ(log[4], Written(0x49, {0x01, 0xC1, 0x83}));
    EXPECT_EQ(log[5], Written(0x49, {0x00}));
    EXPECT_EQ(log[6], ReadOf(0x49, {0x68, 0x2B}));

    bus.ClearLog();
    EXPECT_EQ(device::ReadAnalog(2), 128); // 13353 * 0.0001875 * 51 = 127.69
    EXPECT_EQ(ChipLog()[4], Written(0x49, {0x01, 0xD1, 0x83}));
}

TEST_F(FacadeI2cTest, Ads1115Conversion) {
    struct Case {
        std::int16_t raw;
        int value;
    } cases[] = {
        {-25, 0},   {-32768, 0}, {0, 0}, {26667, 255}, {32767, 314}, // not clamped above 5 V
        {7980, 76}, // 8000 * 0.0095625 = 76.5: ties go to the even neighbour
    };
    auto ads = bus.Add<fake_i2c::Ads1115>(0x49);
    for (const Case& c : cases) {
        ads->SetRaw(0, c.raw);
        EXPECT_EQ(device::ReadAnalog(1), c.value) << c.raw;
    }
}

TEST_F(FacadeI2cTest, WithoutConvertersTheSimulationAnswers) {
    EXPECT_EQ(device::ReadAnalog(1), 254);
    EXPECT_FALSE(device::I2cAnalogOk());
    // PCF8591: 2, BH1750: 2, ADS1115: 1 (a refused conversion command ends the attempt)
    EXPECT_EQ(ChipLog().size(), 5u);
}

TEST_F(FacadeI2cTest, InputPortOrSimulatedChannelA) {
    auto in = bus.Add<fake_i2c::Pcf8574>(0x25);
    in->SetPins(0xA5);
    bus.Add<fake_i2c::Pcf8591>(0x48); // must not be asked while the input port answers
    bus.ClearLog();
    EXPECT_EQ(device::ReadInputs(), 0xA5);
    EXPECT_EQ(device::LastInputs(), 0xA5);
    EXPECT_EQ(ChipLog(), (std::vector<Transaction>{ReadOf(0x25, {0xA5})}));
    bus.Remove(0x48);

    bus.Remove(0x25);
    EXPECT_EQ(device::ReadInputs(), 254); // channel A of the simulation at t = 0
    EXPECT_EQ(device::LastInputs(), 254);
}

TEST_F(FacadeI2cTest, InputsTakeTheLowByteOfALargeAds1115Value) {
    bus.Add<fake_i2c::Ads1115>(0x49)->SetRaw(0, 32767);
    EXPECT_EQ(device::ReadInputs(), 314);
    EXPECT_EQ(device::LastInputs(), 314 & 0xFF);
}

TEST_F(FacadeI2cTest, OutputsGoToAPresentOutputPortOnly) {
    device::WriteOutputs(0x3C);
    EXPECT_EQ(device::LastOutputs(), 0x3C);
    EXPECT_EQ(ChipLog(), (std::vector<Transaction>{Refused(0x26, false)}));

    auto out = bus.Add<fake_i2c::Pcf8574>(0x26);
    bus.ClearLog();
    device::WriteOutputs(0x81);
    EXPECT_EQ(ChipLog(), (std::vector<Transaction>{ReadOf(0x26, {0xFF}), Written(0x26, {0x81})}));
    EXPECT_EQ(out->Latch(), 0x81);
}

TEST_F(FacadeI2cTest, AnalogOutputToPcf8591) {
    auto adc = bus.Add<fake_i2c::Pcf8591>(0x48);
    auto dac = bus.Add<fake_i2c::Dac12>(0x60);
    for (const std::uint8_t value : {200, 0, 255, 1}) {
        bus.ClearLog();
        device::WriteAnalog(value);
        EXPECT_EQ(device::LastAnalogOut(), value);
        EXPECT_EQ(adc->Output(), value);
        EXPECT_TRUE(adc->OutputEnabled());
        // The presence probe, then the control byte with only the output enabled, then the value.
        const auto log = ChipLog();
        ASSERT_EQ(log.size(), 2u) << int(value);
        EXPECT_EQ(log[0].address, 0x48);
        EXPECT_FALSE(log[0].write);
        EXPECT_EQ(log[1], Written(0x48, {0x40, value}));
    }
    EXPECT_EQ(dac->Updates(), 0);
}

TEST_F(FacadeI2cTest, AnalogOutputToTheTwelveBitDacLeftAligned) {
    struct Case {
        std::uint8_t value;
        std::uint16_t code;
    } cases[] = {{255, 4095}, {254, 4064}, {1, 16}, {0, 0}, {128, 2048}};
    auto dac = bus.Add<fake_i2c::Dac12>(0x60);
    for (const Case& c : cases) {
        bus.ClearLog();
        device::WriteAnalog(c.value);
        EXPECT_EQ(dac->Code(), c.code) << int(c.value);
        const auto log = ChipLog();
        ASSERT_EQ(log.size(), 3u);
        EXPECT_EQ(log[2], Written(0x60, {0x40, static_cast<std::uint8_t>(c.code >> 4),
                                         static_cast<std::uint8_t>((c.code & 0x0F) << 4)}));
    }
}

TEST_F(FacadeI2cTest, AddressesComeFromTheSettings) {
    device::Settings& s = device::CurrentSettings();
    s.i2cadc = 0x4A;
    s.i2cdin = 0x20;
    s.i2cdout = 0x21;
    s.i2cdac = 0x4B;
    auto adc = bus.Add<fake_i2c::Pcf8591>(0x4A);
    adc->SetInput(3, 77);
    auto in = bus.Add<fake_i2c::Pcf8574>(0x20);
    in->SetPins(0x0F);
    auto out = bus.Add<fake_i2c::Pcf8574>(0x21);
    auto dac = bus.Add<fake_i2c::Pcf8591>(0x4B);

    EXPECT_EQ(device::ReadAnalog(1), 77);
    EXPECT_EQ(device::ReadInputs(), 0x0F);
    device::WriteOutputs(0x55);
    EXPECT_EQ(out->Latch(), 0x55);
    device::WriteAnalog(9);
    EXPECT_EQ(dac->Output(), 9);
}

// The display is written without selecting it, so whatever the facade did, and whichever
// chips answered, the display address is selected afterwards.
TEST_F(FacadeI2cTest, EveryCallHandsTheBusBackToTheDisplay) {
    device::CurrentSettings().i2clcd = 0x3F;
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"ReadAnalog(1)", [] { device::ReadAnalog(1); }},
        {"ReadAnalog(2)", [] { device::ReadAnalog(2); }},
        {"ReadInputs", [] { device::ReadInputs(); }},
        {"WriteOutputs", [] { device::WriteOutputs(0x12); }},
        {"WriteAnalog", [] { device::WriteAnalog(0x34); }},
    };
    const std::vector<std::pair<const char*, std::vector<int>>> boards = {
        {"no chips", {}},
        {"PCF8591, ports", {0x48, 0x25, 0x26}},
        {"light sensor, DAC", {0x23, 0x60}},
        {"ADS1115", {0x49}},
    };
    for (const auto& [board, addresses] : boards) {
        for (const int a : {0x48, 0x23, 0x49, 0x25, 0x26, 0x60})
            bus.Remove(static_cast<std::uint8_t>(a));
        for (const int a : addresses) {
            const auto address = static_cast<std::uint8_t>(a);
            if (a == 0x48) bus.Add<fake_i2c::Pcf8591>(address);
            if (a == 0x23) bus.Add<fake_i2c::Bh1750>(address);
            if (a == 0x49) bus.Add<fake_i2c::Ads1115>(address);
            if (a == 0x25 || a == 0x26) bus.Add<fake_i2c::Pcf8574>(address);
            if (a == 0x60) bus.Add<fake_i2c::Dac12>(address);
        }
        for (const auto& [name, call] : calls) {
            device::I2cSelect(0x11);
            call();
            EXPECT_EQ(bus.SelectedAddress(), 0x3F) << name << " with " << board;
        }
    }
}

TEST_F(FacadeI2cTest, ChipsPluggedInOrRemovedAtRunTimeAreSeenOnTheNextCall) {
    EXPECT_EQ(device::ReadAnalog(1), 254);
    auto light = bus.Add<fake_i2c::Bh1750>(0x23);
    light->SetCount(0x4000);
    EXPECT_EQ(device::ReadAnalog(1), 0x40);
    bus.Remove(0x23);
    EXPECT_EQ(device::ReadAnalog(1), 254);
    EXPECT_FALSE(device::I2cAnalogOk());
}

// A kernel driver holding an address makes its selection fail; the bus then still points at
// the display, whose expander must neither be read as inputs nor strobed with outputs.
TEST_F(FacadeI2cTest, AddressHeldByAKernelDriverIsNotConfusedWithTheDisplay) {
    auto display = bus.Add<fake_i2c::Pcf8574>(0x27);
    bus.Add<fake_i2c::Pcf8574>(0x25)->SetPins(0x0F);
    bus.Add<fake_i2c::Pcf8574>(0x26);
    bus.Claim(0x25);
    bus.Claim(0x26);
    device::I2cSelect(0x27);
    EXPECT_EQ(device::ReadInputs(), 254); // simulated channel A, not the display's latch
    device::WriteOutputs(0x55);
    EXPECT_TRUE(display->Written().empty());
    EXPECT_EQ(bus.SelectedAddress(), 0x27);
}

TEST(FacadeWithoutBus, EverythingSimulatesAndNothingIsWritten) {
    ResetDevice();
    fake_i2c::FakeI2cBus bus;
    bus.Add<fake_i2c::Pcf8574>(0x25)->SetPins(0x01);
    device::SetMillisecondClock([] { return 5000u; });
    // The bus is opened only by loading the settings, which did not happen.
    EXPECT_EQ(device::ReadAnalog(1), 0);
    EXPECT_EQ(device::ReadInputs(), 0);
    device::WriteOutputs(0xFF);
    device::WriteAnalog(0xFF);
    EXPECT_TRUE(bus.Log().empty());
    ResetDevice();
}

} // namespace
