#pragma once

#include "usedmac/level_box.h"

#include <QString>

#include <memory>
#include <optional>

// One run of the microphone: the default input, measured into a level box. Main thread only.
class MicInput {
public:
    virtual ~MicInput() = default;
    // Channels of the input's format; 0 when it cannot be read.
    virtual int channelCount() = 0;
    // Starts measuring into box; the reason when it cannot.
    virtual std::optional<QString> start(std::shared_ptr<LevelBox> box) = 0;
    virtual void stop() = 0;
};

// The default input of the multimedia layer; a sound server's ".monitor" source is never taken
// for a microphone. Null when there is none.
std::unique_ptr<MicInput> systemMicInput();
// Whether such an input exists.
bool systemHasMicrophone();
