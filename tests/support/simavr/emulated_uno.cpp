#include "emulated_uno.h"

#include "pty_peer/pty_peer.h"

extern "C" {
#include <avr_adc.h>
#include <avr_extint.h>
#include <avr_ioport.h>
#include <avr_uart.h>
#include <sim_avr.h>
#include <sim_hex.h>
#include <sim_irq.h>
#include <uart_pty.h>
}

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/inotify.h>
#include <termios.h>
#include <unistd.h>

namespace simavr_harness {
namespace {

constexpr std::uint32_t kFrequency = 16000000;
constexpr std::uint64_t kSliceCycles = kFrequency / 1000; // 1 ms of simulated time
// The Uno's fuses (16K CK + 65 ms) hold the chip in reset this long after every reset.
constexpr std::uint64_t kStartUpCycles = kFrequency / 1000 * 65;

// ATmega328P registers in data space.
constexpr int kMcusr = 0x54;
constexpr std::uint8_t kExtrf = 1 << 1;
constexpr int kUcsr0a = 0xC0, kUcsr0b = 0xC1, kUcsr0c = 0xC2, kUbrr0l = 0xC4, kUbrr0h = 0xC5;

std::int64_t NowNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// simavr logs every note to stdout; tests only want its warnings and errors.
void QuietLogger(avr_t*, const int level, const char* format, va_list args) {
    if (level > LOG_WARNING) return;
    std::vfprintf(stderr, format, args);
}

// uart_pty announces its terminal on stdout; keep test output readable.
class StdoutSilenced {
public:
    StdoutSilenced() {
        std::fflush(stdout);
        saved_ = dup(STDOUT_FILENO);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            close(null);
        }
    }
    ~StdoutSilenced() {
        std::fflush(stdout);
        if (saved_ >= 0) {
            dup2(saved_, STDOUT_FILENO);
            close(saved_);
        }
    }

private:
    int saved_ = -1;
};

struct PinAddress {
    char port;
    int bit;
};

PinAddress AddressOf(int pin) {
    if (pin < 8) return {'D', pin};
    if (pin < 14) return {'B', pin - 8};
    return {'C', pin - kPinA0};
}

// Finds the descriptor that openpty() left open on the slave, so it can be closed later.
int FindDescriptorOf(const char* path) {
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return -1;
    int found = -1;
    while (dirent* entry = readdir(dir)) {
        char link[PATH_MAX] = {};
        const std::string entryPath = std::string("/proc/self/fd/") + entry->d_name;
        const ssize_t n = readlink(entryPath.c_str(), link, sizeof link - 1);
        if (n > 0 && std::strcmp(link, path) == 0) found = std::atoi(entry->d_name);
    }
    closedir(dir);
    return found;
}

} // namespace

EmulatedUno::EmulatedUno(const BoardOptions& options) : pty_(std::make_unique<uart_pty_t>()) {
    avr_global_logger_set(QuietLogger);
    avr_ = avr_make_mcu_by_name("atmega328p");
    if (!avr_) {
        error_ = "simavr kennt den ATmega328P nicht";
        return;
    }
    avr_init(avr_);
    avr_->frequency = kFrequency;
    avr_->vcc = avr_->avcc = avr_->aref = 5000;
    avr_->log = LOG_WARNING;
    // simavr re-evaluates a low level on INT0/INT1 every cycle, masked or not, which slows the
    // chip down by orders of magnitude while pin 2 or 3 is held low; a real chip does nothing.
    avr_extint_set_strict_lvl_trig(avr_, 0, 0);
    avr_extint_set_strict_lvl_trig(avr_, 1, 0);

    if (!options.applicationHex.empty() && !LoadHex(options.applicationHex)) return;
    bootloader_ = !options.bootloaderHex.empty();
    if (bootloader_) {
        std::uint32_t start = 0;
        if (!LoadHex(options.bootloaderHex, &start)) return;
        // simavr has no fuses: every reset starts the bootloader (BOOTRST), and the boot
        // section (BOOTSZ) begins where the bootloader's image does, as its fuses would say.
        bootStart_ = start;
        avr_->reset_pc = bootStart_;
        avr_->pc = bootStart_;
    }
    if (!OpenPseudoTerminal()) return;
    InterposeLineCheck();
    DisableUartPollSleep();
    static const char* edgeName[] = {"harness.edges"};
    edgeIrq_ = avr_alloc_irq(&avr_->irq_pool, 0, 1, edgeName);
    avr_irq_register_notify(edgeIrq_, EdgeHook, this);
    paceCycle_ = avr_->cycle;
    paceNanos_ = NowNanos();
    runner_ = std::thread([this] { Run(); });
}

