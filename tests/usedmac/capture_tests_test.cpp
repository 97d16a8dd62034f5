/*
 * Tests the microphone level meter and the model's hands-on microphone and camera tests through
 * fake devices. MicLevel turns float samples into a 0..1 level from the RMS of channel 0.
 * LevelMeterDevice applies it to raw audio writes and stores the level in a LevelBox. Rig wires a
 * UsedMacModel built on a FakeMachine to FakeDevices, whose permission answers wait until the test
 * calls answer. Levels, frames and some answers reach the model asynchronously, so the tests pump
 * events with waitUntil and runEventsFor before checking. The checks cover status lines, auto-pass
 * marks, double starts, late answers, late failures and stopping on leave.
 */
#include "hands_on_fakes.h"
#include "used_mac_fakes.h"

#include "usedmac/hands_on_tests.h"
#include "usedmac/level_box.h"
#include "usedmac/tone_gen.h"

#include <gtest/gtest.h>

#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <QVideoSink>

#include <cmath>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

TEST(MicLevel, MapsTheRmsOfTheFirstChannelFromMinus60To0Dbfs)
{
    struct Case {
        float sample;
        float level;
    };
    // Worked example for a constant 0.1: RMS 0.1 is -20 dBFS, and (-20 + 60) / 60 = 0.6667. A
    // constant 0.0005 is about -66 dBFS, below the -60 floor, so it clamps to 0.
    const Case cases[] = {{0.064F, 0.6019F}, {0.063F, 0.5998F}, {0.1F, 0.6667F},
                          {0.0F, 0.0F},      {1.0F, 1.0F},      {0.0005F, 0.0F}};
    for (const Case& c : cases) {
        // A constant buffer makes the RMS equal the sample's magnitude, so each level follows
        // directly from the dB formula.
        const std::vector<float> samples(1024, c.sample);
        EXPECT_NEAR(MicLevel::of(samples.data(), 1024), c.level, 2e-4) << c.sample;
    }
    // A full-scale square wave; and only channel 0 counts.
    std::vector<float> square(1024);
    for (size_t i = 0; i < square.size(); ++i)
        square[i] = i % 2 ? 1.0F : -1.0F;
    // A ±1 square wave has RMS 1, which is 0 dBFS and so the top of the range.
    EXPECT_FLOAT_EQ(MicLevel::of(square.data(), 1024), 1.0F);
    // Two interleaved stereo frames whose left channel is silent and right is full-scale; the
    // third argument gives two channels, and the level stays 0.
    std::vector<float> stereo = {0.0F, 1.0F, 0.0F, -1.0F};
    EXPECT_EQ(MicLevel::of(stereo.data(), 2, 2), 0.0F);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A NaN sample must yield 0, not a NaN level.
    EXPECT_EQ(MicLevel::of(&nan, 1), 0.0F);
    // A null buffer with zero samples yields 0.
    EXPECT_EQ(MicLevel::of(nullptr, 0), 0.0F);
}

TEST(MicLevel, TheInputDeviceMetersChannelZeroOfEachBlock)
{
    QAudioFormat format;
    format.setSampleRate(48000);
    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::Int16);
    auto box = std::make_shared<LevelBox>();
    LevelMeterDevice device(box, format);
    // Loud right channel, a quiet left one at 0.1 of full scale.
    std::vector<qint16> frames;
    for (int i = 0; i < 1500; ++i) {
        frames.push_back(3277);
        frames.push_back(32767);
    }
    // Each qint16 is two bytes; the device must consume the whole write.
    ASSERT_EQ(device.write(reinterpret_cast<const char*>(frames.data()), qint64(frames.size() * 2)),
              qint64(frames.size() * 2));
    EXPECT_NEAR(box->v.load(), 0.6667F, 1e-3);
}

// --- The model's microphone and camera tests

namespace {

// Member order matters: the model is built from machine's readers, and tests is a reference into
// the model, so machine must come first.
struct Rig {
    FakeMachine machine;
    FakeDevices fakes;
    UsedMacModel model{machine.readers()};
    HandsOnTests& tests = model.handsOn();

    // Devices are handed over before any start, since every start goes through them.
    Rig() { tests.setDevices(fakes.devices()); }

