/*
 * Tests the speaker check's audio path. StereoTone renders a one-sided test signal or a
 * nine-second music clip, and PlayHeadDevice streams a StereoSignal as interleaved samples while
 * updating a shared PlayHead's position and peak. ToneGen plays through an output made by its
 * factory, meters the level, stops on its own after the signal, and turns failures into messages
 * that follow the interface language. The Player helper gives ToneGen FakeOutputs that all share
 * one FakeOutputState, so tests can read rate, signal and start/stop counts and can inject
 * failures.
 */
#include "foundation/lang.h"
#include "hands_on_fakes.h"
#include "test_support.h"
#include "used_mac_fakes.h"

#include "usedmac/play_head.h"
#include "usedmac/stereo_tone.h"
#include "usedmac/tone_gen.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

bool allZero(const std::vector<float>& v)
{
    // Exact comparison: the silent channel must hold true zeros, not just quiet samples.
    return std::all_of(v.begin(), v.end(), [](float x) { return x == 0.0F; });
}

} // namespace

TEST(StereoTone, SideSignalsPlayOnOneChannelForTheirExactLength)
{
    struct Case {
        double sr;
        size_t length; // 6 × (note + gap) + pause
    };
    // At 44.1 kHz 0.35 × rate falls just below its whole value, so the pause is one sample short.
    const Case cases[] = {{48000, 6 * (15360 + 2880) + 16800}, {44100, 6 * (14112 + 2646) + 15434}};
    for (const Case& c : cases) {
        const StereoSignal left = StereoTone::render(SpeakerSide::left, c.sr);
        const StereoSignal right = StereoTone::render(SpeakerSide::right, c.sr);
        EXPECT_EQ(left.left.size(), c.length) << c.sr;
        EXPECT_EQ(left.right.size(), c.length);
        EXPECT_EQ(right.left.size(), c.length);
        EXPECT_TRUE(allZero(left.right)) << c.sr;
        EXPECT_TRUE(allZero(right.left)) << c.sr;
        EXPECT_FALSE(allZero(left.left));
        EXPECT_FALSE(allZero(right.right));
        // Within the master gain, and silent in the gap after the first note.
        const auto peak = [](const std::vector<float>& v) {
            float p = 0;
            for (float x : v)
                p = std::max(p, std::abs(x));
            return p;
        };
        // The bound is 0.28×1.3 = 0.364.
        EXPECT_LE(peak(left.left), 0.28F * 1.3F);
        // Sample 0.32×rate+1 (15361 at 48 kHz) lies in the gap after the first note.
        EXPECT_EQ(left.left[static_cast<size_t>(0.32 * c.sr) + 1], 0.0F);
    }
}

TEST(StereoTone, MusicIsNineSecondsStartingFromSilence)
{
    const StereoSignal music = StereoTone::render(SpeakerSide::both, 48000);
    // 9 s × 48000 = 432000 frames on each channel.
    ASSERT_EQ(music.left.size(), size_t(9 * 48000));
    ASSERT_EQ(music.right.size(), music.left.size());
    EXPECT_EQ(music.left[0], 0.0F);
    EXPECT_EQ(music.right[0], 0.0F);
    // The sides differ as the melody moves between the speakers.
    EXPECT_NE(music.left[48000 + 100], music.right[48000 + 100]);
    // A rate of 0 gives an empty signal.
    EXPECT_TRUE(StereoTone::music(0).left.empty());
}