EmulatedUno::~EmulatedUno() {
    stop_ = true;
    if (runner_.joinable()) runner_.join();
    if (pty_->thread) {
        // uart_pty_stop() hangs in this simavr; its thread waits in select(), a cancellation
        // point, and owns nothing that cancelling could leave behind.
        pthread_cancel(pty_->thread);
        pthread_join(pty_->thread, nullptr);
        if (pty_->pty.s > 0) close(pty_->pty.s);
    }
    if (leakedSlave_ >= 0) close(leakedSlave_);
    if (watch_ >= 0) close(watch_);
    if (avr_) {
        avr_terminate(avr_);
        std::free(avr_);
    }
}

bool EmulatedUno::LoadHex(const std::string& path, std::uint32_t* lowest) {
    ihex_chunk_p chunks = nullptr;
    const int count = read_ihex_chunks(path.c_str(), &chunks);
    if (count <= 0) {
        error_ = "HEX-Datei nicht lesbar: " + path;
        return false;
    }
    for (int i = 0; i < count; ++i) {
        if (chunks[i].baseaddr + chunks[i].size > avr_->flashend + 1) {
            error_ = "HEX-Datei reicht über das Ende des Flash: " + path;
            free_ihex_chunks(chunks);
            return false;
        }
        avr_loadcode(avr_, chunks[i].data, chunks[i].size, chunks[i].baseaddr);
        if (lowest && (i == 0 || chunks[i].baseaddr < *lowest)) *lowest = chunks[i].baseaddr;
    }
    free_ihex_chunks(chunks);
    return true;
}

bool EmulatedUno::OpenPseudoTerminal() {
    {
        StdoutSilenced quiet;
        uart_pty_init(avr_, pty_.get());
        if (pty_->pty.s <= 0) {
            error_ = "kein Pseudo-Terminal";
            return false;
        }
        uart_pty_connect(pty_.get(), '0');
    }
    // uart_pty always points this link at the newest instance; nobody here uses it.
    char link[PATH_MAX] = {};
    if (readlink("/tmp/simavr-uart0", link, sizeof link - 1) > 0 &&
        std::strcmp(link, pty_->pty.slavename) == 0)
        unlink("/tmp/simavr-uart0");

    const std::string slave = pty_->pty.slavename;
    leakedSlave_ = FindDescriptorOf(slave.c_str());
    portName_ = slave.substr(std::strlen("/dev/"));
    watch_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch_ < 0 || inotify_add_watch(watch_, slave.c_str(), IN_OPEN | IN_CLOSE) < 0) {
        error_ = "inotify auf " + slave + " nicht möglich";
        return false;
    }
    return true;
}

