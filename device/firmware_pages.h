#pragma once
// Cutting an Intel HEX image into the 128-byte flash pages the Uno's bootloader writes.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace device {

constexpr std::size_t kFlashPageSize = 128;
// Flash from here on holds the bootloader.
constexpr std::size_t kBootloaderStart = 0x7E00;

using FlashPage = std::array<std::uint8_t, kFlashPageSize>;

// Pages filled from the data bytes of consecutive records, the last one padded with zeros.
// As the bootloader takes them in order, the records must fill every page exactly; addresses,
// types and checksums are not read. Nothing when a line is no record, when a record would
// spill over a page boundary, or when the pages would reach the bootloader.
std::optional<std::vector<FlashPage>> FlashPages(std::span<const char* const> image);

} // namespace device
