#pragma once

#include <QString>

#include <optional>
#include <vector>

// Which speaker a test signal is for; raw values "left", "right", "both".
enum class SpeakerSide { left, right, both };

// Two channels of equal length at one sample rate.
struct StereoSignal {
    std::vector<float> left;
    std::vector<float> right;
};

// The speaker test's signals, rendered completely in memory.
namespace StereoTone {

// The side's arpeggio with silence on the other channel (about 2.63 s), or the music for both.
StereoSignal render(SpeakerSide side, double sr);
// About nine seconds of drums, bass and a melody that moves between the speakers.
StereoSignal music(double sr);

} // namespace StereoTone