// Puts a check of the line settings between uart_pty and the UART in both directions.
void EmulatedUno::InterposeLineCheck() {
    avr_irq_t* uartOut = avr_io_getirq(avr_, AVR_IOCTL_UART_GETIRQ('0'), UART_IRQ_OUTPUT);
    avr_irq_t* uartIn = avr_io_getirq(avr_, AVR_IOCTL_UART_GETIRQ('0'), UART_IRQ_INPUT);
    static const char* names[] = {"8<harness.to_chip", "8>harness.to_host"};
    lineCheck_ = avr_alloc_irq(&avr_->irq_pool, 0, 2, names);
    avr_unconnect_irq(pty_->irq + IRQ_UART_PTY_BYTE_OUT, uartIn);
    avr_unconnect_irq(uartOut, pty_->irq + IRQ_UART_PTY_BYTE_IN);
    avr_irq_register_notify(lineCheck_ + 0, ToChipHook, this);
    avr_irq_register_notify(lineCheck_ + 1, ToHostHook, this);
    avr_connect_irq(pty_->irq + IRQ_UART_PTY_BYTE_OUT, lineCheck_ + 0);
    avr_connect_irq(uartOut, lineCheck_ + 1);
}

void EmulatedUno::DisableUartPollSleep() {
    // With poll-sleep the UART sleeps a millisecond of real time whenever firmware polls an
    // empty receiver, which slows a polling firmware down by orders of magnitude.
    std::uint32_t flags = 0;
    avr_ioctl(avr_, AVR_IOCTL_UART_GET_FLAGS('0'), &flags);
    flags &= ~AVR_UART_FLAG_POLL_SLEEP;
    avr_ioctl(avr_, AVR_IOCTL_UART_SET_FLAGS('0'), &flags);
}

bool EmulatedUno::LineSettingsMatch() {
    termios host{};
    if (tcgetattr(pty_->pty.s, &host) != 0) return false;
    const std::uint8_t* d = avr_->data;
    const unsigned divisor = d[kUbrr0l] | ((d[kUbrr0h] & 0x0F) << 8);
    const unsigned perBit = (d[kUcsr0a] & 0x02) ? 8 : 16;
    const double chipBaud = double(kFrequency) / (perBit * (divisor + 1));
    const pty_peer::LineSettings line = pty_peer::LineSettingsOf(host);
    const double hostBaud = line.baud;
    if (hostBaud <= 0 || hostBaud < chipBaud * 0.965 || hostBaud > chipBaud * 1.035) return false;
    const int chipBits = 5 + ((d[kUcsr0c] >> 1) & 0x03) + ((d[kUcsr0b] & 0x04) ? 4 : 0);
    if (chipBits != line.dataBits) return false;
    const bool chipParity = (d[kUcsr0c] & 0x30) != 0;
    // A receiver checks only the first stop bit, so a difference there goes unnoticed.
    return chipParity == line.parity;
}

void EmulatedUno::ToChipHook(avr_irq_t*, std::uint32_t value, void* self) {
    static_cast<EmulatedUno*>(self)->ForwardToChip(value);
}
void EmulatedUno::ToHostHook(avr_irq_t*, std::uint32_t value, void* self) {
    static_cast<EmulatedUno*>(self)->ForwardToHost(value);
}
void EmulatedUno::EdgeHook(avr_irq_t*, std::uint32_t value, void* self) {
    static_cast<EmulatedUno*>(self)->RecordEdge(value);
}

void EmulatedUno::ForwardToChip(std::uint32_t value) {
    if (!LineSettingsMatch()) {
        ++dropped_;
        return;
    }
    avr_raise_irq(avr_io_getirq(avr_, AVR_IOCTL_UART_GETIRQ('0'), UART_IRQ_INPUT), value);
}

void EmulatedUno::ForwardToHost(std::uint32_t value) {
    if (!LineSettingsMatch()) {
        ++dropped_;
        return;
    }
    avr_raise_irq(pty_->irq + IRQ_UART_PTY_BYTE_IN, value);
}

void EmulatedUno::RecordEdge(std::uint32_t value) {
    const bool high = value != 0;
    if (edges_.empty() || edges_.back().high != high) edges_.push_back({avr_->cycle, high});
}

void EmulatedUno::Run() {
    while (!stop_) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            WatchHostOpens();
            RunSlice();
            cycle_ = avr_->cycle + heldCycles_;
        }
        Pace();
        // std::mutex is not fair: a chip behind real time would take it again at once and
        // starve a caller. Whoever waits goes first.
        while (waiting_.load() > 0 && !stop_)
            std::this_thread::yield();
    }
}