TEST(PlayHeadDevice, InterleavesTheChannelsThenPlaysSilence)
{
    auto signal = std::make_shared<StereoSignal>();
    signal->left = {0.5F, -0.25F, 0.1F};
    signal->right = {0.0F, 0.75F, -0.2F};
    auto head = std::make_shared<PlayHead>();
    PlayHeadDevice device(signal, head, PlayHeadDevice::Sample::float32);

    float out[4] = {};
    // 16 bytes hold two frames of two floats each, written left then right.
    ASSERT_EQ(device.read(reinterpret_cast<char*>(out), sizeof out), qint64(sizeof out));
    EXPECT_EQ(out[0], 0.5F);
    EXPECT_EQ(out[1], 0.0F);
    EXPECT_EQ(out[2], -0.25F);
    EXPECT_EQ(out[3], 0.75F);
    // pos counts frames, not samples; peak is the largest absolute sample of that read, here 0.75.
    EXPECT_EQ(head->pos.load(), 2);
    EXPECT_EQ(head->peak.load(), 0.75F);

    // The last frame, then zeros past the end: the position keeps moving, the peak of zeros is 0.
    ASSERT_EQ(device.read(reinterpret_cast<char*>(out), sizeof out), qint64(sizeof out));
    EXPECT_EQ(out[0], 0.1F);
    EXPECT_EQ(out[1], -0.2F);
    EXPECT_EQ(out[2], 0.0F);
    EXPECT_EQ(head->pos.load(), 4);
    ASSERT_EQ(device.read(reinterpret_cast<char*>(out), sizeof out), qint64(sizeof out));
    // A read of only zeros sets the peak to 0, so the meter falls silent after the end.
    EXPECT_EQ(head->peak.load(), 0.0F);
    EXPECT_EQ(head->pos.load(), 6);

    // As 16-bit samples for an output without floats.
    auto head16 = std::make_shared<PlayHead>();
    PlayHeadDevice device16(signal, head16, PlayHeadDevice::Sample::int16);
    qint16 s[2] = {};
    ASSERT_EQ(device16.read(reinterpret_cast<char*>(s), sizeof s), qint64(sizeof s));
    // 0.5 × 32768 = 16384; the right channel's 0.0 gives 0.
    EXPECT_EQ(s[0], 16384);
    EXPECT_EQ(s[1], 0);
}

// --- The player

namespace {

struct Player {
    std::shared_ptr<FakeOutputState> out = std::make_shared<FakeOutputState>();
    // Each factory call makes a new FakeOutput, but all of them write the same `out`, so starts
    // and stops add up across plays.
    ToneGen tone{[this] { return std::make_shared<FakeOutput>(out); }};
};

} // namespace

TEST(ToneGen, PlaysASideAndMetersItsPeak)
{
    Player p;
    p.tone.play(SpeakerSide::left);
    EXPECT_EQ(p.tone.playing(), SpeakerSide::left);
    EXPECT_TRUE(p.tone.engineRunning());
    // 48000 is the rate the fake output was started at.
    EXPECT_EQ(p.out->rate, 48000);
    ASSERT_TRUE(p.out->signal);
    EXPECT_TRUE(allZero(p.out->signal->right));

    // The level is the peak over the master gain, 0.14/0.28 = 0.5; it is polled for up to 2 s
    // because it is not set at once.
    p.out->head->peak.store(0.14F); // half the master gain
    EXPECT_TRUE(waitUntil([&] { return std::abs(p.tone.level() - 0.5F) < 1e-4F; }, 2000));
    // 0.5/0.28 is above 1, so the level is capped at 1.
    p.out->head->peak.store(0.5F); // louder than full scale: capped
    EXPECT_TRUE(waitUntil([&] { return p.tone.level() == 1.0F; }, 2000));

    // Another side replaces it at once; the old meter no longer writes.
    p.tone.play(SpeakerSide::both);
    EXPECT_EQ(p.tone.playing(), SpeakerSide::both);
    // The level starts again from 0, and the first output is stopped before the second starts (2
    // starts, 1 stop).
    EXPECT_EQ(p.tone.level(), 0.0F);
    EXPECT_EQ(p.out->starts, 2);
    EXPECT_EQ(p.out->stops, 1);
    EXPECT_EQ(p.out->signal->left.size(), size_t(9 * 48000));

    p.tone.stop();
    EXPECT_FALSE(p.tone.playing());
    EXPECT_FALSE(p.tone.engineRunning());
    EXPECT_EQ(p.out->stops, 2);
}

TEST(ToneGen, StopWhenSilentPublishesNothing)
{
    Player p;
    // Stopping when nothing plays emits no `changed`, even when called twice.
    QSignalSpy spy(&p.tone, &Observable::changed);
    p.tone.stop();
    p.tone.stop();
    EXPECT_EQ(spy.count(), 0);
}

TEST(ToneGen, StopsByItselfAfterTheSignal)
{
    Player p;
    // A format with a rate of 0 makes ToneGen fall back to 48 kHz.
    p.out->format = AudioOutput::Format{2, 0}; // no rate given: 48 kHz
    p.tone.play(SpeakerSide::right);
    EXPECT_EQ(p.out->rate, 48000);
    // About 2.63 s of signal and a quarter second of silence.
    EXPECT_FALSE(waitUntil([&] { return !p.tone.playing(); }, 2500));
    EXPECT_TRUE(waitUntil([&] { return !p.tone.playing(); }, 2000));
    EXPECT_EQ(p.out->stops, 1);
}

