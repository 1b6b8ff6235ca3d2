// The upload against the Uno bootloader on the emulated ATmega328P, and avrdude as a second
// opinion on what it wrote.
#include "emulated_uno.h"
#include "recording_ui.h"
#include "upload_fixture.h"

#include "device/arduino_upload.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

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
        "Bootloader antwortet mit 115200 Baud (Optiboot, Arduino Uno R3).",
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

// What avrdude reads from the flash through the bootloader at baud, from address 0 on;
// empty when it failed, with its output in failure.
std::vector<std::uint8_t> AvrdudeReadsFlash(EmulatedUno& board, int baud, std::string& failure) {
    // avrdude's own reset pulse does not cross a pseudo-terminal: press the button for it.
    const std::string dump = testing::TempDir() + "avrdude_readback.bin";
    const std::string output = testing::TempDir() + "avrdude_readback.log";
    std::remove(dump.c_str());
    board.PressReset();
    const std::string command = "timeout 60 avrdude -q -q -p atmega328p -c arduino -b " +
                                std::to_string(baud) + " -P /dev/" + board.PortName() +
                                " -U flash:r:" + dump + ":r >" + output + " 2>&1";
    if (std::system(command.c_str()) != 0) {
        std::ostringstream text;
        text << command << "\n" << std::ifstream(output).rdbuf();
        failure = text.str();
        return {};
    }
    std::ifstream file(dump, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> Prefix(const std::vector<std::uint8_t>& bytes, std::size_t count) {
    return {bytes.begin(), bytes.begin() + std::min(count, bytes.size())};
}

TEST_F(UploadToEmulatedUno, AvrdudeReadsBackWhatTheUploadWrote) {
    EmulatedUno board(BootloaderBoard());
    ASSERT_TRUE(board.Ok()) << board.Error();
    RecordingUi ui(board.PortName());
    ui.ctrl = true; // stay away from the port afterwards
    ASSERT_TRUE(device::UploadFirmware(board.PortName(), ui));
    ASSERT_EQ(device::PortDescriptor(), 0);

    std::string failure;
    const auto read = AvrdudeReadsFlash(board, 115200, failure);
    const auto image = ImageBytes();
    EXPECT_EQ(Prefix(read, image.size()), image) << failure;
}

// Most Nano clones carry the older bootloader, which speaks only at 57600 baud: the upload
// finds it once the Uno's speed went unanswered, the new firmware answers, and avrdude at
// that speed reads back what was written.
TEST_F(UploadToEmulatedUno, ANanoWithTheOlderBootloaderIsProgrammedAt57600Baud) {
    EmulatedUno board(BootloaderBoard(TROVELA_ATMEGABOOT_HEX));
    ASSERT_TRUE(board.Ok()) << board.Error();
    const std::string port = board.PortName();
    RecordingUi ui(port);

    ASSERT_TRUE(device::UploadFirmware(port, ui)) << ui.statuses.back();

    const auto logged = [&](const std::string& line) {
        return std::find(ui.log.begin(), ui.log.end(), line) != ui.log.end();
    };
    EXPECT_TRUE(logged("Versuch mit 57600 Baud."));
    EXPECT_TRUE(logged("Bootloader antwortet mit 57600 Baud (ATmegaBOOT, z. B. Arduino Nano)."));
    EXPECT_TRUE(logged("Arduino Nano (ATmegaBOOT) erkannt"));
    const auto image = ImageBytes();
    EXPECT_EQ(board.Flash(0, image.size()), image);
    ASSERT_FALSE(ui.connects.empty());
    EXPECT_EQ(ui.connects.front(),
              " Hardware an " + port + " verhält sich wie ein Arduino mit Quintrel-Script");
    EXPECT_GT(board.DroppedBytes(), 0u); // what went out at 115200 never reached the chip

    device::ClosePort();
    std::string failure;
    const auto read = AvrdudeReadsFlash(board, 57600, failure);
    EXPECT_EQ(Prefix(read, image.size()), image) << failure;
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
