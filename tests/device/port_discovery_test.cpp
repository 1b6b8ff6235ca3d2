// Port discovery on a temporary tree shaped like /sys/class/tty and /dev.
#include "device_reset.h"
#include "pty_peer/pty_peer.h"
#include "scratch_directory.h"

#include "device/port_discovery.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>

namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

class PortDiscoveryTest : public testing::Test {
protected:
    void SetUp() override {
        ResetDevice();
        fs::create_directories(tty());
        fs::create_directories(root / "dev");
        device::SetDeviceRoots(tty().string(), (root / "dev").string());
    }
    void TearDown() override { ResetDevice(); }

    fs::path tty() const { return root / "sys/class/tty"; }

    // A tty whose device entry links to a device bound to driver.
    void AddPort(const std::string& name, const std::string& driver) {
        const fs::path device = root / "devices" / name;
        fs::create_directories(device);
        fs::create_directories(root / "drivers" / driver);
        fs::create_directory_symlink(root / "drivers" / driver, device / "driver");
        fs::create_directories(tty() / name);
        fs::create_directory_symlink(device, tty() / name / "device");
    }

    Names Listed() const { return device::ParseCommaText(device::ListSerialPorts()); }

    ScratchDirectory scratch{"ports"};
    const fs::path root = scratch.Path();
};

TEST_F(PortDiscoveryTest, RealPortsOnlyAndBluetoothLast) {
    pty_peer::PtyPeer uart; // stands in for a present UART: opens, and is no serial8250 "unknown"
    fs::create_directories(tty() / "tty0");    // virtual console: no device
    fs::create_directories(tty() / "rfcomm0"); // Bluetooth link: no driver link
    AddPort("ttyS0", "serial8250");            // registered, no device node
    AddPort("ttyS1", "serial8250");            // present
    fs::create_symlink("/dev/" + uart.PortName(), root / "dev/ttyS1");
    AddPort("ttyUSB0", "ftdi_sio");
    AddPort("ttyACM0", "cdc_acm");
    fs::create_directories(tty() / "ttyAMA0/device/driver"); // device is no link: kept
    fs::create_directories(tty() / "ttyGone");
    fs::create_directory_symlink(root / "nowhere", tty() / "ttyGone/device"); // dangling
    fs::create_directories(root / "devices/half");
    fs::create_directory_symlink(root / "drivers/none", root / "devices/half/driver");
    fs::create_directories(tty() / "ttyHalf");
    fs::create_directory_symlink(root / "devices/half", tty() / "ttyHalf/device");

    // The ports keep the order in which the directory lists them (directory_iterator reads
    // it with readdir, as the discovery does), which is not the alphabetical one.
    const std::set<std::string> kept = {"ttyS1", "ttyUSB0", "ttyACM0", "ttyAMA0"};
    Names expected;
    for (const fs::directory_entry& entry : fs::directory_iterator(tty()))
        if (kept.count(entry.path().filename().string()))
            expected.push_back(entry.path().filename().string());
    expected.push_back("rfcomm0");
    EXPECT_EQ(Listed(), expected);
}

// The same machine as an older kernel and as one with the serial-base bus shows it: there the
// tty's device is a port of that bus, below a controller, below the hardware, and the tty's
// driver link names the bus's "port" driver. Both must give the same list.
class PortLayoutsTest : public PortDiscoveryTest {
protected:
    enum class Layout { Direct, SerialBase };

    // A UART port whose hardware (a platform or PNP device) is bound to driver.
    void AddUart(Layout layout, const std::string& name, const std::string& hardware,
                 const std::string& driver) {
        const fs::path device = root / "devices" / hardware;
        fs::create_directories(device);
        Bind(device, "drivers/" + driver);
        fs::path ttyDevice = device;
        if (layout == Layout::SerialBase) {
            const fs::path controller = device / (hardware + ":0");
            ttyDevice = controller / (hardware + ":0." + name.substr(name.size() - 1));
            fs::create_directories(ttyDevice);
            Bind(controller, "bus/serial-base/drivers/ctrl");
            Bind(ttyDevice, "bus/serial-base/drivers/port");
        }
        fs::create_directories(tty() / name);
        fs::create_directory_symlink(ttyDevice, tty() / name / "device");
    }

