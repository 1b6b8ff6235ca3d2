/*
 * Plays a serial device on the master side of a pseudo-terminal whose slave side is the port under
 * test. One thread runs Run, which polls the master and a wake pipe and passes each byte to
 * Handle; that records it and may send the prepared reply. Tests change the behaviour from their
 * own thread under mutex_, wake the poll through the pipe where a change must act at once, and
 * wait on changed_ for received bytes or the hang-up.
 */
#include "pty_peer.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

namespace pty_peer {
namespace {

constexpr char kStop = 's';
constexpr char kVanish = 'v';
constexpr char kRateChanged = 'r';

// A speed_t is a code rather than a number of bauds, hence the table. A speed not listed, B0 among
// them, gives 0.
unsigned BaudOf(speed_t speed) {
    struct Entry {
        speed_t speed;
        unsigned baud;
    };
    static constexpr Entry kTable[] = {
        {B50, 50},           {B75, 75},           {B110, 110},         {B134, 134},
        {B150, 150},         {B200, 200},         {B300, 300},         {B600, 600},
        {B1200, 1200},       {B1800, 1800},       {B2400, 2400},       {B4800, 4800},
        {B9600, 9600},       {B19200, 19200},     {B38400, 38400},     {B57600, 57600},
        {B115200, 115200},   {B230400, 230400},   {B460800, 460800},   {B500000, 500000},
        {B576000, 576000},   {B921600, 921600},   {B1000000, 1000000}, {B1152000, 1152000},
        {B1500000, 1500000}, {B2000000, 2000000}, {B2500000, 2500000}, {B3000000, 3000000},
        {B3500000, 3500000}, {B4000000, 4000000},
    };
    for (const Entry& e : kTable)
        if (e.speed == speed) return e.baud;
    return 0;
}

int DataBitsOf(tcflag_t cflag) {
    switch (cflag & CSIZE) {
    case CS5:
        return 5;
    case CS6:
        return 6;
    case CS7:
        return 7;
    default:
        return 8;
    }
}

} // namespace

PtyPeer::PtyPeer() {
    char name[64] = {};
    int master = -1;
    int slave = -1;
    if (openpty(&master, &slave, name, nullptr, nullptr) != 0) return;
    master_ = master;
    // The slave side stays open here too, so the line does not hang up when the program under test
    // closes its port.
    slave_ = slave;
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    fcntl(slave_, F_SETFD, FD_CLOEXEC);
    // Raw from the start, so nothing the peer sends is echoed back to it as a command.
    termios raw{};
    tcgetattr(slave_, &raw);
    cfmakeraw(&raw);
    tcsetattr(slave_, TCSANOW, &raw);
    const std::string path = name;
    // The name is kept without its directory: "/dev/pts/3" becomes "pts/3".
    portName_ = path.rfind("/dev/", 0) == 0 ? path.substr(5) : path;
    int wake[2];
    if (pipe2(wake, O_CLOEXEC) != 0) return;
    wakeRead_ = wake[0];
    wakeWrite_ = wake[1];
    thread_ = std::thread([this] { Run(); });
}

PtyPeer::~PtyPeer() {
    if (thread_.joinable()) {
        [[maybe_unused]] const auto n = write(wakeWrite_, &kStop, 1);
        thread_.join();
    }
    CloseSides();
    if (wakeRead_ >= 0) close(wakeRead_);
    if (wakeWrite_ >= 0) close(wakeWrite_);
}

// The exchange lets each descriptor be closed once, however often this runs. It is called on the
// peer's own thread, or by the destructor after the join, so no poll or read is using them.
void PtyPeer::CloseSides() {
    const int master = master_.exchange(-1);
    const int slave = slave_.exchange(-1);
    if (master >= 0) close(master);
    if (slave >= 0) close(slave);
}

void PtyPeer::Run() {
    constexpr int kSliceMs = 10; // a rate is kept slice by slice
    for (;;) {
        const int master = master_;
        const long rate = readRate_;
        const std::size_t allowed = ReadAllowance();
        pollfd fds[2] = {{wakeRead_, POLLIN, 0}, {master, POLLIN, 0}};
        const bool reading = master >= 0 && rate != 0 && allowed > 0;
        // Without a rate the poll sleeps until a byte or a request comes; otherwise it wakes every
        // 10 ms. The master is left out while reading is barred, as waiting bytes would end each
        // poll at once.
        const int n = poll(fds, reading ? 2 : 1, rate < 0 ? -1 : kSliceMs);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return;
        if (fds[0].revents & POLLIN) {
            char request = 0;
            if (read(wakeRead_, &request, 1) != 1) return;
            if (request == kRateChanged) continue;
            if (request == kVanish) {
                const std::lock_guard lock(mutex_);
                CloseSides();
                vanished_ = true;
                changed_.notify_all();
                continue;
            }
            return;
        }
        if (!reading || !(fds[1].revents & POLLIN)) continue;
        std::uint8_t buffer[256];
        // One slice's worth of bytes: 9600 a second gives 96, while 50 a second gives 0, raised to
        // 1 so that slow rates still move.
        const std::size_t paced =
            rate < 0 ? sizeof buffer
                     : std::clamp<std::size_t>(static_cast<std::size_t>(rate) * kSliceMs / 1000, 1,
                                               sizeof buffer);
        const std::size_t most = std::min(allowed, paced);
        const auto got = read(master, buffer, most);
        // Handle may close the sides in the middle of a chunk; the bytes after that one are
        // dropped unrecorded.
        for (ssize_t i = 0; i < got && master_ >= 0; ++i)
            Handle(buffer[i]);
        // Sleeps for as long as the bytes really read should take: 96 at 9600 a second make 10 ms.
        if (rate > 0 && got > 0)
            std::this_thread::sleep_for(std::chrono::microseconds(got * 1000000 / rate));
    }
}

void PtyPeer::Handle(std::uint8_t byte) {
    std::unique_lock lock(mutex_);
    received_.push_back(byte);
    changed_.notify_all();
    // With 5 bytes received, FallSilentAfter(2) stores 7: bytes 6 and 7 can still be answered, and
    // the 8th switches answering off.
    if (silentFrom_ && received_.size() > *silentFrom_) answering_ = false;
    // This byte is the value of the command before it, so it is recorded but never looked up as a
    // command.
    if (expectValue_) {
        expectValue_ = false;
        return;
    }
    if (std::find(valueCommands_.begin(), valueCommands_.end(), byte) != valueCommands_.end())
        expectValue_ = true;
    if (vanishOn_ == byte) {
        CloseSides();
        vanished_ = true;
        changed_.notify_all();
        return;
    }
    const auto found = answers_.find(byte);
    if (!answering_ || found == answers_.end()) return;
    // A command that comes too early is dropped for good, not answered later.
    if (std::chrono::steady_clock::now() < ignoreUntil_) return;
    if (onlyAt_) {
        lock.unlock();
        const bool match = Line() == *onlyAt_;
        lock.lock();
        if (!match) return;
    }
    // Copied so that the delay and the write run without the lock and tests can go on calling in.
    // The sleep holds up the peer's thread, so no further byte is read before the reply is out.
    const Reply reply = found->second;
    lock.unlock();
    if (reply.delayMs) std::this_thread::sleep_for(std::chrono::milliseconds(reply.delayMs));
    if (master_ >= 0 && !reply.bytes.empty()) {
        [[maybe_unused]] const auto n = write(master_, reply.bytes.data(), reply.bytes.size());
    }
}

void PtyPeer::IgnoreUntil(std::chrono::steady_clock::time_point moment) {
    const std::lock_guard lock(mutex_);
    ignoreUntil_ = moment;
}

void PtyPeer::SendUnasked(const std::vector<std::uint8_t>& bytes) {
    const int master = master_;
    if (master >= 0 && !bytes.empty()) {
        [[maybe_unused]] const auto n = write(master, bytes.data(), bytes.size());
    }
}

// Replaces an earlier reply to the same command. An empty one sends nothing.
void PtyPeer::Answer(std::uint8_t command, std::vector<std::uint8_t> reply, unsigned delayMs) {
    const std::lock_guard lock(mutex_);
    answers_[command] = Reply{std::move(reply), delayMs};
}

void PtyPeer::Silence(std::uint8_t command) {
    const std::lock_guard lock(mutex_);
    answers_.erase(command);
}

void PtyPeer::TakesValue(std::uint8_t command) {
    const std::lock_guard lock(mutex_);
    valueCommands_.push_back(command);
}

void PtyPeer::AnswerOnlyAt(std::optional<LineSettings> line) {
    const std::lock_guard lock(mutex_);
    onlyAt_ = line;
}

void PtyPeer::SetAnswering(bool on) {
    const std::lock_guard lock(mutex_);
    answering_ = on;
}

void PtyPeer::FallSilentAfter(std::size_t count) {
    const std::lock_guard lock(mutex_);
    silentFrom_ = received_.size() + count;
}

void PtyPeer::VanishOn(std::uint8_t command) {
    const std::lock_guard lock(mutex_);
    vanishOn_ = command;
}

// The limit is a total: after 5 bytes StopReadingAfter(3) stores 8, and once 6 are in, 2 more are
// allowed.
std::size_t PtyPeer::ReadAllowance() const {
    const std::lock_guard lock(mutex_);
    if (!readLimit_) return SIZE_MAX;
    return *readLimit_ > received_.size() ? *readLimit_ - received_.size() : 0;
}

void PtyPeer::StopReadingAfter(std::size_t count) {
    {
        const std::lock_guard lock(mutex_);
        readLimit_ = received_.size() + count;
    }
    // A poll already under way still has the old allowance and could read past the new limit; the
    // wake makes Run work it out again.
    [[maybe_unused]] const auto n = write(wakeWrite_, &kRateChanged, 1);
}

void PtyPeer::ReadAtMost(std::optional<unsigned> bytesPerSecond) {
    // -1 stands for no limit, while 0 stops reading altogether and leaves the bytes queued in the
    // terminal.
    readRate_ = bytesPerSecond ? static_cast<long>(*bytesPerSecond) : -1;
    // Wake the thread, so that it stops or starts reading at once.
    [[maybe_unused]] const auto n = write(wakeWrite_, &kRateChanged, 1);
}

// Returns only after the peer's thread has closed both sides. Without a thread nobody would take
// the request, so there is nothing to wait for.
void PtyPeer::Vanish() {
    if (!thread_.joinable()) return;
    [[maybe_unused]] const auto n = write(wakeWrite_, &kVanish, 1);
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return vanished_; });
}

