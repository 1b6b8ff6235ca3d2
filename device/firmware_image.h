#pragma once
// The interface firmware for the Arduino Uno that Trovela uploads, as the lines of its Intel
// HEX file: data records filling 128-byte flash pages from address 0, then the end record.
#include <span>

namespace device {

std::span<const char* const> FirmwareImage();

} // namespace device
