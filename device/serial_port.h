#pragma once
// The serial layer: one port at a time, raw 8N1-style lines, single bytes with a time-out.
// The line itself is a SerialTransport (serial_transport.h): a terminal descriptor, or
// whatever SetTransportOpener puts in its place.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <termios.h>

namespace device {

// A port as a user may name it, "ttyACM0" or "/dev/ttyACM0": its name under /dev, the form
// every port function takes and every message shows.
std::string PortNameUnderDev(const std::string& given);

// Opens "/dev/" + PortNameUnderDev(name) after closing any open port and applies the line
// parameters. Returns the descriptor (> 0), or 0 when the port cannot be opened, is no terminal or
// is the user's own terminal or console; LastOpenError then says why.
int OpenPortWith(const std::string& name, int baud, int dataBits, int stopBits);
// errno of the last failed open (kNotASerialPort for a refused name), 0 after a success.
int LastOpenError();

// The attribute set OpenPortWith applies: raw, receiver on, modem lines ignored, no parity,
// no flow control; an unsupported rate becomes 9600, data bits other than 5..8 become 8,
// stop bits other than 2 become 1.
termios LineAttributes(int baud, int dataBits, int stopBits);

// OpenPortWith with the baudrate, databits and stopbits of the settings.
int OpenPort(const std::string& name);

// Closes the port if one is open; descriptor, port ready and the connected flag are cleared,
// and so is a connection loss nobody has taken yet.
void ClosePort();

// A failed exchange: closes the port and remembers the loss for TakeConnectionLost.
void DropConnection();
// True once after DropConnection (a reply that did not come, a hang-up, a port that did not
// drain), until the port is closed or opened by hand.
bool TakeConnectionLost();

// The bytes go out in one unit, in order, short writes continued. A port that takes nothing
// for about a second, or hangs up, fails the exchange: DropConnection, false.
bool SendBytes(std::span<const std::uint8_t> bytes);
void SendByte(std::uint8_t value);

// Sleeps 5 ms, then waits at most 500 ms for one byte. Returns it (0..255) or -1. A hang-up
// drops the connection.
int ReceiveByte();

// One query of the one-byte protocol: unread input discarded, so that a stray or late byte
// is not taken for this reply, then the command, then its reply (or -1).
int QueryByte(std::uint8_t command);

// Lets time pass on the line without sending.
void PauseLine(std::chrono::milliseconds duration);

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
