/*
 * Turns raw audio written by an input into a 0..1 loudness figure. LevelMeterDevice takes bytes
 * from the audio source, decodes channel 0 of each frame to a float with firstSample and hands
 * blocks of up to kBlockFrames floats to MicLevel::of. Each result is stored into the shared
 * LevelBox with relaxed ordering, so the box holds the level of the last block written.
 */
#include "usedmac/level_box.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace MicLevel {

float of(const float* samples, qint64 frames, int stride)
{
    float sum = 0;
    for (qint64 i = 0; i < frames; ++i) {
        const float s = samples[i * stride];
        sum += s * s;
    }
    // Dividing by at least 1 means zero frames give an RMS of 0 rather than a division by zero.
    const float rms = std::sqrt(sum / static_cast<float>(std::max<qint64>(frames, 1)));
    // The floor keeps log10 away from zero. Worked: an RMS of 0.1 is -20 dBFS, so (-20 + 60) / 60
    // ≈ 0.667; an RMS of 1 gives 1; the floor gives -120 dBFS, so -1, which the clamp turns into
    // 0.
    const float level = (20.0F * std::log10(std::max(rms, 0.000001F)) + 60.0F) / 60.0F;
    if (std::isnan(level))
        return 0;
    return std::clamp(level, 0.0F, 1.0F);
}

} // namespace MicLevel

namespace {

constexpr qint64 kBlockFrames = 1024;

// Channel 0 of a frame as a float in -1..1.
float firstSample(const char* frame, QAudioFormat::SampleFormat format)
{
    switch (format) {
    case QAudioFormat::UInt8:
        // Unsigned 8-bit samples are centred on 128: 0 maps to -1, 128 to 0 and 255 to just under
        // 1.
        return (static_cast<float>(static_cast<unsigned char>(frame[0])) - 128.0F) / 128.0F;
    case QAudioFormat::Int16: {
        qint16 v = 0;
        // memcpy reads the sample from any byte alignment within the frame.
        std::memcpy(&v, frame, 2);
        return static_cast<float>(v) / 32768.0F;
    }
    case QAudioFormat::Int32: {
        qint32 v = 0;
        std::memcpy(&v, frame, 4);
        return static_cast<float>(v) / 2147483648.0F;
    }
    case QAudioFormat::Float: {
        float v = 0;
        std::memcpy(&v, frame, 4);
        return v;
    }
    case QAudioFormat::Unknown:
    case QAudioFormat::NSampleFormats:
        break;
    }
    return 0;
}

} // namespace

LevelMeterDevice::LevelMeterDevice(std::shared_ptr<LevelBox> box, const QAudioFormat& format, QObject* parent)
    : QIODevice(parent), box_(std::move(box)), format_(format)
{
    // Reserving a full block here means the resize in writeData never grows past capacity, so
    // writes do not allocate.
    block_.reserve(kBlockFrames);
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 LevelMeterDevice::writeData(const char* data, qint64 size)
{
    const int bytesPerFrame = format_.bytesPerFrame();
    // With no frame size or channel count the bytes are dropped but reported as consumed, so the
    // writer keeps going.
    if (bytesPerFrame <= 0 || format_.channelCount() <= 0)
        return size;
    // Bytes of a trailing partial frame are not measured but are still counted in the returned
    // size.
    const qint64 frames = size / bytesPerFrame;
    for (qint64 at = 0; at < frames; at += kBlockFrames) {
        const qint64 n = std::min(kBlockFrames, frames - at);
        block_.resize(static_cast<size_t>(n));
        for (qint64 i = 0; i < n; ++i)
            block_[static_cast<size_t>(i)] =
                firstSample(data + (at + i) * bytesPerFrame, format_.sampleFormat());
        box_->v.store(MicLevel::of(block_.data(), n), std::memory_order_relaxed);
    }
    return size;
}
