/*
 * Checks recorder triggers from the typed text to the finished recording. The parse tests compare
 * the result for user text, refusals included. The recorder tests build a Trigger with On, pass it
 * to SetTrigger, arm the recorder with Click, then set bus levels, advance the clock and call Tick
 * until Waiting turns false. Channel values run at 51 counts to the volt, so 2.0 V is 102, and
 * samples lie 20 ms apart; the expected indexes and times follow from these two.
 */
#include "recorder_fixture.h"

#include "recorders/bit_recorder.h"
#include "recorders/duration_table.h"
#include "recorders/time_recorder.h"
#include "recorders/trigger.h"

#include <gmock/gmock.h>

#include <optional>
#include <string>

namespace recorders_test {
namespace {

using recorders::ParsePretriggerPercent;
using recorders::ParseTrigger;
using recorders::Trigger;
using recorders::TriggerEdge;
using recorders::TriggerSource;
using ::testing::ElementsAre;

struct ParseCase {
    const char* text;
    std::optional<std::string> shown; // TriggerText of the result; nothing when refused
};

class TriggerParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(TriggerParseTest, TextGivesTheTriggerOrNothing) {
    const auto trigger = ParseTrigger(GetParam().text);
    // A mismatch has to end the test here, because shown is dereferenced below and holds nothing
    // for a refused form.
    ASSERT_EQ(trigger.has_value(), GetParam().shown.has_value());
    if (trigger) {
        EXPECT_EQ(recorders::TriggerText(*trigger), *GetParam().shown);
    }
}

// Comma and point both separate decimals, spaces and the unit are optional, and the result is
// shown with a comma and two places. Refused forms include a level above 5, an input after E7,
// trailing text and a missing level or edge.
INSTANTIATE_TEST_SUITE_P(
    Forms, TriggerParseTest,
    ::testing::Values(ParseCase{"A>2,5", "A > 2,50 V"}, ParseCase{"A > 2.5", "A > 2,50 V"},
                      ParseCase{" B<1,25 V", "B < 1,25 V"}, ParseCase{"A>0", "A > 0,00 V"},
                      ParseCase{"B>5", "B > 5,00 V"}, ParseCase{"E3 steigt", "E3 steigt"},
                      ParseCase{"E0 fällt", "E0 fällt"}, ParseCase{"E7 faellt", "E7 fällt"},
                      ParseCase{"", std::nullopt}, ParseCase{"C>1", std::nullopt},
                      ParseCase{"A=2", std::nullopt}, ParseCase{"A>", std::nullopt},
                      ParseCase{"A>5,1", std::nullopt}, ParseCase{"A>-1", std::nullopt},
                      ParseCase{"A>2,5x", std::nullopt}, ParseCase{"E8 steigt", std::nullopt},
                      ParseCase{"E3 hoch", std::nullopt}, ParseCase{"E3", std::nullopt}));

// The percent sign is optional and both ends, 0 and 50, are accepted. A refusal is nullopt, which
// stays distinct from a valid 0.
TEST(PretriggerParse, PercentOfNoneToHalf) {
    EXPECT_EQ(ParsePretriggerPercent("10%"), 10);
    EXPECT_EQ(ParsePretriggerPercent("0"), 0);
    EXPECT_EQ(ParsePretriggerPercent("50 %"), 50);
    EXPECT_EQ(ParsePretriggerPercent("51%"), std::nullopt);
    EXPECT_EQ(ParsePretriggerPercent("-1%"), std::nullopt);
    EXPECT_EQ(ParsePretriggerPercent("%"), std::nullopt);
    EXPECT_EQ(ParsePretriggerPercent("zehn"), std::nullopt);
}

Trigger On(TriggerSource source, TriggerEdge edge, double level, int percent, int input = 0) {
    Trigger trigger;
    trigger.source = source;
    trigger.edge = edge;
    trigger.level = level;
    trigger.pretriggerPercent = percent;
    trigger.input = input;
    return trigger;
}

class TimeTriggerTest : public RecorderFixture {
protected:
    recorders::TimeRecorder recorder{host, plot};

