/*
 * Renders a StereoSignal into an audio output's buffer on demand. Each readData reads the shared
 * PlayHead position, writes interleaved frames from there, with zeros for indices outside the
 * signal, then advances the position and publishes the block's peak. Position and peak are relaxed
 * atomics shared with the main thread.
 */
#include "usedmac/play_head.h"

#include <algorithm>
#include <cmath>
#include <cstring>

PlayHeadDevice::PlayHeadDevice(std::shared_ptr<const StereoSignal> signal, std::shared_ptr<PlayHead> head,
                               Sample sample, QObject* parent)
    : QIODevice(parent), signal_(std::move(signal)), head_(std::move(head)), sample_(sample)
{
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

// Silence follows the signal for as long as the output reads.
qint64 PlayHeadDevice::bytesAvailable() const
{
    // The extra 64 KiB keeps the output from ever seeing an end of data.
    return (1 << 16) + QIODevice::bytesAvailable();
}

qint64 PlayHeadDevice::readData(char* data, qint64 maxSize)
{
    // Two channels, each of 4 bytes (float) or 2 bytes (int16).
    const qint64 bytesPerFrame = sample_ == Sample::float32 ? 8 : 4;
    // A partial frame at the end of maxSize is left unwritten; only whole frames are returned.
    const qint64 frames = maxSize / bytesPerFrame;
    if (frames <= 0)
        return 0;
    // The shorter channel bounds the signal, so channels of unequal length are never read past
    // their end.
    const auto n = static_cast<std::int64_t>(std::min(signal_->left.size(), signal_->right.size()));
    const std::int64_t start = head_->pos.load(std::memory_order_relaxed);
    float peak = 0;
    for (qint64 i = 0; i < frames; ++i) {
        const std::int64_t k = start + i;
        float l = 0;
        float r = 0;
        if (k >= 0 && k < n) {
            l = signal_->left[static_cast<size_t>(k)];
            r = signal_->right[static_cast<size_t>(k)];
        }
        peak = std::max({peak, std::abs(l), std::abs(r)});
        if (sample_ == Sample::float32) {
            std::memcpy(data + i * 8, &l, 4);
            std::memcpy(data + i * 8 + 4, &r, 4);
        } else {
            const auto toInt = [](float v) {
                // Clamping comes before scaling: 1.0 gives 32767, -1.0 gives -32767 and 1.5 gives
                // 32767.
                return static_cast<qint16>(std::lround(std::clamp(v, -1.0F, 1.0F) * 32767.0F));
            };
            const qint16 li = toInt(l);
            const qint16 ri = toInt(r);
            std::memcpy(data + i * 4, &li, 2);
            std::memcpy(data + i * 4 + 2, &ri, 2);
        }
    }
    // The position keeps advancing past the signal's end, so it still counts frames of silence.
    head_->pos.store(start + frames, std::memory_order_relaxed);
    head_->peak.store(peak, std::memory_order_relaxed);
    return frames * bytesPerFrame;
}
