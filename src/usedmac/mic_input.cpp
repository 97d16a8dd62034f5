/*
 * Picks a microphone and runs it into a level box. microphone() prefers the default input and
 * skips any device whose id ends in ".monitor". SystemMicInput keeps that device and its preferred
 * format. Each start builds a fresh LevelMeterDevice and a QAudioSource that pushes audio into it.
 * stop tears down the source before the meter, and the destructor calls stop.
 */
#include "usedmac/mic_input.h"

#include "usedmac/audio_error_text.h"

#include <QAudioDevice>
#include <QAudioSource>
#include <QMediaDevices>

namespace {

QAudioDevice microphone()
{
    QAudioDevice preferred = QMediaDevices::defaultAudioInput();
    if (!preferred.isNull() && !preferred.id().endsWith(".monitor"))
        return preferred;
    // The fallback is the first non-monitor input in the order the multimedia layer lists them.
    for (const QAudioDevice& d : QMediaDevices::audioInputs()) {
        if (!d.id().endsWith(".monitor"))
            return d;
    }
    return {};
}

class SystemMicInput final : public MicInput {
public:
    explicit SystemMicInput(QAudioDevice device)
        : device_(std::move(device)), format_(device_.preferredFormat())
    {
    }
    ~SystemMicInput() override { stop(); }

    int channelCount() override { return format_.isValid() ? format_.channelCount() : 0; }

    std::optional<QString> start(std::shared_ptr<LevelBox> box) override
    {
        // A second start first drops the previous source and meter, so only one run exists at a
        // time.
        stop();
        meter_ = std::make_unique<LevelMeterDevice>(std::move(box), format_);
        source_ = std::make_unique<QAudioSource>(device_, format_);
        source_->start(meter_.get());
        // The error is read right after start. On failure everything is torn down and only the
        // reason text is returned.
        if (source_->error() != QAudio::NoError) {
            const QString why = audioErrorText(source_->error());
            stop();
            return why;
        }
        return std::nullopt;
    }

    void stop() override
    {
        // The source is stopped and destroyed before the meter because it writes into the meter.
        if (source_)
            source_->stop();
        source_.reset();
        meter_.reset();
    }

private:
    QAudioDevice device_;
    QAudioFormat format_;
    std::unique_ptr<LevelMeterDevice> meter_;
    std::unique_ptr<QAudioSource> source_;
};

} // namespace

std::unique_ptr<MicInput> systemMicInput()
{
    QAudioDevice device = microphone();
    if (device.isNull())
        return nullptr;
    return std::make_unique<SystemMicInput>(std::move(device));
}

bool systemHasMicrophone()
{
    return !microphone().isNull();
}
