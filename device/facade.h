#pragma once
// The one way to the hardware: per call the serial interface, then the I2C chips, then the
// simulation. Every path that selects another I2C address ends with the display selected.
#include <cstdint>

namespace device {

// Input byte (bit n = input n), or -1 when a serial reply failed.
int ReadInputs();
void WriteOutputs(std::uint8_t value);
// Channel 1 = A, 2 = B. 0..255 (the ADS1115 may exceed 255), or -1 when a serial reply failed.
int ReadAnalog(int channel);
void WriteAnalog(std::uint8_t value);

// Digital and analog outputs 0 on the connected interface and on the I2C output port and
// converters, so that nothing driven by them runs on once Trovela has gone.
void SwitchOutputsOff();

std::uint8_t LastOutputs();
std::uint8_t LastInputs();
std::uint8_t LastAnalogOut();
bool I2cAnalogOk();

void SetSimulationFactor(double factor);
double SimulationFactor();

void StopwatchReset();
std::uint32_t StopwatchElapsed();

// The two drifting cosine signals at a given clock value (0..254).
int SimulatedAnalog(int channel, std::uint32_t milliseconds, double factor);

// All facade state back to its initial values (tests).
void ResetFacade();

} // namespace device

// IsConnected lives with the serial layer, which clears it when the port closes.
#include "serial_port.h"
