/*
 * Feeds chosen input bytes to a BitRecorder and compares the lines it plots. Click starts a
 * recording and takes the first sample, each further Tick in the helper adds one, and plot.Take
 * hands over the commands drawn so far and empties the list. Input k has its own lane, at height k
 * for 0 and k + 0.5 for 1, with seconds along the other axis.
 */
#include "recorder_fixture.h"

#include "recorders/bit_recorder.h"

#include <gmock/gmock.h>

namespace recorders_test {
namespace {

using recorders::BitRecorder;
using ::testing::ElementsAre;

class BitRecorderTest : public RecorderFixture {
protected:
    BitRecorder recorder{host, plot};

    // Starts with the given inputs and takes one more sample 20 ms later.
    std::vector<PlotCommand> LinesOfSecondSample(int first, int second) {
        bus->inputs = first;
        recorder.Click();
        // Drops what the start drew, so that only the lines of the second sample are returned.
        plot.Take();
        bus->inputs = second;
        now += 20;
        recorder.Tick();
        return plot.Take();
    }
};

TEST_F(BitRecorderTest, ReportsTheStartAfterTheFirstSample) {
    // The callback notes the count at the moment of the message; 1 shows that the first sample was
    // already stored.
    int countAtStatus = -1;
    host.onStatus = [&](const std::string&) { countAtStatus = recorder.Count(); };
    recorder.Click();
    EXPECT_THAT(host.statuses, ElementsAre(" Bit-Schreiber gestartet"));
    EXPECT_EQ(countAtStatus, 1);
    EXPECT_TRUE(host.running);
    EXPECT_EQ(host.timerInterval, 20);
    EXPECT_EQ(recorder.FileName(), "DD.txt");
}

TEST_F(BitRecorderTest, UnchangedInputsDrawFlatLanesWithoutEdges) {
    for (const int inputs : {0x00, 0xFF}) {
        const auto lines = LinesOfSecondSample(inputs, inputs);
        ASSERT_EQ(lines.size(), 8u);
        for (int k = 0; k < 8; ++k) {
            const double height = k + (inputs ? 0.5 : 0.0);
            EXPECT_EQ(lines[static_cast<std::size_t>(k)], Line(0, height, 0.02, height)) << k;
        }
        // Stops the recording, so that the Click of the next pass starts a new one at time 0.
        recorder.Click();
    }
}

// The level of the earlier sample holds until the later one; the edge is drawn there.
TEST_F(BitRecorderTest, AChangedBitGetsItsEdgeAtTheLaterSample) {
    // Bit 0 falls and bit 7 rises, so eight level lines and two edges make ten, each edge right
    // after the level line of its lane.
    const auto lines = LinesOfSecondSample(0x01, 0x80);
    EXPECT_THAT(lines, ElementsAre(Line(0, 0.5, 0.02, 0.5), Line(0.02, 0.5, 0.02, 0),
                                   Line(0, 1, 0.02, 1), Line(0, 2, 0.02, 2), Line(0, 3, 0.02, 3),
                                   Line(0, 4, 0.02, 4), Line(0, 5, 0.02, 5), Line(0, 6, 0.02, 6),
                                   Line(0, 7, 0.02, 7), Line(0.02, 7, 0.02, 7.5)));
}

// Every tick's lines, the completing tick's included, are what the repaint draws.
TEST_F(BitRecorderTest, RepaintDrawsWhatTheTicksDrew) {
    bus->inputs = 0;
    recorder.Click();
    std::vector<PlotCommand> drawn;
    const auto keepLines = [&] {
        for (const auto& c : plot.Take()) {
            if (c.kind == PlotCommand::Line) drawn.push_back(c);
        }
    };
    RunTimer(recorder, 0, [&](int tick) {
        // Adding 37 modulo 256 each time gives neighbouring ticks different inputs, so edges occur
        // all through the recording.
        bus->inputs = (tick * 37) & 0xFF;
        keepLines();
    });
    // Collects what was drawn since the last callback; without it the lines of the completing tick
    // would be absent from drawn.
    keepLines();
    ASSERT_EQ(recorder.Count(), 501);
    recorder.Painted();
    EXPECT_EQ(plot.commands, drawn);
}

} // namespace
} // namespace recorders_test
