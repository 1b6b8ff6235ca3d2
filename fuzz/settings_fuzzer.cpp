// Settings files from anywhere. Whatever the file holds, the numbers read must be what the
// same numbers written plainly read as.
#include "fuzz_check.h"

#include "device/settings.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// One in-memory file for every input, reached by a path as trovela.ini is.
const std::string& InputPath() {
    // The static makes one descriptor for the whole process; opening the /proc path reaches the
    // same memory, so no file on disk is needed.
    static const std::string path = "/proc/self/fd/" + std::to_string(memfd_create("ini", 0));
    return path;
}

void WriteInput(const std::uint8_t* data, std::size_t size) {
    // The path is the only place the descriptor is kept, so its number is read back from the end:
    // "/proc/self/fd/5" gives 5.
    const int fd = std::stoi(InputPath().substr(InputPath().rfind('/') + 1));
    // Emptying the file first keeps the tail of a longer earlier input from surviving behind a
    // shorter one.
    FUZZ_CHECK(ftruncate(fd, 0) == 0);
    FUZZ_CHECK(pwrite(fd, data, size, 0) == static_cast<ssize_t>(size));
}

// Writes the numeric settings only; i2cBUS is text and is left out, which the final comparison has
// to allow for.
std::string Plainly(const device::Settings& s) {
    std::string text = "[Hard]\n";
    const auto line = [&text](const char* key, int value) {
        text += std::string(key) + "=" + std::to_string(value) + "\n";
    };
    line("baudrate", s.baudrate);
    line("databits", s.databits);
    line("stopbits", s.stopbits);
    line("adc1", s.adc1);
    line("adc2", s.adc2);
    line("din", s.din);
    line("dout", s.dout);
    line("aout", s.aout);
    line("i2cADS1115", s.i2cADS1115);
    line("i2cadc", s.i2cadc);
    line("i2cdac", s.i2cdac);
    line("i2cdout", s.i2cdout);
    line("i2cdin", s.i2cdin);
    line("i2clcd", s.i2clcd);
    line("i2cBH1750", s.i2cBH1750);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    WriteInput(data, size);
    device::ResetSettings();
    device::ReadSettingsFile(InputPath());
    device::Settings read = device::CurrentSettings();
    FUZZ_CHECK(read.i2cBUS.find('\n') == std::string::npos);

    const std::string plain = Plainly(read);
    WriteInput(reinterpret_cast<const std::uint8_t*>(plain.data()), plain.size());
    // Without this reset, a number the second read missed would keep its value from the first and
    // the comparison would still pass.
    device::ResetSettings();
    device::ReadSettingsFile(InputPath());
    device::Settings again = device::CurrentSettings();
    again.i2cBUS = read.i2cBUS;
    FUZZ_CHECK(again == read);
    return 0;
}
