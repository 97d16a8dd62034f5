/*
 * Renders the speaker test's signals sample by sample into two float channels of equal length,
 * entirely in memory. render picks a one-sided arpeggio for left or right and the panned music for
 * both. Every sample is scaled by kGain, which the player's meter divides back out. Lengths are
 * counted in samples from sr, so a higher rate gives more samples for the same duration.
 */
#include "usedmac/stereo_tone.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace StereoTone {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr float kGain = 0.28F; // every signal's master gain

double frac(double x)
{
    return x - std::floor(x);
}

// Three notes, a pause, the three notes again, each note followed by a gap.
StereoSignal arpeggio(bool left, double sr)
{
    // At sr 48000 a note is 15360 samples, a gap 2880, the pause 16800 and the fade 1440, so total
    // is 6 × 18240 + 16800 = 126240 samples, about 2.63 s.
    const auto noteLen = static_cast<std::int64_t>(0.32 * sr);
    const auto gapLen = static_cast<std::int64_t>(0.06 * sr);
    const auto pauseLen = static_cast<std::int64_t>(0.35 * sr);
    const double fadeLen = 0.03 * sr;
    const std::int64_t total = std::max<std::int64_t>(0, 6 * (noteLen + gapLen) + pauseLen);

    const std::array<double, 3> notes =
        left ? std::array<double, 3>{440.0, 554.37, 659.25} : std::array<double, 3>{880.0, 1108.73, 1318.51};
    std::vector<float> played(static_cast<size_t>(total), 0.0F);
    size_t at = 0;
    // Only notes write into played; gaps and the pause just advance at over the zeros it was built
    // with, and after the last gap at equals total.
    for (int round = 0; round < 2; ++round) {
        for (double f : notes) {
            for (std::int64_t j = 0; j < noteLen; ++j) {
                const double t = static_cast<double>(j) / sr;
                const double attack = std::min(t / 0.012, 1.0);
                const double release = std::min(static_cast<double>(noteLen - j) / fadeLen, 1.0);
                double sample = 0;
                // Left notes add a second harmonic and fade linearly to 0.65 of full level by the
                // note's end; right notes, an octave higher, add a partial at 2.76 × f and decay
                // exponentially.
                if (left) {
                    const double wave = std::sin(kTwoPi * f * t) + 0.3 * std::sin(kTwoPi * 2 * f * t);
                    const double decay = 1 - 0.35 * t / 0.32;
                    sample = attack * decay * wave * release * 0.8;
                } else {
                    const double wave = std::sin(kTwoPi * f * t) + 0.25 * std::sin(kTwoPi * 2.76 * f * t);
                    const double decay = std::exp(-5 * t);
                    sample = release * attack * decay * wave * 0.8;
                }
                played[at++] = static_cast<float>(sample) * kGain;
            }
            at += static_cast<size_t>(gapLen);
        }
        if (round == 0)
            at += static_cast<size_t>(pauseLen);
    }

    StereoSignal s;
    std::vector<float> silent(played.size(), 0.0F);
    if (left) {
        s.left = std::move(played);
        s.right = std::move(silent);
    } else {
        s.left = std::move(silent);
        s.right = std::move(played);
    }
    return s;
}

} // namespace

StereoSignal render(SpeakerSide side, double sr)
{
    switch (side) {
    case SpeakerSide::left:
        return arpeggio(true, sr);
    case SpeakerSide::right:
        return arpeggio(false, sr);
    case SpeakerSide::both:
        break;
    }
    return music(sr);
}

StereoSignal music(double sr)
{
    const auto n = static_cast<std::int64_t>(9 * sr);
    StereoSignal s;
    // n is at most zero when sr is below 1/9, and both channels then stay empty.
    if (n <= 0)
        return s;
    // Filled in order, so never zeroed first.
    s.left.reserve(static_cast<size_t>(n));
    s.right.reserve(static_cast<size_t>(n));

    constexpr std::array<double, 4> bassNotes = {55.0, 55.0, 73.42, 82.41};
    constexpr std::array<double, 8> melodyNotes = {329.63, 392.0, 440.0,  523.25,
                                                   440.0,  392.0, 329.63, 293.66};
    // A 32-bit linear congruential generator that wraps through unsigned overflow, so every render
    // gives the same noise, mapped to [-1, 1].
    std::uint32_t state = 305419896U; // 0x12345678
    double previousNoise = 0;
    for (std::int64_t i = 0; i < n; ++i) {
        state = state * 1664525U + 1013904223U;
        const double noise = static_cast<double>(state) / 4294967295.0 * 2 - 1;
        const double t = static_cast<double>(i) / sr;

        // Each half second restarts the kick, whose pitch factor falls from 120 toward 50 as e25
        // decays, and the melody's e3 envelope.
        const double g = std::fmod(t, 0.5);
        // e^(-3g), e^(-9g) and e^(-25g) from one exponential.
        const double e1 = std::exp(-g);
        const double e3 = e1 * e1 * e1;
        const double e9 = e3 * e3 * e3;
        const double e25 = e9 * e9 * e3 * e3 * e1;
        const double kick = 0.9 * e9 * std::sin((50 + 70 * e25) * kTwoPi * g);
        // floor(2t) counts half seconds and halving it gives whole seconds, so the bass changes
        // note each second over a 4 s cycle: t = 2.7 gives 5 / 2 = 2, so 73.42.
        const auto bassIndex = static_cast<size_t>((static_cast<std::int64_t>(std::floor(2 * t)) / 2) % 4);
        const double bass =
            0.45 * std::exp(-4 * std::fmod(t, 0.25)) * std::sin(kTwoPi * bassNotes[bassIndex] * t);
        const double hat = 0.22 * std::exp(-40 * std::fmod(t + 0.25, 0.5)) * (noise - previousNoise);
        const double tick = 0.08 * std::exp(-18 * frac(t)) * std::sin(kTwoPi * 6300 * t);
        const double melodyF =
            melodyNotes[static_cast<size_t>(static_cast<std::int64_t>(std::floor(2 * t)) % 8)];
        const double triangle = 4 * std::abs(frac(melodyF * t) - 0.5) - 1;
        const double melody = 0.3 * e3 * triangle;

        // Constant-power pan with a 3 s period: leftGain² + rightGain² = 1. At t = 0 both are
        // about 0.707; at t = 0.75 the panned sounds are fully right.
        const double c = std::sin(kTwoPi * t / 3);
        const double leftGain = std::sqrt((1 - c) / 2);
        const double rightGain = std::sqrt((1 + c) / 2);

        // An 80 ms fade-in; the fade-out starts at 8.6 s and reaches 0 at t = 9.
        double envelope = std::min(t / 0.08, 1.0);
        const double fadeOut = (9 - t) / 0.4;
        if (fadeOut < 1)
            envelope *= fadeOut;

        const double centre = 0.7 * (kick + bass);
        const double side = tick + hat + melody;
        s.left.push_back(static_cast<float>((1.2 * leftGain * side + centre) * envelope) * kGain);
        s.right.push_back(static_cast<float>((1.2 * rightGain * side + centre) * envelope) * kGain);
        previousNoise = noise;
    }
    return s;
}

} // namespace StereoTone
