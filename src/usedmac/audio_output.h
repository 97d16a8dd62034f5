#pragma once

#include "foundation/shown_text.h"
#include "usedmac/play_head.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

// The default sound output as the speaker test sees it. Main thread only.
class AudioOutput {
public:
    struct Format {
        int channels = 0;
        int sampleRate = 0;
    };
    struct Start {
        enum class Kind { started, noFormat, failed };
        Kind kind = Kind::started;
        ShownText error; // failed: why, for the user
    };

    virtual ~AudioOutput() = default;
    // The output's preferred format; none without an output device.
    virtual std::optional<Format> preferredFormat() = 0;
    // Plays the stereo signal at sampleRate, pulled through a PlayHeadDevice that moves head.
    virtual Start start(std::shared_ptr<const StereoSignal> signal, std::shared_ptr<PlayHead> head,
                        int sampleRate) = 0;
    virtual void stop() = 0;

    // Called when the running output fails later, with the reason.
    std::function<void(const ShownText&)> onError;
};

// The system's default output through the multimedia layer.
std::shared_ptr<AudioOutput> systemAudioOutput();
