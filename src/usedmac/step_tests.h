#pragma once

// The hands-on tests that run outside the model and that leaving a step stops: the speaker tone,
// the microphone and the camera. Each stop does nothing when its test is not running.
class StepTests {
public:
    virtual ~StepTests() = default;
    virtual void stopTone() = 0;
    virtual void stopMic() = 0;
    virtual void stopCamera() = 0;
};