    // Ticks with channel A at the counts from `reading` until the trigger has fired.
    int TickUntilFired(const std::function<int(int)>& reading, int limit = 5000) {
        // Clock and channel are set before each Tick, so reading(0) belongs to the first one. The
        // result includes the firing tick: a crossing at index 20 returns 21. A trigger that stays
        // waiting ends the loop at limit instead of hanging the test.
        int ticks = 0;
        while (recorder.Waiting() && ticks < limit) {
            now += static_cast<std::uint32_t>(host.timerInterval);
            bus->a = reading(ticks);
            recorder.Tick();
            ++ticks;
        }
        return ticks;
    }
    int A(int i) const { return recorder.Samples()[static_cast<std::size_t>(i)].a; }
    int T(int i) const { return recorder.Samples()[static_cast<std::size_t>(i)].t; }
};

// " 10 Sekunden": 500 points, 10 % = 50 samples before the crossing; a ramp of one count a tick
// reaches 2.5 V (127.5 counts) at 128.
TEST_F(TimeTriggerTest, KeepsThePretriggerPartAndRunsOnToItsDuration) {
    recorder.SetTrigger(On(TriggerSource::A, TriggerEdge::Rising, 2.5, 10));
    bus->a = 0;
    recorder.Click();
    EXPECT_THAT(host.statuses, ElementsAre(" TY-Schreiber wartet auf A > 2,50 V"));
    EXPECT_TRUE(recorder.Waiting());
    EXPECT_EQ(recorder.Count(), 0);
    TickUntilFired([](int tick) { return tick + 1; });
    EXPECT_EQ(host.LastStatus(), " TY-Schreiber gestartet");
    // 50 samples before the crossing and the crossing itself. The ASSERT also keeps the indexed
    // reads below inside the recording.
    ASSERT_EQ(recorder.Count(), 51);
    EXPECT_EQ(A(50), 128); // the first at or beyond the level
    EXPECT_EQ(A(49), 127);
    EXPECT_EQ(A(0), 78);
    EXPECT_EQ(T(0), 0);
    EXPECT_EQ(T(50), 1000);
    RunTimer(recorder);
    EXPECT_FALSE(host.running);
    // 500 intervals of 20 ms need 501 samples. The pre-trigger second counts towards the 10 s, so
    // recording goes on for 9 s after the crossing.
    EXPECT_EQ(recorder.Count(), 501);
    EXPECT_EQ(T(500), 10000);
}

// A rising trigger wants the signal below the level first; falling ones fire at the level.
TEST_F(TimeTriggerTest, EdgesFireOnlyOnACrossing) {
    recorder.SetTrigger(On(TriggerSource::A, TriggerEdge::Rising, 2.0, 0));
    bus->a = 200;
    recorder.Click();
    const int ticks = TickUntilFired([](int tick) {
        return tick < 10 ? 200 : tick < 20 ? 50 : 102;
    });
    // Indexes 0 to 9 are above the level from the start and must not fire, 10 to 19 lie below it,
    // and index 20 crosses.
    EXPECT_EQ(ticks, 21);
    ASSERT_GE(recorder.Count(), 1);
    EXPECT_EQ(A(0), 102); // exactly 2.0 V counts as reached
    EXPECT_EQ(T(0), 0);
    // Ends the running recording, so that the next Click arms the recorder with the new trigger.
    recorder.Click();

    recorder.SetTrigger(On(TriggerSource::B, TriggerEdge::Falling, 2.0, 0));
    bus->b = 103;
    recorder.Click();
    EXPECT_EQ(host.LastStatus(), " TY-Schreiber wartet auf B < 2,00 V");
    // 103 is still one count above 2.0 V, so this tick must leave the recorder waiting.
    now += 20;
    recorder.Tick();
    EXPECT_TRUE(recorder.Waiting());
    bus->b = 102;
    now += 20;
    recorder.Tick();
    EXPECT_FALSE(recorder.Waiting());
    EXPECT_EQ(recorder.Samples()[0].b, 102);
}

// A crossing before the pre-trigger part is full does not count: every recording holds all of it.
TEST_F(TimeTriggerTest, ACrossingCountsOnceThePretriggerPartIsFull) {
    recorder.SetTrigger(On(TriggerSource::A, TriggerEdge::Rising, 2.5, 50)); // 250 samples
    bus->a = 10;
    recorder.Click();
    const int ticks =
        TickUntilFired([](int tick) { return tick < 3 || (tick >= 10 && tick < 300) ? 10 : 255; });
    // The jump to 255 at index 3 comes long before 250 samples are held and is passed over. The
    // signal drops back at index 10, and the second jump at index 300 fires.
    EXPECT_EQ(ticks, 301);
    ASSERT_EQ(recorder.Count(), 251);
    EXPECT_EQ(A(250), 255);
    EXPECT_EQ(A(249), 10);
    EXPECT_EQ(T(0), 0);
    EXPECT_EQ(T(250), 5000);
}

TEST(TriggerRange, ALevelMustLeaveRoomToCross) {
    const auto rise = [](double level) {
        return On(TriggerSource::A, TriggerEdge::Rising, level, 0);
    };
    const auto fall = [](double level) {
        return On(TriggerSource::B, TriggerEdge::Falling, level, 0);
    };
    // A crossing needs room on its starting side: nothing lies below 0 to rise from, nor above 5
    // to fall from. The end itself can be reached, so rising to 5 and falling to 0 pass, while 4
    // is out of reach within 3.3.
    EXPECT_FALSE(recorders::TriggerCanFire(rise(0), 5));
    EXPECT_TRUE(recorders::TriggerCanFire(rise(5), 5));
    EXPECT_FALSE(recorders::TriggerCanFire(rise(4), 3.3));
    EXPECT_TRUE(recorders::TriggerCanFire(fall(0), 5));
    EXPECT_FALSE(recorders::TriggerCanFire(fall(5), 5));
    EXPECT_TRUE(
        recorders::TriggerCanFire(On(TriggerSource::Input, TriggerEdge::Rising, 0, 0, 7), 5));
}

TEST_F(TimeTriggerTest, StoppingWhileWaitingKeepsNothing) {
    recorder.SetTrigger(On(TriggerSource::A, TriggerEdge::Rising, 4.0, 10));
    recorder.Click();
    // 4.0 V is 204 counts, so 10 never fires and the limit ends the loop. 100 ticks are more than
    // the 50 pre-trigger samples, yet none of them may remain after the stop.
    TickUntilFired([](int) { return 10; }, 100);
    recorder.Click();
    EXPECT_FALSE(host.running);
    EXPECT_EQ(recorder.Count(), 0);
    EXPECT_EQ(host.LastStatus(), " TY-Schreiber beendet");
}

TEST_F(TimeTriggerTest, ContinuousModeWaitsAgainForEachRecording) {
    recorder.SetDurationItem(0); // 1 s, 50 points
    recorder.SetContinuous(true);
    recorder.SetTrigger(On(TriggerSource::A, TriggerEdge::Rising, 2.5, 0));
    bus->a = 0;
    recorder.Click();
    TickUntilFired([](int) { return 200; });
    RunTimer(recorder, 0, {}, 50);
    // With the first recording over, the recorder must wait for a new crossing rather than stop or
    // record on at once.
    EXPECT_TRUE(recorder.Waiting());
    EXPECT_EQ(host.LastStatus(), " TY-Schreiber wartet auf A > 2,50 V");
}

class BitTriggerTest : public RecorderFixture {
protected:
    recorders::BitRecorder recorder{host, plot};
};

TEST_F(BitTriggerTest, AnInputsEdgeStartsTheRecording) {
    recorder.SetDurationItem(1); // 2 s, 100 points
    recorder.SetTrigger(On(TriggerSource::Input, TriggerEdge::Falling, 0, 20, 3));
    bus->inputs = 0xFF;
    recorder.Click();
    EXPECT_THAT(host.statuses, ElementsAre(" Bit-Schreiber wartet auf E3 fällt"));
    // Bit 0 changes on every tick up to index 149 while bit 3, the watched one, stays high. 0xF7
    // clears bit 3 at index 150, well after the 20 pre-trigger samples are in.
    for (int tick = 0; tick < 200 && recorder.Waiting(); ++tick) {
        now += 20;
        bus->inputs = tick < 150 ? (tick % 2 ? 0xFF : 0xFE) : 0xF7; // only bit 0 flickers before
        recorder.Tick();
    }
    EXPECT_FALSE(recorder.Waiting());
    const auto samples = recorder.Samples();
    ASSERT_EQ(samples.size(), 21u); // 20 % of 100 points
    EXPECT_EQ(samples.back().inputs & 0x08, 0);
    EXPECT_EQ(samples[19].inputs & 0x08, 0x08);
    EXPECT_EQ(samples.back().t, 400);
}

} // namespace
} // namespace recorders_test