    // Writes into the box the fake mic stored in start, so it is only used after startMic has
    // succeeded.
    void setLevel(float v) { fakes.mic->box->v.store(v); }
};

// An 8x6 BGRX frame filled with 0x80 when mapping succeeds; the tests only count that a frame
// arrived, not its content.
QVideoFrame someFrame()
{
    QVideoFrame frame(QVideoFrameFormat(QSize(8, 6), QVideoFrameFormat::Format_BGRX8888));
    if (frame.map(QVideoFrame::WriteOnly)) {
        std::memset(frame.bits(0), 0x80, size_t(frame.mappedBytes(0)));
        frame.unmap();
    }
    return frame;
}

const QString kListening = QStringLiteral("Đang nghe… hãy nói vào máy.");
const QString kMicPassed = QStringLiteral("Micro nhận giọng nói rõ — đã tự đánh dấu Đạt.");
const QString kFirstFrame =
    QStringLiteral("Đã nhận khung hình — đã tự đánh dấu Đạt. Nhìn lại: hình mờ hoặc có sọc thì bấm Lỗi.");

} // namespace

// Each failure path leaves a status line and no running mic, no active timer and no fake run.
// Denied and restricted access share one line. A start error's text is appended to the status
// line.
TEST(MicTest, EveryWayItCannotStartEndsInTheStatusLine)
{
    struct Case {
        const char* name;
        std::function<void(FakeDevices&)> setup;
        QString state;
    };
    const Case cases[] = {
        {"no microphone", [](FakeDevices& f) { f.hasMic = false; },
         QStringLiteral("Không thấy micro nào trên máy này (máy để bàn thường không có micro tích hợp).")},
        {"asking", [](FakeDevices& f) { f.access = CaptureAccess::notDetermined; },
         QStringLiteral("Đang xin quyền micro…")},
        {"denied", [](FakeDevices& f) { f.access = CaptureAccess::denied; },
         QStringLiteral("Chưa có quyền micro — bật tại Cài đặt › Quyền riêng tư & Bảo mật › Micrô.")},
        {"restricted", [](FakeDevices& f) { f.access = CaptureAccess::restricted; },
         QStringLiteral("Chưa có quyền micro — bật tại Cài đặt › Quyền riêng tư & Bảo mật › Micrô.")},
        {"no channels", [](FakeDevices& f) { f.mic->channels = 0; }, QStringLiteral("Không đọc được micro.")},
        {"start error",
         [](FakeDevices& f) { f.mic->startError = QStringLiteral("không mở được thiết bị âm thanh"); },
         QStringLiteral("Không bật được micro: không mở được thiết bị âm thanh")},
    };
    for (const Case& c : cases) {
        Rig r;
        c.setup(r.fakes);
        r.tests.startMic();
        EXPECT_EQ(r.model.micState(), c.state) << c.name;
        EXPECT_FALSE(r.model.micRunning()) << c.name;
        EXPECT_FALSE(r.model.timerActive()) << c.name;
        EXPECT_EQ(r.fakes.mic->running, 0) << c.name;
    }
}

// The mark is exclusive: 0.61 passes and exactly 0.6 does not. An existing fail stays, with its
// note.
TEST(MicTest, PassesAboveTheMarkWhileTheStepHasNoResult)
{
    struct Case {
        float level;
        std::optional<StepResult> before;
        StepResult after;
    };
    const Case cases[] = {
        {0.61F, std::nullopt, StepResult::pass},
        {0.6F, std::nullopt, StepResult::none}, // exactly the mark does not pass
        {0.9F, StepResult::fail, StepResult::fail},
    };
    for (const Case& c : cases) {
        Rig r;
        if (c.before)
            r.model.setRecord(UsedStep::mic, {*c.before, QStringLiteral("note")});
        r.tests.startMic();
        ASSERT_TRUE(r.model.micRunning());
        EXPECT_EQ(r.model.micState(), kListening);
        r.setLevel(c.level);
        // Polls the event loop for up to 2000 ms until the meter shows the level written into the
        // box.
        EXPECT_TRUE(waitUntil([&] { return r.model.micLevel() == c.level; }, 2000)) << c.level;
        runEventsFor(200); // a few more ticks
        EXPECT_EQ(r.model.rec(UsedStep::mic).result, c.after) << c.level;
        // The "passed" status line appears only when the test itself set the pass on a step with
        // no earlier record.
        EXPECT_EQ(r.model.micState(), c.after == StepResult::pass && !c.before ? kMicPassed : kListening);
        if (c.before) {
            EXPECT_EQ(r.model.rec(UsedStep::mic).note, QStringLiteral("note"));
        }
    }
}

