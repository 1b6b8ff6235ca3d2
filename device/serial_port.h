#pragma once
// The serial layer: one port at a time, raw 8N1-style lines, single bytes with a time-out.
#include <cstddef>
#include <cstdint>
#include <string>
#include <termios.h>

namespace device {

// Opens "/dev/" + name after closing any open port and applies the line parameters.
// Returns the descriptor (> 0), or 0 when the port cannot be opened or is no terminal.
int OpenPortWith(const std::string& name, int baud, int dataBits, int stopBits);

// The attribute set OpenPortWith applies: raw, receiver on, modem lines ignored, no parity,
// no flow control; an unsupported rate becomes 9600, data bits other than 5..8 become 8,
// stop bits other than 2 become 1.
termios LineAttributes(int baud, int dataBits, int stopBits);

// OpenPortWith with the baudrate, databits and stopbits of the settings.
int OpenPort(const std::string& name);

// Closes the port if one is open; descriptor, port ready and the connected flag are cleared.
void ClosePort();

void SendByte(std::uint8_t value);

// Sleeps 5 ms, then waits at most 500 ms for one byte. Returns it (0..255) or -1.
int ReceiveByte();

// Reads up to count bytes into buffer until count arrived or timeoutMs passed since the call.
// Returns the number of bytes read (0 on time-out or without a port).
std::size_t ReceiveBytes(std::uint8_t* buffer, std::size_t count, unsigned timeoutMs);

void FlushInput();
void FlushOutput();

// Modem lines of the open port; false when the request failed (a pseudo-terminal has none).
bool SetDTR(bool on);
bool SetRTS(bool on);

// The descriptor of the open port (0 when none) and the copy made once it was configured.
int PortDescriptor();
int PortReady();

// The connected flag: an interface answered the last input query.
bool IsConnected();
void SetConnected(bool connected);

} // namespace device
