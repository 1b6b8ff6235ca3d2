/*
 * Computes what the simulated experiments show on their analog channels and digital inputs. The
 * capacitor and the heated block each keep a first-order lag that Advance moves along; their
 * readings just round or compare the value reached. Advance therefore comes before a reading, and
 * with the drive that held during the elapsed time, not the one about to apply.
 */
#include "lab_models.h"

#include "facade.h"

#include <cmath>

namespace device {
namespace {

constexpr double kRcTimeConstant = 1.0;
constexpr double kHeaterTimeConstant = 30.0;
constexpr double kHeated = 80.0;
constexpr double kThermostat = 50.0;
constexpr double kCountsPerFullScale = 255.0; // 5 V = 100 °C
constexpr double kFullScaleDegrees = 100.0;

} // namespace

int RoundCounts(double value) {
    return static_cast<int>(std::nearbyint(value));
}

void FirstOrderLag::Advance(double target, double timeConstantSeconds, std::uint32_t now) {
    // Modulo 2^32, so the step stays right where the tick count wraps.
    const double seconds = static_cast<std::uint32_t>(now - last_) / 1000.0;
    // The gap to the target shrinks by a factor that depends on the elapsed time alone, so two
    // steps of 500 ms equal one of 1000 ms. From 0 towards 255 with 1 s, one second gives about
    // 161.2.
    value_ = target + (value_ - target) * std::exp(-seconds / timeConstantSeconds);
    last_ = now;
}

int LabModel::Analog(int channel, const LabDrive& drive, std::uint32_t now) const {
    return SimulatedAnalog(channel, now, drive.simulationFactor);
}

int FeedbackLab::Analog(int channel, const LabDrive& drive, std::uint32_t now) const {
    return channel == 1 ? drive.analogOut : LabModel::Analog(channel, drive, now);
}

void RcLab::Advance(const LabDrive& drive, std::uint32_t now) {
    // A factor of 10 shortens the 1 s to 0.1 s, so the lab runs ten times as fast.
    voltage_.Advance(drive.analogOut, kRcTimeConstant / drive.simulationFactor, now);
}

int RcLab::Analog(int channel, const LabDrive& drive, std::uint32_t) const {
    return channel == 1 ? RoundCounts(voltage_.Value()) : drive.analogOut;
}

void HeaterLab::Advance(const LabDrive& drive, std::uint32_t now) {
    const double target = (drive.outputs & 0x01) ? kHeated : kRoom;
    temperature_.Advance(target, kHeaterTimeConstant / drive.simulationFactor, now);
}

int HeaterLab::Analog(int channel, const LabDrive&, std::uint32_t) const {
    const double degrees = channel == 1 ? temperature_.Value() : kRoom;
    // 20 °C gives 51 counts and 80 °C gives 204; 50 °C is 127.5 and rounds to the even 128.
    return RoundCounts(degrees * kCountsPerFullScale / kFullScaleDegrees);
}

std::optional<std::uint8_t> HeaterLab::Inputs(const LabDrive& drive) const {
    // Compares the unrounded temperature. Heated from 20 °C at factor 1, the block closes the
    // contact after about 20.8 s.
    const std::uint8_t contact = temperature_.Value() >= kThermostat ? 0x01 : 0x00;
    return static_cast<std::uint8_t>((drive.outputs & 0xFE) | contact);
}

} // namespace device