// Stopping clears the meter, timer and fake run, but leaves the last status line.
TEST(MicTest, StoppingZeroesTheMeterAndKeepsTheStatusLine)
{
    Rig r;
    r.tests.startMic();
    r.setLevel(0.4F);
    ASSERT_TRUE(waitUntil([&] { return r.model.micLevel() == 0.4F; }, 2000));
    r.tests.stopMic();
    EXPECT_FALSE(r.model.micRunning());
    EXPECT_EQ(r.model.micLevel(), 0.0F);
    EXPECT_FALSE(r.model.timerActive());
    EXPECT_EQ(r.fakes.mic->running, 0);
    EXPECT_EQ(r.model.micState(), kListening);
}

// Both presses queue a permission answer, and answer(true) gives both; two mics are opened, but
// only one is still running, so the later start stopped the earlier run.
TEST(MicTest, AStartNeverLeavesAnEarlierRunGoing)
{
    Rig r;
    r.fakes.access = CaptureAccess::notDetermined;
    r.tests.startMic();
    r.tests.startMic(); // a double press while asking
    r.fakes.answer(true);
    ASSERT_TRUE(waitUntil([&] { return r.model.micRunning(); }, 2000));
    runEventsFor(50);
    EXPECT_EQ(r.fakes.mic->opened, 2);
    EXPECT_EQ(r.fakes.mic->running, 1);
}

// After leaving the step, a granted or refused answer opens no mic and the status line stays on
// the asking text.
TEST(MicTest, AnAnswerAfterLeavingStartsNothing)
{
    for (bool granted : {true, false}) {
        Rig r;
        r.fakes.access = CaptureAccess::notDetermined;
        r.tests.startMic();
        r.model.leave(UsedStep::mic);
        r.fakes.answer(granted);
        runEventsFor(100);
        EXPECT_FALSE(r.model.micRunning());
        EXPECT_EQ(r.fakes.mic->opened, 0);
        EXPECT_EQ(r.model.micState(), QStringLiteral("Đang xin quyền micro…"));
    }

    // An answer that arrives while still asking runs, from any thread.
    Rig r;
    r.fakes.access = CaptureAccess::notDetermined;
    r.tests.startMic();
    // The answer is given on another thread and joined; waitUntil then lets the event loop carry
    // the refusal to the model's status line.
    std::thread([&] { r.fakes.answer(false); }).join();
    EXPECT_TRUE(
        waitUntil([&] { return r.model.micState() == QStringLiteral("Bạn đã từ chối quyền micro."); }));
}

// The camera failure lines: no camera, asking, denied, and a driver that cannot attach. Each
// leaves the camera off and the fake inactive.
TEST(CameraTest, EveryWayItCannotStartEndsInTheStatusLine)
{
    struct Case {
        const char* name;
        std::function<void(FakeDevices&)> setup;
        QString state;
    };
    const Case cases[] = {
        {"no camera", [](FakeDevices& f) { f.hasCamera = false; },
         QStringLiteral("Không thấy camera nào trên máy này.")},
        {"asking", [](FakeDevices& f) { f.access = CaptureAccess::notDetermined; },
         QStringLiteral("Đang xin quyền camera…")},
        {"denied", [](FakeDevices& f) { f.access = CaptureAccess::denied; },
         QStringLiteral("Chưa có quyền camera — bật tại Cài đặt › Quyền riêng tư & Bảo mật › Camera.")},
        {"cannot open", [](FakeDevices& f) { f.camera->present = false; },
         QStringLiteral("Không mở được camera.")},
    };
    for (const Case& c : cases) {
        Rig r;
        c.setup(r.fakes);
        r.tests.startCamera();
        EXPECT_EQ(r.model.camState(), c.state) << c.name;
        EXPECT_FALSE(r.model.camOn()) << c.name;
        EXPECT_FALSE(r.fakes.camera->active) << c.name;
    }

    // A refused answer ends in its own status line with the camera still off.
    Rig refused;
    refused.fakes.access = CaptureAccess::notDetermined;
    refused.tests.startCamera();
    refused.fakes.answer(false);
    EXPECT_TRUE(waitUntil(
        [&] { return refused.model.camState() == QStringLiteral("Bạn đã từ chối quyền camera."); }));
    EXPECT_FALSE(refused.model.camOn());
}

