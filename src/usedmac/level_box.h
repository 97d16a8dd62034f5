#pragma once

#include <QAudioFormat>
#include <QIODevice>

#include <atomic>
#include <memory>

// The microphone's level, written on the audio thread and read by the meter on the main thread.
struct LevelBox {
    std::atomic<float> v{0};
};

namespace MicLevel {

// The level of one buffer from its first channel: the RMS in dBFS mapped from -60..0 to 0..1
// (clamped; not a number gives 0). samples holds frames × stride values; channel 0 is every
// stride-th one.
float of(const float* samples, qint64 frames, int stride = 1);

} // namespace MicLevel

// What an audio input writes into: each block of up to 1024 frames sets the box to the level of its
// first channel. Reads nothing; never allocates after the first write.
class LevelMeterDevice final : public QIODevice {
    Q_OBJECT
public:
    LevelMeterDevice(std::shared_ptr<LevelBox> box, const QAudioFormat& format, QObject* parent = nullptr);

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

private:
    std::shared_ptr<LevelBox> box_;
    QAudioFormat format_;
    std::vector<float> block_;
};
