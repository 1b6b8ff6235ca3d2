// Cutting HEX lines into flash pages, and what makes an image unfit for the bootloader.
#include "upload_fixture.h"

namespace {

// Contiguous records of size bytes each from address 0, closed by the end-of-file record:
// Records(8, 16) covers bytes 0 to 127, exactly one page.
std::vector<std::string> Records(int count, int size) {
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i)
        lines.push_back(DataRecord(size, i * size));
    lines.push_back(":00000001FF");
    return lines;
}

TEST(FlashPages, CutsTheEmbeddedImageIntoWholePages) {
    const auto pages = device::FlashPages(device::FirmwareImage());
    ASSERT_TRUE(pages);
    EXPECT_FALSE(pages->empty());
    EXPECT_EQ(pages->front()[0], 0x0C); // the jump of the reset vector
}

TEST(FlashPages, AFullLastPageGetsNoEmptyPageAfterIt) {
    const auto lines = Records(8, 16);
    const auto pages = device::FlashPages(Pointers(lines));
    ASSERT_TRUE(pages);
    ASSERT_EQ(pages->size(), 1u);
    EXPECT_EQ((*pages)[0][127], 127);
}

TEST(FlashPages, RefusesWhatTheBootloaderCannotTakeInPages) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
    };
    // Fifteen records of 8 make 120 bytes by count, though all name address 0; the 16 bytes that
    // follow would run to 135, past the page end at 128.
    std::vector<std::string> spilling(15, DataRecord(8, 0));
    spilling.push_back(DataRecord(16, 120));
    const std::vector<Case> cases = {
        {"record over a page boundary", spilling},
        {"not hexadecimal", {":10000000ZZ0102030405060708090A0B0C0D0E0F00"}},
        {"shorter than its count", {":10000000000102"}},
        {"no colon", {"10000000000102030405060708090A0B0C0D0E0F00"}},
        {"reaching the bootloader", Records(0x7E00 / 16 + 1, 16)},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(device::FlashPages(Pointers(c.lines))) << c.name;
    // 0x7E00 / 16 is 2016 records, the last ending at 0x7DFF; the refused case above has one more,
    // which would occupy 0x7E00 to 0x7E0F.
    EXPECT_TRUE(device::FlashPages(Pointers(Records(0x7E00 / 16, 16)))) << "up to the bootloader";
}

} // namespace
