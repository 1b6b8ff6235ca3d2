#pragma once
// The virtual experiments that the simulation answers from. Each is a plain model on the
// millisecond clock: the facade brings it up to the current tick under the outputs in force
// so far, then reads what its inputs show.
#include <cstdint>
#include <optional>

namespace device {

// What the facade's outputs apply to the lab.
struct LabDrive {
    std::uint8_t outputs = 0;
    std::uint8_t analogOut = 0;
    double simulationFactor = 1.0; // divides the lab's time constants
};

// A quantity that follows its target with one time constant, solved exactly between ticks.
class FirstOrderLag {
public:
    FirstOrderLag(double value, std::uint32_t now) : value_(value), last_(now) {}
    // Brings the value from the last tick to now under a target held meanwhile.
    void Advance(double target, double timeConstantSeconds, std::uint32_t now);
    double Value() const { return value_; }

private:
    double value_;
    std::uint32_t last_;
};

class LabModel {
public:
    virtual ~LabModel() = default;
    // Brings the state up to now under the drive in force since the last call.
    virtual void Advance(const LabDrive&, std::uint32_t) {}
    // Channel 1 (A) or 2 (B) at now; by default the drifting cosines of the simulation.
    virtual int Analog(int channel, const LabDrive& drive, std::uint32_t now) const;
    // The digital inputs; none where they show channel A's bit pattern.
    virtual std::optional<std::uint8_t> Inputs(const LabDrive&) const { return std::nullopt; }
};

// "Sinus": the two cosines, the inputs as channel A's pattern.
class SineLab : public LabModel {};

// "Schalter": eight switches on the inputs.
class SwitchLab : public LabModel {
public:
    std::optional<std::uint8_t> Inputs(const LabDrive&) const override { return switches_; }
    std::uint8_t Switches() const { return switches_; }
    void SetSwitches(std::uint8_t switches) { switches_ = switches; }

private:
    std::uint8_t switches_ = 0;
};

// "Rückkopplung": every output wired to its input, the analog output to A.
class FeedbackLab : public LabModel {
public:
    int Analog(int channel, const LabDrive& drive, std::uint32_t now) const override;
    std::optional<std::uint8_t> Inputs(const LabDrive& drive) const override {
        return drive.outputs;
    }
};

// "RC-Glied": A is a capacitor charged from the analog output through a resistor (1 s), B the
// analog output itself; the outputs are wired to the inputs.
class RcLab : public LabModel {
public:
    explicit RcLab(std::uint32_t now) : voltage_(0.0, now) {}
    void Advance(const LabDrive& drive, std::uint32_t now) override;
    int Analog(int channel, const LabDrive& drive, std::uint32_t now) const override;
    std::optional<std::uint8_t> Inputs(const LabDrive& drive) const override {
        return drive.outputs;
    }

private:
    FirstOrderLag voltage_; // in counts
};

// "Heizung": a block heated by output 0 towards 80 °C, else cooling to the room's 20 °C
// (30 s). A is its sensor (5 V = 100 °C), B a room sensor at 20 °C; input 0 is a thermostat
// contact closed from 50 °C, inputs 1 to 7 are wired to their outputs.
class HeaterLab : public LabModel {
public:
    explicit HeaterLab(std::uint32_t now) : temperature_(kRoom, now) {}
    void Advance(const LabDrive& drive, std::uint32_t now) override;
    int Analog(int channel, const LabDrive& drive, std::uint32_t now) const override;
    std::optional<std::uint8_t> Inputs(const LabDrive& drive) const override;
    double Temperature() const { return temperature_.Value(); }

private:
    static constexpr double kRoom = 20.0;
    FirstOrderLag temperature_; // °C
};

// Nearest whole count, ties to even.
int RoundCounts(double value);

} // namespace device
