#pragma once
// Shared by the upload tests: a clean serial layer and the bytes an image must leave in flash.
#include "device/facade.h"
#include "device/firmware_image.h"
#include "device/firmware_pages.h"
#include "device/serial_port.h"
#include "device/settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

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
