// The Linux bus backend refuses anything that is not an I2C adapter.
#include "device_reset.h"
#include "scratch_directory.h"

#include "device/facade.h"
#include "device/i2c_bus.h"
#include "device/lcd.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

namespace fs = std::filesystem;

class LinuxI2cBusTest : public testing::Test {
protected:
    void SetUp() override {
        ResetDevice();
        device::SetI2cBackend(nullptr);
    }
    void TearDown() override {
        device::I2cClose();
        ResetDevice();
    }

    // Runs every kind of bus work against the bus device at path.
    void UseTheBus(const std::string& path) {
        device::I2cOpen(path);
        device::I2cSelect(0x27);
        device::LcdGreeting();
        device::WriteOutputs(0x55);
        device::WriteAnalog(0xAA);
        std::vector<std::uint8_t> bytes;
        EXPECT_LT(device::I2cRead(1, bytes), 0) << path;
        EXPECT_LT(device::I2cWrite({1, 2, 3}), 0) << path;
        EXPECT_FALSE(device::I2cProbe(0x48)) << path;
    }

    ScratchDirectory scratch{"i2c"};
    const fs::path dir = scratch.Path();
};

TEST_F(LinuxI2cBusTest, AnOrdinaryFileIsNeverWrittenInto) {
    const fs::path file = dir / "i2c-1";
    std::ofstream(file) << "keep me";
    UseTheBus(file.string());
    std::ifstream in(file);
    std::stringstream content;
    content << in.rdbuf();
    EXPECT_EQ(content.str(), "keep me");
}

TEST_F(LinuxI2cBusTest, AMissingPathIsNotCreated) {
    const fs::path file = dir / "i2c-9";
    UseTheBus(file.string());
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(LinuxI2cBusTest, OtherCharacterDevicesAreRefused) {
    UseTheBus("/dev/null");
    UseTheBus("/dev/zero"); // would read as a chip answering with zeros
    UseTheBus(dir.string());
    device::SetMillisecondClock([] { return 0u; });
    EXPECT_EQ(device::ReadAnalog(1), 254); // the simulation answers
}

} // namespace
