// The upload against the Uno bootloader on the emulated ATmega328P, and avrdude as a second
// opinion on what it wrote.
#include "emulated_uno.h"
#include "recording_ui.h"
#include "upload_fixture.h"

#include "device/arduino_upload.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

using simavr_harness::BootloaderBoard;
using simavr_harness::EmulatedUno;

using UploadToEmulatedUno = UploadTest;

TEST_F(UploadToEmulatedUno, ProgramsTheFlashAndConnectsToTheNewInterface) {
    EmulatedUno board(BootloaderBoard());
    ASSERT_TRUE(board.Ok()) << board.Error();
    const std::string port = board.PortName();
    RecordingUi ui(port);

    ASSERT_TRUE(device::UploadFirmware(port, ui));

    const std::vector<std::string> log = {
        "Schnittstelle geöffnet.",
        "Arduino Reset",
        "Reset OK, Synchronisation...",
        "Sychronisiert.",
        "Arduino Uno R3 erkannt",
        "Initialisierung  erfolgt",
        "Programmier-Modus eingeschaltet.",
        "Übertragung...",
        "Prüfung...",
        "Prüfung erfolgreich.",
        "Übertragung beendet. Arduino als Interface bereit.",
    };
    EXPECT_EQ(ui.log, log);
    EXPECT_EQ(ui.dialogs, std::vector<std::string>{device::UploadWarning(port)});
    const std::vector<std::string> statuses = {
        "Schnittstelle " + port + " wird geöffnet...",
        "Versuche Synchronisation...(19)",
        "Versuche Synchronisation...(18)",
        "Arduino Uno R3 erkannt",
        "Übertragung...",
        "Prüfung...",
        "Übertragung beendet. Arduino als Interface bereit.",
    };
    EXPECT_EQ(ui.statuses, statuses);

    const auto image = ImageBytes();
    EXPECT_EQ(board.Flash(0, image.size()), image);
    EXPECT_EQ(board.AutoResets(), 1); // opening the port, as on a Uno

    const std::string found =
        " Hardware an " + port + " verhält sich wie ein Arduino mit " + "Quintrel-Script";
    // The first connect meets the bootloader, which hands over to the new firmware only
    // after its time-out; it must find the board all the same.
    EXPECT_EQ(ui.connects, std::vector<std::string>(3, found));
    EXPECT_TRUE(device::IsConnected());
    EXPECT_EQ(ui.ioPageShown, 1);
}

// Plugged in, the board resets when the port is first opened, and its bootloader swallows
// the first query; the first click must find it all the same. Later opens do not reset it.
TEST_F(UploadToEmulatedUno, AFreshlyPluggedUnoIsFoundAtTheFirstConnect) {
    EmulatedUno board(simavr_harness::ProgrammedUno());
    ASSERT_TRUE(board.Ok()) << board.Error();
    const std::string found =
        " Hardware an " + board.PortName() + " verhält sich wie ein Arduino mit Quintrel-Script";
    for (int click = 0; click < 2; ++click) {
        const auto result = device::ConnectProcedure(board.PortName(), false, nullptr);
        EXPECT_EQ(result.message, found) << "click " << click;
        EXPECT_TRUE(result.connected);
    }
    EXPECT_EQ(board.AutoResets(), 1);
}

TEST_F(UploadToEmulatedUno, AvrdudeReadsBackWhatTheUploadWrote) {
    EmulatedUno board(BootloaderBoard());
    ASSERT_TRUE(board.Ok()) << board.Error();
    RecordingUi ui(board.PortName());
    ui.ctrl = true; // stay away from the port afterwards
    ASSERT_TRUE(device::UploadFirmware(board.PortName(), ui));
    ASSERT_EQ(device::PortDescriptor(), 0);

    // avrdude's own reset pulse does not cross a pseudo-terminal: press the button for it.
    const std::string dump = testing::TempDir() + "avrdude_readback.bin";
    const std::string output = testing::TempDir() + "avrdude_readback.log";
    std::remove(dump.c_str());
    board.PressReset();
    const std::string command =
        "timeout 60 avrdude -q -q -p atmega328p -c arduino -b 115200 -P /dev/" + board.PortName() +
        " -U flash:r:" + dump + ":r >" + output + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command << "\n" << std::ifstream(output).rdbuf();

    std::ifstream file(dump, std::ios::binary);
    const std::vector<std::uint8_t> read((std::istreambuf_iterator<char>(file)),
                                         std::istreambuf_iterator<char>());
    const auto image = ImageBytes();
    ASSERT_GE(read.size(), image.size());
    EXPECT_EQ(std::vector<std::uint8_t>(read.begin(), read.begin() + image.size()), image);
}

TEST_F(UploadToEmulatedUno, StopsAtAChipWithAnotherSignature) {
    EmulatedUno board(BootloaderBoard(TROVELA_OPTIBOOT_328_HEX)); // 1E 95 14, an ATmega328
    ASSERT_TRUE(board.Ok()) << board.Error();
    RecordingUi ui(board.PortName());

    EXPECT_FALSE(device::UploadFirmware(board.PortName(), ui));

    EXPECT_EQ(ui.statuses.back(), "Falsche Hardware.");
    EXPECT_EQ(ui.log.back(), "Sychronisiert.");
    EXPECT_EQ(device::PortDescriptor(), 0);
    EXPECT_EQ(board.Flash(0, 128), std::vector<std::uint8_t>(128, 0xFF));
    EXPECT_TRUE(ui.connects.empty());
}

} // namespace