EmulatedUno::ChipAccess::ChipAccess(EmulatedUno& board) : board_(board) {
    ++board_.waiting_;
    board_.mutex_.lock();
    --board_.waiting_;
}

EmulatedUno::ChipAccess::~ChipAccess() {
    board_.mutex_.unlock();
}

void EmulatedUno::RunSlice() {
    std::uint64_t left = kSliceCycles;
    while (left > 0) {
        // Every reset (external, watchdog, power-on) leaves the chip at its reset address.
        if (avr_->pc == avr_->reset_pc && !startUpDone_) {
            startUpDone_ = true;
            startUpLeft_ = kStartUpCycles;
        } else if (avr_->pc != avr_->reset_pc) {
            startUpDone_ = false;
        }
        if (startUpLeft_ > 0) {
            // Held in reset: time passes, nothing runs, and what the host sends is lost. The
            // chip's clock stands still, or its timers (the watchdog) would count on.
            const std::uint64_t step = std::min(left, startUpLeft_);
            heldCycles_ += step;
            startUpLeft_ -= step;
            left -= step;
            pty_->pty.in.read = pty_->pty.in.write; // as the reader, take all that is there
            continue;
        }
        const std::uint64_t before = avr_->cycle;
        const int state = avr_run(avr_);
        if (state == cpu_Done || state == cpu_Crashed) {
            // A crashed chip stays dead, like a board that hangs; keep the time flowing.
            avr_->cycle += left;
            return;
        }
        // A reset may start the counter again; count at least one cycle per step.
        const std::uint64_t spent = avr_->cycle > before ? avr_->cycle - before : 1;
        left -= std::min(left, spent);
    }
}

// Keeps simulated time in step with the wall clock; the bootloader's watchdog and the host's
// time-outs both assume real time.
void EmulatedUno::Pace() {
    const std::uint64_t cycles = cycle_.load();
    if (cycles < paceCycle_) { // the chip was reset and its counter started again
        paceCycle_ = cycles;
        paceNanos_ = NowNanos();
        return;
    }
    const auto simulatedNanos =
        static_cast<std::int64_t>((cycles - paceCycle_) * 1000 / (kFrequency / 1000000));
    const std::int64_t elapsed = NowNanos() - paceNanos_;
    if (simulatedNanos > elapsed)
        std::this_thread::sleep_for(std::chrono::nanoseconds(simulatedNanos - elapsed));
    else if (elapsed - simulatedNanos > 100000000) { // far behind: do not race to catch up
        paceCycle_ = cycles;
        paceNanos_ = NowNanos();
    }
}

