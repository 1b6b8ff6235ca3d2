#pragma once
// An emulated Arduino Uno for tests: an ATmega328P on simavr at 16 MHz whose UART sits on a
// pseudo-terminal ("pts/N"), loaded with an application and optionally the Uno bootloader.
//
// Simulated time is paced to the wall clock, so time-outs on the host side mean what they
// mean with a real board. With a bootloader the board resets into it the way a Uno does when
// a host opens the port: Linux raises DTR when the port is opened while nobody has it open
// and drops it at the last close only while HUPCL is set; the rising DTR edge resets the chip
// into the bootloader. The chip is held in reset for the fuses' 65 ms after every reset; the
// Uno's bootloader then flashes the LED and starts the application a second after the last
// byte it took, so the application answers about 1.5 s after the open. Bytes
// sent while the host's line settings and the UART's disagree are dropped, so a wrong baud rate
// fails as it would on the wire.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct avr_t;
struct avr_irq_t;
struct uart_pty_t;

namespace simavr_harness {

struct BoardOptions {
    std::string applicationHex; // Intel HEX loaded from address 0; empty leaves the flash erased
    std::string
        bootloaderHex; // Intel HEX of a bootloader at the start of the boot section; empty for none
};

// A Uno that runs the committed interface firmware, without a bootloader.
inline BoardOptions InterfaceBoard() {
    return {TROVELA_INTERFACE_HEX, ""};
}
// A Uno as it leaves an upload: the interface firmware behind the Uno bootloader.
inline BoardOptions ProgrammedUno() {
    return {TROVELA_INTERFACE_HEX, TROVELA_OPTIBOOT_HEX};
}
// A reused Uno: some other sketch that prints all the time, behind the Uno bootloader.
inline BoardOptions ChatteringUno() {
    return {TROVELA_CHATTER_HEX, TROVELA_OPTIBOOT_HEX};
}
// A Uno with an erased application and the Uno bootloader (or another build of it).
inline BoardOptions BootloaderBoard(const std::string& bootloaderHex = TROVELA_OPTIBOOT_HEX) {
    return {"", bootloaderHex};
}

// Arduino pin numbers: 0..13 digital, 14..19 are A0..A5.
constexpr int kPinA0 = 14;

class EmulatedUno {
public:
    explicit EmulatedUno(const BoardOptions& options);
    ~EmulatedUno();
    EmulatedUno(const EmulatedUno&) = delete;
    EmulatedUno& operator=(const EmulatedUno&) = delete;

    // False when the chip or its pseudo-terminal could not be set up; the reason is in Error().
    bool Ok() const { return error_.empty(); }
    const std::string& Error() const { return error_; }

    // The serial port as Trovela names it: "pts/N" under /dev.
    const std::string& PortName() const { return portName_; }

    void SetAnalogInput(int channel, int millivolts);
    // Drives an input pin from outside (a switch or a sensor).
    void DriveInput(int pin, bool high);
    // The level on the pin: what the chip drives when it is an output, else what it reads.
    bool PinLevel(int pin);
    bool PinIsOutput(int pin);
    // The share of time the pin is high, measured over several whole periods of a PWM signal;
    // 0 or 1 for a pin that does not change. Waits about 40 ms of simulated time.
    double PinDutyCycle(int pin);
    // Records the level changes on pin from now on (RisingEdges: how often it went high);
    // returns its level now.
    bool WatchEdges(int pin);
    int RisingEdges();

    // The reset button: with a bootloader the chip starts it, as after the auto-reset. For
    // hosts whose own reset pulse a pseudo-terminal cannot carry (avrdude's DTR toggle).
    void PressReset();

    std::vector<std::uint8_t> Flash(std::uint32_t address, std::size_t count);
    // Resets caused by the host opening the port (the Uno's auto-reset).
    int AutoResets() const { return autoResets_; }
    // Bytes dropped in either direction because the line settings did not match.
    std::size_t DroppedBytes() const { return dropped_; }

private:
    // lowest, if given, receives the lowest address the image fills.
    bool LoadHex(const std::string& path, std::uint32_t* lowest = nullptr);
    bool OpenPseudoTerminal();
    void InterposeLineCheck();
    void Run();
    void RunSlice();
    void Pace();
    void WatchHostOpens();
    void ResetIntoBootloader();
    void ResetExternally();
    void DisableUartPollSleep();
    bool LineSettingsMatch();
    void ForwardToChip(std::uint32_t value);
    void ForwardToHost(std::uint32_t value);
    void RecordEdge(std::uint32_t value);
    std::uint64_t Cycle();
    void WaitForCycles(std::uint64_t cycles);

    static void ToChipHook(avr_irq_t* irq, std::uint32_t value, void* self);
    static void ToHostHook(avr_irq_t* irq, std::uint32_t value, void* self);
    static void EdgeHook(avr_irq_t* irq, std::uint32_t value, void* self);

    std::string error_;
    std::string portName_;
    avr_t* avr_ = nullptr;
    std::unique_ptr<uart_pty_t> pty_;
    int leakedSlave_ = -1; // uart_pty keeps the slave open; we close it when we go
    int watch_ = -1;
    bool bootloader_ = false;
    std::uint32_t bootStart_ = 0;
    bool startUpDone_ = false;       // the start-up delay of the present reset has passed
    std::uint64_t startUpLeft_ = 0;  // cycles the chip is still held in reset
    std::uint64_t heldCycles_ = 0;   // all cycles spent in reset: board time, not chip time
    bool dtr_ = false;               // a new board, as if just plugged in: DTR low
    int hostOpens_ = 0;              // descriptors the host has open on the port
    avr_irq_t* lineCheck_ = nullptr; // [0] host to chip, [1] chip to host
    avr_irq_t* edgeIrq_ = nullptr;
    avr_irq_t* watched_ = nullptr; // the pin edgeIrq_ listens to

    std::mutex mutex_; // held while the chip runs; every accessor takes it through ChipAccess
    std::atomic<int> waiting_{0}; // accessors waiting for mutex_
    class ChipAccess {
    public:
        explicit ChipAccess(EmulatedUno& board);
        ~ChipAccess();
        ChipAccess(const ChipAccess&) = delete;
        ChipAccess& operator=(const ChipAccess&) = delete;

    private:
        EmulatedUno& board_;
    };
    std::thread runner_;
    std::atomic<bool> stop_{false};
    std::atomic<int> autoResets_{0};
    std::atomic<std::size_t> dropped_{0};
    std::atomic<std::uint64_t> cycle_{0}; // board time in cycles: the chip's and the held ones

    std::uint64_t paceCycle_ = 0;
    std::int64_t paceNanos_ = 0;

    struct Edge {
        std::uint64_t cycle;
        bool high;
    };
    std::vector<Edge> edges_;
    std::vector<Edge> StopWatchingEdges();
};

} // namespace simavr_harness
