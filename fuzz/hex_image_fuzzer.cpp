// HEX images from anywhere, cut into flash pages: never a read past a line, never a page at or
// beyond the bootloader's start.
#include "fuzz_check.h"

#include "device/firmware_pages.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Each line in a buffer of its own, exactly as long as the line, so that ASan sees a read
    // one byte past it.
    std::vector<std::vector<char>> lines(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\n') {
            lines.back().push_back('\0');
            lines.emplace_back();
        } else {
            lines.back().push_back(static_cast<char>(data[i]));
        }
    }
    lines.back().push_back('\0');
    std::vector<const char*> image;
    for (const std::vector<char>& line : lines)
        image.push_back(line.data());

    const auto pages = device::FlashPages(image);
    if (!pages) return 0;
    FUZZ_CHECK(pages->size() * device::kFlashPageSize <= device::kBootloaderStart);
    FUZZ_CHECK(pages->size() <= image.size());
    return 0;
}