void EmulatedUno::WatchHostOpens() {
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t n = read(watch_, buffer, sizeof buffer);
        if (n <= 0) return;
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // Linux raises DTR when the first descriptor opens the port and, with HUPCL set,
            // drops it when the last one closes; a Uno resets on the rising edge.
            if (event->mask & IN_OPEN) {
                if (hostOpens_++ == 0 && !dtr_) {
                    dtr_ = true;
                    if (bootloader_) ResetIntoBootloader();
                }
            }
            if ((event->mask & IN_CLOSE) && hostOpens_ > 0 && --hostOpens_ == 0) {
                termios t{};
                if (tcgetattr(pty_->pty.s, &t) == 0 && (t.c_cflag & HUPCL)) dtr_ = false;
            }
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

void EmulatedUno::ResetIntoBootloader() {
    ResetExternally();
    ++autoResets_;
}

void EmulatedUno::ResetExternally() {
    avr_reset(avr_);
    if (bootloader_) avr_->pc = bootStart_;
    // avr_reset clears MCUSR; the bootloader stays only after an external reset.
    avr_->data[kMcusr] |= kExtrf;
    DisableUartPollSleep();
}

void EmulatedUno::PressReset() {
    const ChipAccess access(*this);
    ResetExternally();
}

std::uint64_t EmulatedUno::Cycle() {
    return cycle_.load();
}

void EmulatedUno::WaitForCycles(std::uint64_t cycles) {
    const std::uint64_t until = Cycle() + cycles;
    while (Cycle() < until && !stop_)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void EmulatedUno::SetAnalogInput(int channel, int millivolts) {
    const ChipAccess access(*this);
    avr_raise_irq(avr_io_getirq(avr_, AVR_IOCTL_ADC_GETIRQ, ADC_IRQ_ADC0 + channel),
                  static_cast<std::uint32_t>(millivolts));
}

void EmulatedUno::DriveInput(int pin, bool high) {
    const PinAddress a = AddressOf(pin);
    const ChipAccess access(*this);
    avr_raise_irq(avr_io_getirq(avr_, AVR_IOCTL_IOPORT_GETIRQ(a.port), a.bit), high ? 1 : 0);
}

bool EmulatedUno::PinLevel(int pin) {
    const PinAddress a = AddressOf(pin);
    const ChipAccess access(*this);
    avr_ioport_state_t state{};
    avr_ioctl(avr_, AVR_IOCTL_IOPORT_GETSTATE(a.port), &state);
    const unsigned mask = 1u << a.bit;
    return ((state.ddr & mask) ? state.port : state.pin) & mask;
}

bool EmulatedUno::PinIsOutput(int pin) {
    const PinAddress a = AddressOf(pin);
    const ChipAccess access(*this);
    avr_ioport_state_t state{};
    avr_ioctl(avr_, AVR_IOCTL_IOPORT_GETSTATE(a.port), &state);
    return state.ddr & (1u << a.bit);
}

bool EmulatedUno::WatchEdges(int pin) {
    const PinAddress a = AddressOf(pin);
    const ChipAccess access(*this);
    if (watched_) avr_unconnect_irq(watched_, edgeIrq_);
    watched_ = avr_io_getirq(avr_, AVR_IOCTL_IOPORT_GETIRQ(a.port), a.bit);
    edges_.clear();
    avr_connect_irq(watched_, edgeIrq_);
    return watched_->value != 0;
}

std::vector<EmulatedUno::Edge> EmulatedUno::StopWatchingEdges() {
    const ChipAccess access(*this);
    if (watched_) avr_unconnect_irq(watched_, edgeIrq_);
    watched_ = nullptr;
    std::vector<Edge> edges;
    edges.swap(edges_);
    return edges;
}

int EmulatedUno::RisingEdges() {
    const ChipAccess access(*this);
    return static_cast<int>(
        std::count_if(edges_.begin(), edges_.end(), [](const Edge& edge) { return edge.high; }));
}

double EmulatedUno::PinDutyCycle(int pin) {
    const bool initial = WatchEdges(pin);
    WaitForCycles(kFrequency / 25); // 40 ms: about 20 periods at 490 Hz
    const std::vector<Edge> edges = StopWatchingEdges();
    // Whole periods only: from the first rising edge to the last one.
    std::size_t first = 0;
    while (first < edges.size() && !edges[first].high)
        ++first;
    std::size_t last = edges.size();
    while (last > first + 1 && !edges[last - 1].high)
        --last;
    if (last <= first + 2) return initial ? 1.0 : 0.0;
    --last; // index of the last rising edge
    std::uint64_t highCycles = 0;
    for (std::size_t i = first; i < last; ++i)
        if (edges[i].high) highCycles += edges[i + 1].cycle - edges[i].cycle;
    return double(highCycles) / double(edges[last].cycle - edges[first].cycle);
}

std::vector<std::uint8_t> EmulatedUno::Flash(std::uint32_t address, std::size_t count) {
    const ChipAccess access(*this);
    if (address + count > avr_->flashend + 1) return {};
    return {avr_->flash + address, avr_->flash + address + count};
}

} // namespace simavr_harness
