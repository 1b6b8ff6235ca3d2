// The upload's protocol and failure paths against a scripted bootloader and a silent line.
#include "fake_bootloader.h"
#include "recording_ui.h"
#include "upload_fixture.h"

#include "device/arduino_upload.h"

#include <pty.h>
#include <unistd.h>

namespace {

using UploadProtocol = UploadTest;

// The page total as the upload's messages print it. The result of FlashPages is dereferenced
// unchecked, so the built-in image must split into pages; kPages below calls this during static
// initialisation, before any test runs.
std::string PageCountText() {
    return std::to_string(device::FlashPages(device::FirmwareImage())->size());
}

using Frame = FakeBootloader::Frame;
constexpr int kEnd = 0x20;

// Every command of a whole upload, each closed by 0x20: the bootloader answers the first
// synchronisation at once, so the second one is the last.
std::vector<Frame> ExpectedFrames(std::size_t pageCount) {
    const std::vector<std::uint8_t> deviceParameters{
        0x86, 0,    0,    1,    1,    1,    1,    3,    0xFF, 0xFF,
        0xFF, 0xFF, 0x00, 0x80, 0x04, 0x00, 0x00, 0x00, 0x80, 0x00,
    };
    // The page length goes high byte first, 0x0080 = 128 bytes, then the memory type. The frame
    // for a written page is expected without its 128 data bytes; those are compared through
    // Pages() instead.
    const std::vector<std::uint8_t> flashPage{0x00, 0x80, 'F'};
    std::vector<Frame> frames{{0x30, {}, kEnd},
                              {0x30, {}, kEnd},
                              {0x75, {}, kEnd},
                              {0x42, deviceParameters, kEnd},
                              {0x50, {}, kEnd}};
    // The whole image is written before any of it is read back, so the address sequence runs
    // through twice and does not alternate page by page.
    for (const std::uint8_t pageCommand : {0x64, 0x74}) // written, then read back
        for (unsigned p = 0; p < pageCount; ++p) {
            // Flash is addressed in 16-bit words, so a page of 128 bytes advances the address by
            // 64. Page 5 gives 320 = 0x0140.
            const unsigned word = p * 64;
            // Unlike the page length, the address goes low byte first: 0x0140 is sent as 0x40,
            // 0x01.
            frames.push_back({0x55, {std::uint8_t(word & 0xFF), std::uint8_t(word >> 8)}, kEnd});
            frames.push_back({pageCommand, flashPage, kEnd});
        }
    frames.push_back({0x51, {}, kEnd});
    return frames;
}

TEST_F(UploadProtocol, WritesEveryPageAtItsWordAddressAndReadsItBack) {
    FakeBootloader loader({});
    RecordingUi ui(loader.PortName());
    // With ctrl set the upload does not connect to the new interface at the end, so no query of
    // that connect can add to the frames compared below.
    ui.ctrl = true;
    ASSERT_TRUE(device::UploadFirmware(loader.PortName(), ui));

    const auto pages = ImagePages();
    std::vector<unsigned> addresses;
    for (int pass = 0; pass < 2; ++pass) // written, then read back
        for (unsigned p = 0; p < pages.size(); ++p)
            addresses.push_back(p * 64);
    EXPECT_EQ(loader.WordAddresses(), addresses);
    const auto written = loader.Pages();
    // Has to stop the test on a mismatch, because the loop below indexes written by the image's
    // page numbers.
    ASSERT_EQ(written.size(), pages.size());
    for (std::size_t p = 0; p < pages.size(); ++p)
        EXPECT_TRUE(std::equal(pages[p].begin(), pages[p].end(), written[p].begin()));
    EXPECT_TRUE(loader.LeftProgramming());
    EXPECT_EQ(device::PortDescriptor(), 0);
    EXPECT_EQ(loader.Frames(), ExpectedFrames(pages.size()));
}

TEST_F(UploadProtocol, ABootloaderThatAnswersAtOnceIsInSyncAfterTwoRequests) {
    FakeBootloader loader({});
    RecordingUi ui(loader.PortName());
    ui.ctrl = true;
    ASSERT_TRUE(device::UploadFirmware(loader.PortName(), ui));
    EXPECT_EQ(loader.SyncRequests(), 2);
    // Entry 0 is the message about opening the port. The number in brackets is how many attempts
    // are left after this one, so the first of twenty shows 19.
    EXPECT_EQ(ui.statuses[1], "Versuche Synchronisation...(19)");
    EXPECT_EQ(ui.statuses[2], "Versuche Synchronisation...(18)");
    EXPECT_EQ(ui.statuses[3], "Arduino Uno R3 erkannt");
}

// Records like those of a sketch built by the Arduino tools: 16 bytes each, one of 4 and one
// of 12 near the end, 2992 bytes in all.
std::vector<std::string> ArduinoLikeImage() {
    std::vector<std::string> lines;
    int address = 0;
    // Ends with address at 186 * 16 = 2976. The record of 4 goes there and the record of 12 at
    // 2980, which brings the end to 2992.
    for (int i = 0; i < 186; ++i, address += 16)
        lines.push_back(DataRecord(16, address));
    lines.push_back(DataRecord(4, address));
    lines.push_back(DataRecord(12, address + 4));
    // The Intel HEX end-of-file record, which carries no data.
    lines.push_back(":00000001FF");
    return lines;
}

TEST_F(UploadProtocol, PadsTheLastPageWithZeros) {
    const auto lines = ArduinoLikeImage();
    // These pointers refer to the strings in lines, which must therefore stay alive and unchanged
    // until the upload has returned.
    const auto image = Pointers(lines);
    FakeBootloader loader({});
    RecordingUi ui(loader.PortName());
    ui.ctrl = true;
    ASSERT_TRUE(device::UploadFirmware(loader.PortName(), ui, image));

    const auto written = loader.Pages();
    // 2992 = 23 * 128 + 48: 23 full pages and a last one with 48 bytes of data. That last page has
    // index 23 and word address 23 * 64 = 1472.
    ASSERT_EQ(written.size(), 24u);
    EXPECT_EQ(loader.WordAddresses()[23], 1472u);
    const auto& last = written[23];
    // DataRecord fills each byte with the low byte of its address, so the page starts at 2944 &
    // 0xFF = 128 and its data ends with 175.
    for (int i = 0; i < 48; ++i)
        EXPECT_EQ(last[i], (23 * 128 + i) & 0xFF) << i;
    // The remaining 128 - 48 = 80 bytes must be 0, not the 0xFF of erased flash.
    EXPECT_EQ(std::vector<std::uint8_t>(last.begin() + 48, last.end()),
              std::vector<std::uint8_t>(80, 0));
}

// One way for the upload to fail. The name becomes part of the test's name, so it must be unique
// and made of letters and digits; status is the exact text expected as both the last status and
// the last log line.
struct Failure {
    const char* name;
    FakeBootloader::Script script;
    std::string status;
};

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class UploadFailure : public UploadProtocol, public ::testing::WithParamInterface<Failure> {};

// ctrl is not set here, so a finished upload would go on to connect and show the I/O page. Finding
// neither proves that the failure ended the procedure early.
TEST_P(UploadFailure, EndsWithItsMessageAndThePortClosed) {
    FakeBootloader loader(GetParam().script);
    RecordingUi ui(loader.PortName());
    EXPECT_FALSE(device::UploadFirmware(loader.PortName(), ui));
    EXPECT_EQ(ui.statuses.back(), GetParam().status);
    EXPECT_EQ(ui.log.back(), GetParam().status);
    EXPECT_EQ(device::PortDescriptor(), 0);
    EXPECT_FALSE(loader.LeftProgramming());
    EXPECT_TRUE(ui.connects.empty());
    EXPECT_EQ(ui.ioPageShown, 0);
}

// Completes the page number in the messages: for an image of 24 pages, "Seite 3" becomes "Seite 3
// von 24".
const std::string kPages = " von " + PageCountText();

// The scripts count pages from 0 and the messages from 1, so refuseAddressOfPage = 2 is reported
// as "Seite 3". The lambda at the end names each case after its Failure instead of its index.
INSTANTIATE_TEST_SUITE_P(
    Stk500, UploadFailure,
    ::testing::Values(Failure{"AddressRefused",
                              {.refuseAddressOfPage = 2},
                              "Übertragung gescheitert: Adresse für Seite 3" + kPages +
                                  " nicht bestätigt. Abbruch."},
                      Failure{"PageRefused",
                              {.refusePage = 1},
                              "Übertragung gescheitert: Seite 2" + kPages +
                                  " nicht bestätigt. Abbruch."},
                      // Not "page 2 not acknowledged": the board did not refuse it, it went.
                      Failure{"CablePulled",
                              {.vanishAtPage = 1},
                              "Verbindung zum Arduino während des Hochladens verloren (Kabel "
                              "gezogen?). Abbruch."},
                      Failure{"ReadBackDiffers",
                              {.corruptReadOfPage = 0},
                              "Prüfung gescheitert: Seite 1" + kPages +
                                  " stimmt nicht mit dem Sketch überein. Abbruch."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UploadProtocol, RefusedDeviceParametersAreLoggedAndTheUploadGoesOn) {
    FakeBootloader loader({.refuseParameters = true});
    RecordingUi ui(loader.PortName());
    ui.ctrl = true;
    EXPECT_TRUE(device::UploadFirmware(loader.PortName(), ui));
    // Entry 6 follows the five lines up to synchronisation and the one naming the board. The two
    // spaces are part of the message.
    EXPECT_EQ(ui.log[6], "Initialisierung  gescheitert.");
    EXPECT_EQ(loader.Pages().size(), ImagePages().size());
}

TEST_F(UploadProtocol, RefusedProgrammingModeEndsBeforeAnyPage) {
    FakeBootloader loader({.refuseProgramming = true});
    RecordingUi ui(loader.PortName());
    EXPECT_FALSE(device::UploadFirmware(loader.PortName(), ui));
    EXPECT_EQ(ui.statuses.back(), "Programmier-Modus-Fehler.");
    // This failure goes to the status only and the log keeps its previous line, so it does not fit
    // UploadFailure, which expects the same text in both.
    EXPECT_EQ(ui.log.back(), "Initialisierung  erfolgt");
    EXPECT_TRUE(loader.WordAddresses().empty());
    EXPECT_EQ(device::PortDescriptor(), 0);
}

// Nothing ever answers on the master side, but it stays open until the upload has returned:
// closing it earlier would hang up the line, which is a different failure from silence.
TEST_F(UploadProtocol, GivesUpAfterTwentySilentAttempts) {
    int master = -1, slave = -1;
    char name[64] = {};
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    // Cuts off the leading "/dev/", leaving a name such as "pts/3", the form in which the upload
    // takes its port.
    const std::string port = std::string(name).substr(5);
    RecordingUi ui(port);

    EXPECT_FALSE(device::UploadFirmware(port, ui));

    std::vector<std::string> statuses{"Schnittstelle " + port + " wird geöffnet..."};
    // Twenty attempts, counted down from 19 to 0; with the opening and the final message that
    // makes 22 statuses.
    for (int left = 19; left >= 0; --left)
        statuses.push_back("Versuche Synchronisation...(" + std::to_string(left) + ")");
    statuses.push_back("Synchronisation gescheitert. Abbruch.");
    EXPECT_EQ(ui.statuses, statuses);
    EXPECT_EQ(ui.log.back(), "Synchronisation gescheitert. Abbruch.");
    EXPECT_EQ(device::PortDescriptor(), 0);
    close(slave);
    close(master);
}

TEST_F(UploadProtocol, APortThatCannotBeOpenedEndsAtOnce) {
    RecordingUi ui("pts/does-not-exist");
    EXPECT_FALSE(device::UploadFirmware("pts/does-not-exist", ui));
    const std::vector<std::string> statuses{"Schnittstelle pts/does-not-exist wird geöffnet...",
                                            "Schnittstellen-Fehler! /dev/pts/does-not-exist ist "
                                            "nicht (mehr) vorhanden. Ist das Gerät angeschlossen?"};
    EXPECT_EQ(ui.statuses, statuses);
    // The log's first line reports the port as open, so a failed open leaves it empty and the
    // cause appears only in the statuses.
    EXPECT_TRUE(ui.log.empty());
    EXPECT_EQ(device::PortDescriptor(), 0);
}

TEST_F(UploadProtocol, CancelLeavesEverythingAsItWas) {
    FakeBootloader loader({});
    RecordingUi ui(loader.PortName());
    ui.answer = false;
    EXPECT_FALSE(device::UploadFirmware(loader.PortName(), ui));
    EXPECT_EQ(ui.dialogs.size(), 1u);
    // Not even the message about opening the port appears: the question comes before everything
    // else.
    EXPECT_TRUE(ui.statuses.empty());
    EXPECT_EQ(loader.SyncRequests(), 0);
}

TEST_F(UploadProtocol, WarnsWithThePortNameBeforeStarting) {
    EXPECT_EQ(device::UploadWarning("ttyACM0"),
              "Fertigen Sketch 'Arduino als Quintrel' hochladen, um Messungen mit Trovela "
              "durchführen zu können. \r\rAn der gewählten Schnittstelle ttyACM0 muss ein\r"
              "Arduino UNO R3 angeschlossen sein.\r\r\rDas Hochladen erfolgt auf eigenes Risiko!");
}

// The other tests in this file that set ctrl rely on this behaviour to keep the line quiet after
// the upload.
TEST_F(UploadProtocol, CtrlShowsThePortAndStaysDisconnectedAtTheEnd) {
    FakeBootloader loader({});
    RecordingUi ui(loader.PortName());
    ui.ctrl = true;
    ASSERT_TRUE(device::UploadFirmware(loader.PortName(), ui));
    EXPECT_EQ(ui.messageBoxes, std::vector<std::string>{loader.PortName()});
    EXPECT_TRUE(ui.connects.empty());
    EXPECT_EQ(ui.ioPageShown, 0);
    EXPECT_FALSE(device::IsConnected());
}

TEST_F(UploadProtocol, RefusesAnImageThatDoesNotFillItsPagesBeforeOpening) {
    // 15 * 8 = 120 and 120 + 16 = 136, so the page boundary at 128 falls inside the last record.
    std::vector<std::string> lines(15, DataRecord(8, 0)); // 120 bytes, then one of 16
    lines.push_back(DataRecord(16, 120));
    FakeBootloader loader({});
    RecordingUi ui(loader.PortName());
    EXPECT_FALSE(device::UploadFirmware(loader.PortName(), ui, Pointers(lines)));
    // As the only status, it also shows that the image is checked before the port is touched.
    EXPECT_EQ(ui.statuses, std::vector<std::string>{"Sketch ungültig oder zu groß. Abbruch."});
    EXPECT_EQ(loader.SyncRequests(), 0);
}

} // namespace
