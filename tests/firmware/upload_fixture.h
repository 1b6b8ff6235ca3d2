#pragma once
// Shared by the upload tests: a clean serial layer and the bytes an image must leave in flash.
#include "device/facade.h"
#include "device/firmware_image.h"
#include "device/firmware_pages.h"
#include "device/serial_port.h"
#include "device/settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// A data record of count bytes (each the low byte of its address) at address; the checksum
// is left 00, since nothing on the upload's way reads it.
inline std::string DataRecord(int count, int address) {
    char head[16];
    std::snprintf(head, sizeof head, ":%02X%04X00", count, address & 0xFFFF);
    std::string line = head;
    for (int i = 0; i < count; ++i) {
        char byte[3];
        std::snprintf(byte, sizeof byte, "%02X", (address + i) & 0xFF);
        line += byte;
    }
    return line + "00";
}

inline std::vector<const char*> Pointers(const std::vector<std::string>& lines) {
    std::vector<const char*> pointers;
    for (const auto& line : lines)
        pointers.push_back(line.c_str());
    return pointers;
}

class UploadTest : public ::testing::Test {
protected:
    void SetUp() override {
        device::ClosePort();
        device::ResetSettings();
        device::ResetFacade();
    }
    void TearDown() override { device::ClosePort(); }

    static std::vector<device::FlashPage> ImagePages() {
        return device::FlashPages(device::FirmwareImage()).value();
    }
    static std::vector<std::uint8_t> ImageBytes() {
        std::vector<std::uint8_t> bytes;
        for (const auto& page : ImagePages())
            bytes.insert(bytes.end(), page.begin(), page.end());
        return bytes;
    }
};
