// A serial interface that stops answering: the facade gives -1 after its time-out and
// closes the port; the recorder hands over to NoHardClick and stores nothing.
#include "recorder_fixture.h"

#include "recorders/bit_recorder.h"
#include "recorders/time_recorder.h"

#include <cstdlib>
#include <fcntl.h>
#include <pty.h>
#include <string>
#include <unistd.h>

namespace recorders_test {
namespace {

class FailedReadTest : public RecorderFixture {
protected:
    int master = -1;

    // An interface on a pseudo-terminal that has been connected and then falls silent.
    void ConnectSilentInterface() {
        int slave = -1;
        char name[128];
        ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
        close(slave);
        const std::string path = name;
        ASSERT_TRUE(path.starts_with("/dev/"));
        ASSERT_GT(device::OpenPortWith(path.substr(5), 9600, 8, 1), 0);
        device::SetConnected(true);
    }
    void TearDown() override {
        RecorderFixture::TearDown();
        if (master >= 0) close(master);
    }

    void ExpectFirstSampleAfterTheFailedTick(recorders::TimedRecorder& recorder,
                                             const std::function<std::int32_t()>& firstTime) {
        ConnectSilentInterface();
        recorder.Click();
        EXPECT_EQ(host.noHardClicks, 1);
        EXPECT_FALSE(device::IsConnected());
        EXPECT_EQ(recorder.Count(), 0);
        EXPECT_TRUE(host.running);
        EXPECT_TRUE(host.timerEnabled);

        now += 20;
        recorder.Tick();
        EXPECT_EQ(host.noHardClicks, 1);
        ASSERT_EQ(recorder.Count(), 1);
        // The stopwatch starts with the first stored sample, not with the click.
        EXPECT_EQ(firstTime(), 0);
        now += 20;
        recorder.Tick();
        EXPECT_EQ(recorder.Count(), 2);
    }
};

TEST_F(FailedReadTest, TimeRecorderKeepsNAtZero) {
    recorders::TimeRecorder recorder(host, plot);
    bus->a = 77;
    ExpectFirstSampleAfterTheFailedTick(recorder, [&] { return recorder.Samples()[0].t; });
    EXPECT_EQ(recorder.Samples()[0].a, 77);
}

TEST_F(FailedReadTest, BitRecorderKeepsNAtZero) {
    recorders::BitRecorder recorder(host, plot);
    bus->inputs = 5;
    ExpectFirstSampleAfterTheFailedTick(recorder, [&] { return recorder.Samples()[0].t; });
    EXPECT_EQ(recorder.Samples()[0].inputs, 5);
}

} // namespace
} // namespace recorders_test