TEST(ToneGen, FailuresLeaveItSilentWithAMessage)
{
    struct Case {
        const char* name;
        std::function<void(FakeOutputState&)> setup;
        QString message;
        int starts;
    };
    // Mono and no device fail before any start, so starts stays 0. A start error or a missing
    // stereo format fail after one start per play, and the missing format leaves no message.
    const Case cases[] = {
        {"mono",
         [](FakeOutputState& s) {
             s.format = AudioOutput::Format{1, 44100};
         },
         QStringLiteral("Loa này chỉ có 1 kênh, không tách trái/phải được"), 0},
        {"no device", [](FakeOutputState& s) { s.format.reset(); },
         QStringLiteral("Không phát được âm thanh: không có thiết bị phát âm thanh"), 0},
        {"start error",
         [](FakeOutputState& s) {
             s.result = {AudioOutput::Start::Kind::failed,
                         ShownText([] { return L("không mở được thiết bị âm thanh"); })};
         },
         QStringLiteral("Không phát được âm thanh: không mở được thiết bị âm thanh"), 1},
        {"no stereo format",
         [](FakeOutputState& s) {
             s.result = {AudioOutput::Start::Kind::noFormat, {}};
         },
         QString(), 1},
    };
    for (const Case& c : cases) {
        Player p;
        c.setup(*p.out);
        for (SpeakerSide side : {SpeakerSide::left, SpeakerSide::right, SpeakerSide::both}) {
            p.tone.play(side);
            EXPECT_FALSE(p.tone.playing()) << c.name;
            EXPECT_FALSE(p.tone.engineRunning()) << c.name;
            EXPECT_EQ(p.tone.message(), c.message) << c.name;
        }
        // Each case plays three sides, so the start count is three times the per-play count.
        EXPECT_EQ(p.out->starts, 3 * c.starts) << c.name;
    }

    // The message stays until a start succeeds; an output failing while playing stops it.
    Player p;
    p.out->format = AudioOutput::Format{1, 48000};
    p.tone.play(SpeakerSide::left);
    p.out->format = AudioOutput::Format{2, 48000};
    // A successful start clears the message left by the mono failure.
    p.tone.play(SpeakerSide::left);
    EXPECT_EQ(p.tone.message(), QString());
    // A failure reported by the output while playing stops playback and sets the prefixed message.
    p.out->fail(ShownText([] { return L("thiết bị âm thanh gặp lỗi"); }));
    EXPECT_FALSE(p.tone.playing());
    EXPECT_EQ(p.tone.message(), QStringLiteral("Không phát được âm thanh: thiết bị âm thanh gặp lỗi"));
}

// A failure shown before a switch of the interface language reads in the new one.
TEST(ToneGen, FailureFollowsTheLanguage)
{
    const struct {
        const char* name;
        std::function<void(Player&)> fail;
        const char* en;
    } cases[] = {
        {"no device",
         [](Player& p) {
             p.out->format.reset();
             p.tone.play(SpeakerSide::left);
         },
         "Could not play sound: there is no sound output device"},
        {"start error",
         [](Player& p) {
             p.out->result = {AudioOutput::Start::Kind::failed,
                              ShownText([] { return L("không mở được thiết bị âm thanh"); })};
             p.tone.play(SpeakerSide::left);
         },
         "Could not play sound: the sound device could not be opened"},
        {"while playing",
         [](Player& p) {
             p.tone.play(SpeakerSide::left);
             p.out->fail(ShownText([] { return L("thiết bị âm thanh gặp lỗi"); }));
         },
         "Could not play sound: the sound device failed"},
    };
    for (const auto& c : cases) {
        // The failure happens with the non-English setting, and the message is read under English,
        // so the text must be produced when it is read.
        const EnScope vi(false);
        Player p;
        c.fail(p);
        ASSERT_FALSE(p.tone.playing()) << c.name;
        const EnScope en(true);
        EXPECT_EQ(p.tone.message(), QString::fromUtf8(c.en)) << c.name;
    }
}