bool PtyPeer::Vanished() const {
    const std::lock_guard lock(mutex_);
    return vanished_;
}

termios PtyPeer::Attributes() const {
    termios t{};
    // On Linux the master reports the settings made on the slave, so this shows what the program
    // under test has set. After a hang-up the structure stays zeroed, which LineSettingsOf turns
    // into 0 baud, 5 data bits, 1 stop bit and no parity.
    if (const int master = master_; master >= 0) tcgetattr(master, &t);
    return t;
}

LineSettings LineSettingsOf(const termios& t) {
    return LineSettings{BaudOf(cfgetospeed(&t)), DataBitsOf(t.c_cflag),
                        (t.c_cflag & CSTOPB) ? 2 : 1, (t.c_cflag & PARENB) != 0};
}

LineSettings PtyPeer::Line() const {
    return LineSettingsOf(Attributes());
}

bool PtyPeer::SetAttributes(const termios& attributes) {
    return slave_ >= 0 && tcsetattr(slave_, TCSANOW, &attributes) == 0;
}

std::vector<std::uint8_t> PtyPeer::Received() const {
    const std::lock_guard lock(mutex_);
    return received_;
}

void PtyPeer::ClearReceived() {
    const std::lock_guard lock(mutex_);
    received_.clear();
}

// count is the total since the last ClearReceived, so bytes already in count as well. False means
// the time ran out first.
bool PtyPeer::WaitReceived(std::size_t count, unsigned timeoutMs) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [&] { return received_.size() >= count; });
}

} // namespace pty_peer
