#pragma once

#include "usedmac/audio_output.h"
#include "usedmac/camera_box.h"
#include "usedmac/hands_on_tests.h"
#include "usedmac/mic_input.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

// A microphone run whose level the test writes into the box it was given.
struct FakeMicState {
    int channels = 1;
    std::optional<QString> startError;
    int running = 0; // runs started and not stopped
    int opened = 0;
    std::shared_ptr<LevelBox> box;
};

class FakeMic final : public MicInput {
public:
    explicit FakeMic(std::shared_ptr<FakeMicState> s) : s_(std::move(s)) { ++s_->opened; }
    ~FakeMic() override { stop(); }
    int channelCount() override { return s_->channels; }
    std::optional<QString> start(std::shared_ptr<LevelBox> box) override
    {
        if (s_->startError)
            return s_->startError;
        s_->box = std::move(box);
        ++s_->running;
        on_ = true;
        return std::nullopt;
    }
    void stop() override
    {
        if (on_)
            --s_->running;
        on_ = false;
    }

private:
    std::shared_ptr<FakeMicState> s_;
    bool on_ = false;
};

// A camera that is there or not and runs when told; the test fails it or sets frames into the
// box's sink.
struct FakeCameraState {
    bool present = true;
    bool active = false;
    int attaches = 0;
    std::function<void()> fail; // set by the driver: reports a late error
};

class FakeCameraDriver final : public CameraDriver {
public:
    explicit FakeCameraDriver(std::shared_ptr<FakeCameraState> s) : s_(std::move(s))
    {
        s_->fail = [this] {
            s_->active = false;
            if (onError)
                onError();
        };
    }
    ~FakeCameraDriver() override { s_->fail = nullptr; }
    bool attach(QMediaCaptureSession&) override
    {
        ++s_->attaches;
        return s_->present;
    }
    bool isActive() const override { return s_->active; }
    void setActive(bool active) override { s_->active = active; }

private:
    std::shared_ptr<FakeCameraState> s_;
};

// An output with a format the test chooses; it keeps what it was asked to play.
struct FakeOutputState {
    std::optional<AudioOutput::Format> format = AudioOutput::Format{2, 48000};
    AudioOutput::Start result;
    int starts = 0;
    int stops = 0;
    int rate = 0;
    std::shared_ptr<const StereoSignal> signal;
    std::shared_ptr<PlayHead> head;
    std::function<void(const ShownText&)> fail;
};

class FakeOutput final : public AudioOutput {
public:
    explicit FakeOutput(std::shared_ptr<FakeOutputState> s) : s_(std::move(s))
    {
        s_->fail = [this](const ShownText& why) {
            if (onError)
                onError(why);
        };
    }
    std::optional<Format> preferredFormat() override { return s_->format; }
    Start start(std::shared_ptr<const StereoSignal> signal, std::shared_ptr<PlayHead> head, int rate) override
    {
        ++s_->starts;
        s_->rate = rate;
        s_->signal = std::move(signal);
        s_->head = std::move(head);
        return s_->result;
    }
    void stop() override { ++s_->stops; }

private:
    std::shared_ptr<FakeOutputState> s_;
};

// Devices made of the fakes above. Permission answers wait until the test gives them.
struct FakeDevices {
    std::shared_ptr<FakeMicState> mic = std::make_shared<FakeMicState>();
    std::shared_ptr<FakeCameraState> camera = std::make_shared<FakeCameraState>();
    std::shared_ptr<FakeOutputState> output = std::make_shared<FakeOutputState>();
    bool hasMic = true;
    bool hasCamera = true;
    CaptureAccess access = CaptureAccess::authorized;
    QList<std::function<void(bool)>> pendingAnswers;

    HandsOnDevices devices()
    {
        HandsOnDevices d;
        d.access = [this](CaptureMedia) { return access; };
        d.requestAccess = [this](CaptureMedia, std::function<void(bool)> answer) {
            pendingAnswers.append(std::move(answer));
        };
        d.hasMicrophone = [this] { return hasMic; };
        d.hasCamera = [this] { return hasCamera; };
        d.openMic = [this] { return std::make_unique<FakeMic>(mic); };
        d.openCamera = [this] { return std::make_unique<FakeCameraDriver>(camera); };
        d.openOutput = [this] { return std::make_shared<FakeOutput>(output); };
        return d;
    }
    // Gives every pending permission answer.
    void answer(bool granted)
    {
        const auto answers = std::exchange(pendingAnswers, {});
        for (const auto& a : answers)
            a(granted);
    }
};
