#include "facade.h"

#include "clock.h"
#include "i2c_bus.h"
#include "lab.h"
#include "settings.h"

#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

namespace device {
namespace {

struct FacadeState {
    std::uint8_t lastOutputs = 0;
    std::uint8_t lastInputs = 0;
    std::uint8_t lastAnalogOut = 0;
    bool i2cAnalogOk = false;
    double simulationFactor = 1.0;
    std::uint32_t stopwatchStart = 0;
};

FacadeState& State() {
    static FacadeState state;
    return state;
}

constexpr std::uint8_t kDac12Address = 0x60;

// The display is written without selecting it, so every other transfer hands the bus back.
void SelectDisplay() {
    I2cSelect(CurrentSettings().i2clcd);
}

int RoundHalfEven(double value) {
    return static_cast<int>(std::nearbyint(value));
}

// A reply that did not come ends the connection; the facade then simulates.
int CheckReply(int reply) {
    if (reply < 0) DropConnection();
    return reply;
}

// The interface takes the byte after the command as its value: both go out as one unit, so
// that no other byte can come between them and a lost one cannot turn a value into a command.
void SendWithValue(std::uint8_t command, std::uint8_t value) {
    const std::uint8_t unit[2] = {command, value};
    SendBytes(unit);
}

// Selects address, writes command, reads count bytes; the reply when it is complete.
std::optional<std::vector<std::uint8_t>>
Transfer(std::uint8_t address, const std::vector<std::uint8_t>& command, std::size_t count) {
    I2cSelect(address);
    I2cWrite(command);
    std::vector<std::uint8_t> reply;
    const int n = I2cRead(count, reply);
    if (n != static_cast<int>(count)) return std::nullopt;
    return reply;
}

std::optional<int> ReadPcf8591(int channel) {
    const auto reply = Transfer(CurrentSettings().i2cadc, {0x45}, 4);
    SelectDisplay();
    if (!reply) return std::nullopt;
    return channel == 1 ? (*reply)[3] : (*reply)[0];
}

std::optional<int> ReadBh1750(int channel) {
    const auto reply = Transfer(CurrentSettings().i2cBH1750, {0x13}, 2);
    SelectDisplay();
    if (!reply) return std::nullopt;
    return channel == 1 ? (*reply)[0] : (*reply)[1];
}

std::optional<int> ReadAds1115(int channel) {
    I2cSelect(CurrentSettings().i2cADS1115);
    const int started =
        I2cWrite({0x01, static_cast<std::uint8_t>(channel == 1 ? 0xC1 : 0xD1), 0x83});
    if (started < 0) {
        // Nobody took the conversion command: no converter, so no reason to wait for one.
        SelectDisplay();
        return std::nullopt;
    }
    SleepMilliseconds(10);
    I2cWrite({0x00});
    std::vector<std::uint8_t> reply;
    const int n = I2cRead(2, reply);
    SelectDisplay();
    if (n != 2) return std::nullopt;
    int raw = static_cast<std::int16_t>(static_cast<std::uint16_t>(reply[0] << 8 | reply[1]));
    raw += 20;
    if (raw < 0) raw = 0;
    return RoundHalfEven(raw * 0.0001875 * 51);
}

// What the outputs apply to the virtual lab.
LabDrive Drive() {
    const FacadeState& state = State();
    return {state.lastOutputs, state.lastAnalogOut, state.simulationFactor};
}

// The lab runs on the millisecond clock under the outputs as they were until now, so it is
// brought up to the tick at every call, before a write changes what drives it.
void AdvanceLabToNow() {
    AdvanceLab(Drive(), MillisecondClock());
}

} // namespace

int SimulatedAnalog(int channel, std::uint32_t milliseconds, double factor) {
    const double f = 0.1 * factor;
    const double t = milliseconds / 1000.0;
    const double frequency = channel == 1 ? f : f + f / 25;
    return RoundHalfEven(127 * std::cos(2 * std::numbers::pi * frequency * t) + 127);
}

int ReadAnalog(int channel) {
    AdvanceLabToNow();
    if (IsConnected()) {
        const Settings& s = CurrentSettings();
        return CheckReply(QueryByte(channel == 1 ? s.adc1 : s.adc2));
    }
    FacadeState& state = State();
    for (auto* source : {&ReadPcf8591, &ReadBh1750, &ReadAds1115}) {
        const auto value = source(channel);
        state.i2cAnalogOk = value.has_value();
        if (value) return *value;
    }
    return LabAnalog(channel, Drive(), MillisecondClock());
}

int ReadInputs() {
    AdvanceLabToNow();
    if (PortReady() > 0) {
        const int reply = QueryByte(CurrentSettings().din);
        SetConnected(reply >= 0);
        return CheckReply(reply);
    }
    I2cSelect(CurrentSettings().i2cdin);
    std::vector<std::uint8_t> byte;
    int r = 0;
    if (I2cRead(1, byte) == 1)
        r = byte[0];
    else if (const auto lab = LabInputs(Drive()))
        r = *lab;
    else
        r = ReadAnalog(1);
    SelectDisplay();
    State().lastInputs = static_cast<std::uint8_t>(r & 0xFF);
    return r;
}

void WriteOutputs(std::uint8_t value) {
    AdvanceLabToNow();
    State().lastOutputs = value;
    if (IsConnected()) SendWithValue(CurrentSettings().dout, value);
    if (I2cProbe(CurrentSettings().i2cdout)) I2cWrite({value});
    SelectDisplay();
}

void WriteAnalog(std::uint8_t value) {
    AdvanceLabToNow();
    State().lastAnalogOut = value;
    if (IsConnected()) SendWithValue(CurrentSettings().aout, value);
    if (I2cProbe(CurrentSettings().i2cdac)) {
        I2cWrite({0x40, value});
    } else if (I2cProbe(kDac12Address)) {
        // Common 12-bit DACs at this address take the code left-aligned: bits 11..4, then
        // bits 3..0 in the high nibble.
        const unsigned code = value == 255 ? 4095u : value * 16u;
        I2cWrite({0x40, static_cast<std::uint8_t>(code >> 4),
                  static_cast<std::uint8_t>((code & 0x0F) << 4)});
    }
    SelectDisplay();
}

void SwitchOutputsOff() {
    WriteOutputs(0);
    WriteAnalog(0);
}

std::uint8_t LastOutputs() {
    return State().lastOutputs;
}
std::uint8_t LastInputs() {
    return State().lastInputs;
}
std::uint8_t LastAnalogOut() {
    return State().lastAnalogOut;
}
bool I2cAnalogOk() {
    return State().i2cAnalogOk;
}

void SetSimulationFactor(double factor) {
    AdvanceLabToNow();
    State().simulationFactor = factor;
}
double SimulationFactor() {
    return State().simulationFactor;
}

void StopwatchReset() {
    State().stopwatchStart = MillisecondClock();
}
std::uint32_t StopwatchElapsed() {
    return MillisecondClock() - State().stopwatchStart;
}

void ResetFacade() {
    State() = FacadeState{};
    ResetLab();
}

} // namespace device
