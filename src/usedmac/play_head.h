#pragma once

#include "usedmac/stereo_tone.h"

#include <QIODevice>

#include <atomic>
#include <cstdint>
#include <memory>

// Where the speaker test's playback is, shared between the audio thread that renders and the meter
// on the main thread: the index of the next frame and the largest absolute sample of the last
// render. Both are relaxed atomics, so the audio thread never blocks.
struct PlayHead {
    std::atomic<std::int64_t> pos{0};
    std::atomic<float> peak{0};
};

// The stream an audio output pulls: the signal's frames interleaved left, right, as 32-bit floats
// or 16-bit integers, then silence for as long as it is read. Each read advances the play head and
// sets its peak. The signal is never changed after rendering; reads neither allocate nor lock.
class PlayHeadDevice final : public QIODevice {
    Q_OBJECT
public:
    enum class Sample { float32, int16 };

    PlayHeadDevice(std::shared_ptr<const StereoSignal> signal, std::shared_ptr<PlayHead> head, Sample sample,
                   QObject* parent = nullptr);

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    std::shared_ptr<const StereoSignal> signal_;
    std::shared_ptr<PlayHead> head_;
    Sample sample_;
};
