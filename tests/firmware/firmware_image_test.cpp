// The embedded firmware image: well-formed records that the uploader can cut into flash pages
// without looking at addresses.
#include "device/firmware_image.h"

#include <gtest/gtest.h>

#include <charconv>
#include <optional>
#include <string_view>
#include <vector>

namespace {

struct Record {
    int count;
    int address;
    int type;
    std::vector<int> data;
    int checksum; // sum of all bytes, which must be 0 mod 256
};

std::optional<int> HexByte(std::string_view text) {
    int value = 0;
    const auto result = std::from_chars(text.data(), text.data() + 2, value, 16);
    if (result.ec != std::errc() || result.ptr != text.data() + 2) return std::nullopt;
    return value;
}

std::optional<Record> Parse(std::string_view line) {
    if (line.size() < 11 || line[0] != ':' || line.size() % 2 == 0) return std::nullopt;
    std::vector<int> bytes;
    for (std::size_t at = 1; at < line.size(); at += 2) {
        const auto byte = HexByte(line.substr(at, 2));
        if (!byte) return std::nullopt;
        bytes.push_back(*byte);
    }
    Record r{bytes[0], bytes[1] * 256 + bytes[2], bytes[3], {}, 0};
    if (static_cast<int>(bytes.size()) != 5 + r.count) return std::nullopt;
    r.data.assign(bytes.begin() + 4, bytes.end() - 1);
    for (const int b : bytes)
        r.checksum = (r.checksum + b) & 0xFF;
    return r;
}

TEST(FirmwareImage, EndsWithTheEndOfFileRecord) {
    const auto image = device::FirmwareImage();
    ASSERT_GE(image.size(), 2u);
    EXPECT_STREQ(image.back(), ":00000001FF");
}

TEST(FirmwareImage, HoldsDataRecordsWithCorrectChecksums) {
    const auto image = device::FirmwareImage();
    for (std::size_t i = 0; i + 1 < image.size(); ++i) {
        const auto record = Parse(image[i]);
        ASSERT_TRUE(record) << "line " << i << ": " << image[i];
        EXPECT_EQ(record->type, 0) << "line " << i;
        EXPECT_GT(record->count, 0) << "line " << i;
        EXPECT_EQ(record->checksum, 0) << "line " << i << ": " << image[i];
    }
}

TEST(FirmwareImage, IsContiguousFromZeroAndFillsWholePages) {
    constexpr int kPage = 128;
    const auto image = device::FirmwareImage();
    int address = 0;
    for (std::size_t i = 0; i + 1 < image.size(); ++i) {
        const auto record = Parse(image[i]);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->address, address) << "line " << i;
        // A record that crossed a page boundary would spill into the next page's buffer.
        EXPECT_EQ(address / kPage, (address + record->count - 1) / kPage) << "line " << i;
        address += record->count;
    }
    EXPECT_GT(address, 0);
    // Everything from 0x7E00 on belongs to the bootloader.
    EXPECT_LE(address, 0x7E00);
}

} // namespace