    void Bind(const fs::path& device, const std::string& driver) {
        fs::create_directories(root / driver);
        if (!fs::exists(device / "driver"))
            fs::create_directory_symlink(root / driver, device / "driver");
    }

    Names Machine(Layout layout) {
        fs::remove_all(root);
        SetUp();
        AddUart(layout, "ttyS0", "00:04", "serial"); // the PNP port: no check, kept
        AddUart(layout, "ttyS1", "serial8250", "serial8250");
        AddUart(layout, "ttyS2", "serial8250", "serial8250");
        AddUart(layout, "ttyS3", "serial8250", "serial8250");
        AddUart(layout, "ttyAMA0", "fe201000.serial", "uart-pl011");
        AddPort("ttyUSB0", "ftdi_sio"); // no UART core, the same on every kernel
        fs::create_symlink("/dev/" + uart.PortName(), root / "dev/ttyS2");
        return Listed();
    }

    pty_peer::PtyPeer uart; // the one present 8250 port
};

TEST_F(PortLayoutsTest, BothSysfsLayoutsGiveTheSameList) {
    const std::set<std::string> kept = {"ttyS0", "ttyS2", "ttyAMA0", "ttyUSB0"};
    for (const Layout layout : {Layout::Direct, Layout::SerialBase}) {
        const Names listed = Machine(layout);
        Names expected;
        for (const fs::directory_entry& entry : fs::directory_iterator(tty()))
            if (kept.count(entry.path().filename().string()))
                expected.push_back(entry.path().filename().string());
        EXPECT_EQ(listed, expected) << (layout == Layout::Direct ? "direct" : "serial-base");
    }
}

// Which UART ports of the standard PC driver are real is the kernel's to say: its serial line
// information, asked of the device node. Ports a machine at hand does not have are played by
// a probe in the kernel's place, on both sysfs layouts.
TEST_F(PortLayoutsTest, UartsAreListedAsTheirLineInformationSays) {
    const struct {
        const char* name;
        device::UartLine line;
        bool listed;
    } uarts[] = {
        {"ttyS0", {0, 4}, true},        // a 16550A
        {"ttyS1", {0, 0}, false},       // type unknown: registered, no UART behind it
        {"ttyS2", {EACCES, {}}, false}, // not ours to open
        {"ttyS3", {EBUSY, {}}, true},   // held by a program, this one say: it is there
        {"ttyS4", {0, {}}, true},       // no line information to be had
        {"ttyS5", {ENOENT, {}}, false}, // no device node
    };
    for (const Layout layout : {Layout::Direct, Layout::SerialBase}) {
        SCOPED_TRACE(layout == Layout::Direct ? "direct" : "serial-base");
        fs::remove_all(root);
        SetUp();
        std::vector<std::string> asked;
        device::SetUartProbe([&](const std::string& path) {
            asked.push_back(path);
            for (const auto& uart : uarts)
                if (path == (root / "dev" / uart.name).string()) return uart.line;
            return device::UartLine{ENOENT, {}};
        });
        for (const auto& uart : uarts)
            AddUart(layout, uart.name, "serial8250", "serial8250");
        AddPort("ttyUSB0", "ftdi_sio"); // another driver: never asked

        const Names listed = Listed();
        std::set<std::string> expected = {"ttyUSB0"};
        for (const auto& uart : uarts)
            if (uart.listed) expected.insert(uart.name);
        EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), expected);
        EXPECT_EQ(asked.size(), std::size(uarts));
    }
}

