#include "firmware_pages.h"

#include <charconv>
#include <cstring>

namespace device {
namespace {

std::optional<std::uint8_t> HexByte(const char* text) {
    std::uint8_t value = 0;
    const auto result = std::from_chars(text, text + 2, value, 16);
    if (result.ec != std::errc() || result.ptr != text + 2) return std::nullopt;
    return value;
}

// Appends the data bytes of one record ("ccaaaatt" after the colon, then the data).
bool AppendRecord(const char* line, FlashPage& page, std::size_t& filled) {
    const std::size_t length = std::strlen(line);
    if (length < 11 || line[0] != ':') return false;
    const auto count = HexByte(line + 1);
    if (!count || length < 9 + 2u * *count) return false;
    if (filled + *count > kFlashPageSize) return false;
    for (std::size_t i = 0; i < *count; ++i) {
        const auto byte = HexByte(line + 9 + 2 * i);
        if (!byte) return false;
        page[filled++] = *byte;
    }
    return true;
}

} // namespace

std::optional<std::vector<FlashPage>> FlashPages(std::span<const char* const> image) {
    std::vector<FlashPage> pages;
    std::size_t next = 0;
    while (next < image.size()) {
        FlashPage page{};
        std::size_t filled = 0;
        while (filled < kFlashPageSize && next < image.size())
            if (!AppendRecord(image[next++], page, filled)) return std::nullopt;
        // The end-of-file record after a full last page brings no data of its own.
        if (filled > 0) pages.push_back(page);
    }
    if (pages.size() * kFlashPageSize > kBootloaderStart) return std::nullopt;
    return pages;
}

} // namespace device