TEST(CameraTest, TheFirstFramePassesTheStepOnceUntilReset)
{
    Rig r;
    r.tests.startCamera();
    ASSERT_TRUE(r.model.camOn());
    EXPECT_EQ(r.model.camState(), QString());
    QVideoSink* sink = r.tests.camera().sink();
    // Frames are set on the sink from another thread, so the model sees them only after events are
    // processed.
    std::thread([sink] {
        for (int i = 0; i < 3; ++i)
            sink->setVideoFrame(someFrame());
    }).join();
    ASSERT_TRUE(waitUntil([&] { return r.model.camFrames(); }));
    EXPECT_EQ(r.model.rec(UsedStep::camera).result, StepResult::pass);
    EXPECT_EQ(r.model.camState(), kFirstFrame);

    // Off and on again: a quiet status line and no second mark.
    r.model.setRecord(UsedStep::camera, {StepResult::fail, {}});
    r.tests.stopCamera();
    // The test clears the model's camera flag itself after stopCamera.
    r.model.setCamOn(false);
    r.tests.startCamera();
    sink->setVideoFrame(someFrame());
    runEventsFor(100);
    EXPECT_EQ(r.model.camState(), QString());
    EXPECT_EQ(r.model.rec(UsedStep::camera).result, StepResult::fail);

    // After a reset the next first frame marks the step again.
    r.model.reset();
    r.tests.startCamera();
    sink->setVideoFrame(someFrame());
    EXPECT_TRUE(waitUntil([&] { return r.model.camFrames(); }));
    EXPECT_EQ(r.model.rec(UsedStep::camera).result, StepResult::pass);
    EXPECT_EQ(r.model.camState(), kFirstFrame);
}

// A stop followed by a start leaves the camera on and active. Starting while already running
// returns true without attaching again.
TEST(CameraTest, AStopThenAStartLeavesItRunning)
{
    Rig r;
    r.tests.startCamera();
    r.tests.stopCamera();
    r.model.setCamOn(false);
    r.tests.startCamera();
    runEventsFor(50);
    EXPECT_TRUE(r.model.camOn());
    EXPECT_TRUE(r.fakes.camera->active);
    EXPECT_TRUE(r.tests.camera().running());
    // Started while still running: nothing is reconfigured.
    const int attaches = r.fakes.camera->attaches;
    EXPECT_TRUE(r.tests.camera().start());
    EXPECT_EQ(r.fakes.camera->attaches, attaches);
}

TEST(CameraTest, ALateFailureTurnsItOffWithTheOpenError)
{
    Rig r;
    r.tests.startCamera();
    ASSERT_TRUE(r.model.camOn());
    // fail marks the fake inactive and calls the driver's onError, which the model turns into the
    // open-error line.
    r.fakes.camera->fail();
    EXPECT_FALSE(r.model.camOn());
    EXPECT_EQ(r.model.camState(), QStringLiteral("Không mở được camera."));
}

// Leaving the step stops a running camera, and a permission answer that comes after leaving starts
// nothing.
TEST(CameraTest, LeavingStopsItAndDropsALateAnswer)
{
    Rig r;
    r.tests.startCamera();
    r.model.leave(UsedStep::camera);
    EXPECT_FALSE(r.model.camOn());
    EXPECT_FALSE(r.fakes.camera->active);

    Rig asking;
    asking.fakes.access = CaptureAccess::notDetermined;
    asking.tests.startCamera();
    asking.model.leave(UsedStep::camera);
    asking.fakes.answer(true);
    runEventsFor(100);
    EXPECT_FALSE(asking.model.camOn());
    EXPECT_FALSE(asking.fakes.camera->active);
}

TEST(HandsOnTests, LeavingStopsTheToneTheMicrophoneAndTheCamera)
{
    Rig r;
    r.tests.tone().play(SpeakerSide::left);
    r.tests.startMic();
    r.tests.startCamera();
    ASSERT_TRUE(r.tests.tone().playing() && r.model.micRunning() && r.model.camOn());
    // Moving to another step stops the tone, the microphone and the camera together.
    r.model.go(UsedStep::wireless);
    EXPECT_FALSE(r.tests.tone().playing());
    EXPECT_FALSE(r.model.micRunning());
    EXPECT_EQ(r.fakes.mic->running, 0);
    EXPECT_FALSE(r.model.camOn());
    EXPECT_FALSE(r.fakes.camera->active);
}
