#pragma once

#include "foundation/observable.h"
#include "foundation/shown_text.h"
#include "usedmac/audio_output.h"
#include "usedmac/stereo_tone.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QTimer;

// The speaker test's player: one signal at a time on the default output, a meter 15 times a
// second while it plays, and a stop of its own a quarter second after the signal ends. Main thread.
class ToneGen final : public Observable {
    Q_OBJECT
public:
    // The output is made on the first play.
    explicit ToneGen(std::function<std::shared_ptr<AudioOutput>()> makeOutput, QObject* parent = nullptr);
    ~ToneGen() override;

    // --- Published
    std::optional<SpeakerSide> playing() const { return playing_; }
    float level() const { return level_; }
    QString message() const { return message_.text(); }
    // An output is playing (it keeps playing silence after the signal until the stop).
    bool engineRunning() const { return engine_; }

    // Stops any playback, then plays the side's signal; failures go to message.
    void play(SpeakerSide side);
    // Silent afterwards; publishes only what changed.
    void stop();

    // The playback's position and peak while playing.
    const std::shared_ptr<PlayHead>& head() const { return head_; }

private:
    void fail(const ShownText& why);
    // Publishes the message when its text differs from the one shown.
    void say(ShownText message);

    std::function<std::shared_ptr<AudioOutput>()> makeOutput_;
    std::shared_ptr<AudioOutput> output_;
    std::shared_ptr<PlayHead> head_;
    QTimer* meter_ = nullptr;
    quint64 token_ = 0;
    bool engine_ = false;

    std::optional<SpeakerSide> playing_;
    float level_ = 0;
    ShownText message_;
};
