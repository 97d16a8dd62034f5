/*
 * Plays one speaker-test signal at a time through an AudioOutput made on the first play and kept
 * afterwards. play stops any playback, reuses or renders the signal, and starts the output with a
 * fresh PlayHead. A meter timer then turns the head's peak into the published level, and a
 * one-shot timer stops playback after the signal. A token, bumped by every play and stop, makes an
 * earlier playback's timers do nothing. Failures go through fail into the published message.
 */
#include "usedmac/tone_gen.h"

#include "foundation/lang.h"

#include <QTimer>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>

namespace {

constexpr float kMasterGain = 0.28F; // a full-scale signal shows a level of 1

// The side's signal at the rate. The signals rendered last are kept, one a side, for the next play
// (the music takes a while to render, and a user plays the sides again). Main thread.
std::shared_ptr<const StereoSignal> signalFor(SpeakerSide side, int sr)
{
    // Statics shared by every ToneGen. A new rate drops all three kept signals, because their
    // lengths were counted in samples at the old rate.
    static int rate = 0;
    static std::array<std::shared_ptr<const StereoSignal>, 3> kept;
    if (rate != sr) {
        kept = {};
        rate = sr;
    }
    std::shared_ptr<const StereoSignal>& signal = kept[static_cast<size_t>(side)];
    if (!signal)
        signal = std::make_shared<const StereoSignal>(StereoTone::render(side, sr));
    return signal;
}

} // namespace

ToneGen::ToneGen(std::function<std::shared_ptr<AudioOutput>()> makeOutput, QObject* parent)
    : Observable(parent), makeOutput_(std::move(makeOutput))
{
}

ToneGen::~ToneGen()
{
    // The error callback is cleared first, so an error raised while stopping cannot call fail on a
    // generator being destroyed.
    if (output_) {
        output_->onError = nullptr;
        output_->stop();
    }
}

void ToneGen::play(SpeakerSide side)
{
    stop();
    if (!output_ && makeOutput_) {
        output_ = makeOutput_();
        if (output_) {
            output_->onError = [this](const ShownText& why) { fail(why); };
        }
    }
    const std::optional<AudioOutput::Format> format = output_ ? output_->preferredFormat() : std::nullopt;
    if (!format) {
        fail(ShownText([] { return L("không có thiết bị phát âm thanh"); }));
        return;
    }
    if (format->channels == 1) {
        say(ShownText([] { return L("Loa này chỉ có 1 kênh, không tách trái/phải được"); }));
        return;
    }
    const int sr = format->sampleRate > 0 ? format->sampleRate : 48000;
    std::shared_ptr<const StereoSignal> signal = signalFor(side, sr);
    const auto frames = static_cast<double>(std::min(signal->left.size(), signal->right.size()));
    auto head = std::make_shared<PlayHead>();
    const AudioOutput::Start started = output_->start(signal, head, sr);
    // noFormat ends the play without a message, unlike failed.
    if (started.kind == AudioOutput::Start::Kind::noFormat)
        return;
    if (started.kind == AudioOutput::Start::Kind::failed) {
        fail(started.error);
        return;
    }

    engine_ = true;
    head_ = std::move(head);
    message_.clear();
    playing_ = side;
    // play's own stop already bumped the token; this second bump gives the new playback a token of
    // its own for its timers to compare.
    const quint64 token = ++token_;
    meter_ = new QTimer(this);
    meter_->setInterval(std::chrono::milliseconds(1000 / 15));
    connect(meter_, &QTimer::timeout, this, [this, token] {
        if (token != token_ || !head_)
            return;
        // The peak is divided by the signals' gain, so a peak of 0.14 shows as 0.5; anything
        // louder is clamped to 1.
        const float level = std::min(head_->peak.load(std::memory_order_relaxed) / kMasterGain, 1.0F);
        if (level != level_) {
            level_ = level;
            Q_EMIT changed();
        }
    });
    meter_->start();
    // Stops a quarter second after the signal ends: 126240 frames at 48000 give 2.63 s + 0.25 s,
    // so 2880 ms.
    const auto after = std::chrono::milliseconds(std::lround((frames / sr + 0.25) * 1000));
    QTimer::singleShot(after, this, [this, token] {
        if (token == token_)
            stop();
    });
    Q_EMIT changed();
}

void ToneGen::stop()
{
    ++token_;
    if (meter_) {
        meter_->stop();
        meter_->deleteLater();
        meter_ = nullptr;
    }
    if (engine_) {
        engine_ = false;
        if (output_)
            output_->stop();
    }
    head_.reset();
    bool changedAny = false;
    if (playing_) {
        playing_.reset();
        changedAny = true;
    }
    if (level_ != 0) {
        level_ = 0;
        changedAny = true;
    }
    if (changedAny)
        Q_EMIT changed();
}

// A start that failed, or an output that failed while playing: silent, with the reason.
void ToneGen::fail(const ShownText& why)
{
    stop();
    say(ShownText([why] { return L("Không phát được âm thanh: %@", why.text()); }));
}

void ToneGen::say(ShownText message)
{
    if (message_.replace(std::move(message)))
        Q_EMIT changed();
}
