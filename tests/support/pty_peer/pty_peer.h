#pragma once
// A serial interface on the far side of a pseudo-terminal. The system under test opens
// "/dev/" + PortName() like any serial port; a thread on the master side reads the command
// bytes and answers them as scripted:
//
//   pty_peer::PtyPeer peer;
//   peer.Answer(211, {0x5A});                       // din -> one byte
//   peer.Answer(13, {3}, 600);                      // a late answer, after 600 ms
//   peer.AnswerOnlyAt({9600, 8, 1, false});         // silent at any other line setting
//   peer.TakesValue(81);                            // the byte after dout is data
//   device::OpenPort(peer.PortName()); ...
//   peer.Received(); peer.Line(); peer.Vanish();
//
// The line settings the system applied are read with tcgetattr on the master. The peer keeps
// the slave side open itself, so the system may close and reopen the port without a hang-up;
// Vanish() closes both sides, as when a USB adapter is pulled. A pseudo-terminal has no
// modem lines: requests for DTR or RTS fail on it. ReadAtMost(20000) makes a slow peer,
// ReadAtMost(0) one that never reads.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <termios.h>
#include <thread>
#include <vector>

namespace pty_peer {

struct LineSettings {
    unsigned baud = 0;
    int dataBits = 8;
    int stopBits = 1;
    bool parity = false;
    bool operator==(const LineSettings&) const = default;
};

// The line settings a terminal attribute set describes (baud 0 for an unknown speed).
LineSettings LineSettingsOf(const termios& attributes);

class PtyPeer {
public:
    PtyPeer();
    ~PtyPeer();
    PtyPeer(const PtyPeer&) = delete;
    PtyPeer& operator=(const PtyPeer&) = delete;

    // "pts/N"; empty when no pseudo-terminal could be made.
    const std::string& PortName() const { return portName_; }

    // Every time command arrives, reply is sent after delayMs. Replaces an earlier script.
    void Answer(std::uint8_t command, std::vector<std::uint8_t> reply, unsigned delayMs = 0);
    // Forget the answer to command: it is received and ignored.
    void Silence(std::uint8_t command);
    // The byte after command is its value, not a command (dout, aout).
    void TakesValue(std::uint8_t command);
    // Answer only while the line is set like this (nullopt: at any setting).
    void AnswerOnlyAt(std::optional<LineSettings> line);
    // Stop answering anything (false) or go on with the script (true).
    void SetAnswering(bool on);
    // Answer only the first count bytes received from now on, then nothing (an interface that
    // falls silent at a known point).
    void FallSilentAfter(std::size_t count);
    // When command arrives, close the master instead of answering.
    void VanishOn(std::uint8_t command);
    // Read at most this many bytes a second from the line (a slow USB adapter); 0 stops
    // reading altogether, so the line fills up and writes block; nullopt reads at once again.
    void ReadAtMost(std::optional<unsigned> bytesPerSecond);
    // Read count more bytes, then no more (a line that fills up at a known point).
    void StopReadingAfter(std::size_t count);
    // Bytes received before this moment are taken and ignored (a board still starting up).
    void IgnoreUntil(std::chrono::steady_clock::time_point moment);
    // Sends bytes unasked, as a board running some other program does.
    void SendUnasked(const std::vector<std::uint8_t>& bytes);
    // Close the master now; the port hangs up.
    void Vanish();
    bool Vanished() const;

    // Attributes of the line, as the system left them (tcgetattr on the master).
    LineSettings Line() const;
    termios Attributes() const;
    // Sets attributes on the slave side, as a previous program might have left them.
    bool SetAttributes(const termios& attributes);

    // Every byte received so far, values included.
    std::vector<std::uint8_t> Received() const;
    void ClearReceived();
    // Waits until at least count bytes were received or timeoutMs passed; true when they were.
    bool WaitReceived(std::size_t count, unsigned timeoutMs) const;

private:
    struct Reply {
        std::vector<std::uint8_t> bytes;
        unsigned delayMs = 0;
    };

    void Run();
    std::size_t ReadAllowance() const;
    void Handle(std::uint8_t byte);
    void CloseSides();

    // Closed by the peer thread on Vanish while the test may read the line settings.
    std::atomic<int> master_ = -1;
    std::atomic<int> slave_ = -1;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    std::string portName_;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::map<std::uint8_t, Reply> answers_;
    std::vector<std::uint8_t> valueCommands_;
    std::optional<LineSettings> onlyAt_;
    std::optional<std::uint8_t> vanishOn_;
    std::atomic<long> readRate_ = -1;      // bytes a second; -1 unlimited, 0 not at all
    std::optional<std::size_t> readLimit_; // received_ size at which reading stops
    bool answering_ = true;
    std::chrono::steady_clock::time_point ignoreUntil_{};
    std::optional<std::size_t> silentFrom_; // received_ size from which nothing is answered
    bool expectValue_ = false;
    bool vanished_ = false;
    std::vector<std::uint8_t> received_;
    std::thread thread_;
};

} // namespace pty_peer