// A tty of the virtual device tree is no port, whatever links it has: the kernel's virtual
// terminals live there, and the scan must not offer them (nor open them once a second).
TEST_F(PortDiscoveryTest, AVirtualTtyWithADriverLinkIsNotListed) {
    const fs::path virtualTty = root / "sys/devices/virtual/tty/ttyV0";
    fs::create_directories(virtualTty);
    fs::create_directories(root / "devices/vdev");
    fs::create_directories(root / "drivers/vdriver");
    fs::create_directory_symlink(root / "drivers/vdriver", root / "devices/vdev/driver");
    fs::create_directory_symlink(root / "devices/vdev", virtualTty / "device");
    // As sysfs links its class entries: relative, into the device tree.
    fs::create_directory_symlink("../../devices/virtual/tty/ttyV0", tty() / "ttyV0");
    ASSERT_TRUE(fs::is_directory(tty() / "ttyV0/device/driver"));
    AddPort("ttyACM0", "cdc_acm");
    EXPECT_EQ(Listed(), (Names{"ttyACM0"}));
}

// The probe of a UART port must neither block nor touch what the port is set to.
TEST_F(PortDiscoveryTest, UartProbeLeavesThePortSettingsAlone) {
    pty_peer::PtyPeer uart;
    termios settings = uart.Attributes();
    settings.c_cflag |= HUPCL | CSTOPB;
    cfsetospeed(&settings, B1200);
    cfsetispeed(&settings, B1200);
    ASSERT_TRUE(uart.SetAttributes(settings));
    AddPort("ttyS0", "serial8250");
    fs::create_symlink("/dev/" + uart.PortName(), root / "dev/ttyS0");

    EXPECT_EQ(Listed(), (Names{"ttyS0"}));
    const termios after = uart.Attributes();
    EXPECT_EQ(after.c_cflag, settings.c_cflag);
    EXPECT_EQ(after.c_iflag, settings.c_iflag);
    EXPECT_EQ(after.c_lflag, settings.c_lflag);
    EXPECT_TRUE(uart.Received().empty());
}

TEST_F(PortDiscoveryTest, NoTreeNoPorts) {
    EXPECT_EQ(device::ListSerialPorts(), "");
    device::SetDeviceRoots((root / "missing").string(), (root / "dev").string());
    EXPECT_EQ(device::ListSerialPorts(), "");
}

TEST(PortListUpdate, OnlyTheCountDecides) {
    struct Case {
        const char* name;
        Names shown, found, after;
        bool replaced;
        int select;
    } cases[] = {
        {"first port", {}, {"ttyUSB0"}, {"ttyUSB0"}, true, 0},
        {"one more", {"ttyS0"}, {"ttyS0", "ttyUSB0"}, {"ttyS0", "ttyUSB0"}, true, 0},
        {"exchanged", {"ttyUSB0"}, {"ttyACM0"}, {"ttyUSB0"}, false, -1},
        {"unchanged", {"ttyS0", "rfcomm0"}, {"ttyS0", "rfcomm0"}, {"ttyS0", "rfcomm0"}, false, -1},
        {"all gone", {"ttyUSB0"}, {}, {}, true, -1},
        {"none", {}, {}, {}, false, -1},
    };
    for (const Case& c : cases) {
        Names shown = c.shown;
        const device::PortListUpdate update = device::UpdatePortList(shown, c.found);
        EXPECT_EQ(shown, c.after) << c.name;
        EXPECT_EQ(update.replaced, c.replaced) << c.name;
        EXPECT_EQ(update.select, c.select) << c.name;
    }
}

TEST(CommaText, QuotesWhatNeedsIt) {
    const Names names = {"ttyUSB0", "a b", "x,y", "say \"hi\"", ""};
    const std::string text = device::ToCommaText(names);
    EXPECT_EQ(text, "ttyUSB0,\"a b\",\"x,y\",\"say \"\"hi\"\"\",\"\"");
    EXPECT_EQ(device::ParseCommaText(text), names);
    EXPECT_EQ(device::ParseCommaText(""), Names{});
    EXPECT_EQ(device::ParseCommaText("ttyS0,rfcomm0"), (Names{"ttyS0", "rfcomm0"}));
}

} // namespace
