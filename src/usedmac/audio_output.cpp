/*
 * Plays a stereo signal on the system's default output. start() first stops any earlier run, then
 * builds a two-channel sink that pulls samples from a PlayHeadDevice, preferring 32-bit float and
 * falling back to 16-bit integers. stop() tears the sink and the source down. Failures during
 * start come back in the returned Start, while a failure after a good start reaches onError
 * through the sink's state change.
 */
#include "usedmac/audio_output.h"

#include "foundation/lang.h"
#include "usedmac/audio_error_text.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>
#include <QPointer>

namespace {

class SystemAudioOutput final : public AudioOutput {
public:
    // Stopping here disconnects the sink's handler, which captures this, before the object goes
    // away.
    ~SystemAudioOutput() override { stop(); }

    std::optional<Format> preferredFormat() override
    {
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull())
            return std::nullopt;
        const QAudioFormat f = device.preferredFormat();
        return Format{f.channelCount(), f.sampleRate()};
    }

    Start start(std::shared_ptr<const StereoSignal> signal, std::shared_ptr<PlayHead> head,
                int sampleRate) override
    {
        stop();
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull())
            return {Start::Kind::failed, ShownText([] { return L("không có thiết bị phát âm thanh"); })};
        QAudioFormat format;
        format.setSampleRate(sampleRate);
        format.setChannelCount(2);
        format.setSampleFormat(QAudioFormat::Float);
        PlayHeadDevice::Sample sample = PlayHeadDevice::Sample::float32;
        // Example: a device that rejects float but accepts Int16 gets an int16 PlayHeadDevice, and
        // one that accepts neither yields noFormat with no error text.
        if (!device.isFormatSupported(format)) {
            format.setSampleFormat(QAudioFormat::Int16);
            sample = PlayHeadDevice::Sample::int16;
            if (!device.isFormatSupported(format))
                return {Start::Kind::noFormat, {}};
        }
        source_ = new PlayHeadDevice(std::move(signal), std::move(head), sample);
        sink_ = new QAudioSink(device, format);
        // The sink is the context object, so the handler goes with the sink. The handler reports
        // only a stop that carries an error, and it checks sink_ because stop() clears it.
        QObject::connect(sink_, &QAudioSink::stateChanged, sink_, [this](QAudio::State state) {
            if (state != QAudio::StoppedState || !sink_ || sink_->error() == QAudio::NoError)
                return;
            if (onError)
                onError(errorText(sink_->error()));
        });
        sink_->start(source_);
        // An error right after start counts as a failed start. The reason is taken before stop()
        // drops the sink and the source.
        if (sink_->error() != QAudio::NoError) {
            const ShownText why = errorText(sink_->error());
            stop();
            return {Start::Kind::failed, why};
        }
        return {};
    }

    void stop() override
    {
        if (sink_) {
            // sink_ is cleared and the sink disconnected before it is stopped, so the
            // stopped-state change this causes never reaches onError.
            QAudioSink* sink = sink_;
            sink_ = nullptr;
            sink->disconnect();
            sink->stop();
            // Deletion is deferred to the event loop rather than done inside stop().
            sink->deleteLater();
        }
        if (source_) {
            source_->deleteLater();
            source_ = nullptr;
        }
    }

private:
    static ShownText errorText(QAudio::Error error)
    {
        // The text is made when it is shown, from the error captured now.
        return ShownText([error] { return audioErrorText(error); });
    }

    // QPointer, so each reads as null once Qt has deleted its object.
    QPointer<QAudioSink> sink_;
    QPointer<PlayHeadDevice> source_;
};

} // namespace

std::shared_ptr<AudioOutput> systemAudioOutput()
{
    return std::make_shared<SystemAudioOutput>();
}
