#pragma once

#include "usedmac/audio_output.h"
#include "usedmac/camera_box.h"
#include "usedmac/level_box.h"
#include "usedmac/mic_input.h"
#include "usedmac/step_tests.h"

#include <QObject>

#include <functional>
#include <memory>

class ToneGen;
class UsedMacModel;

enum class CaptureMedia { audio, video };
// Whether the program may use a capture device. This system asks nothing: always authorised.
enum class CaptureAccess { notDetermined, authorized, denied, restricted };

// The devices behind the hands-on tests; system() uses the machine's, tests hand in fakes.
struct HandsOnDevices {
    std::function<CaptureAccess(CaptureMedia)> access;
    // Asks the user; the answer may come on any thread.
    std::function<void(CaptureMedia, std::function<void(bool granted)>)> requestAccess;
    std::function<bool()> hasMicrophone;
    std::function<bool()> hasCamera;
    // A new microphone run; null when the input is gone.
    std::function<std::unique_ptr<MicInput>()> openMic;
    std::function<std::unique_ptr<CameraDriver>()> openCamera;
    std::function<std::shared_ptr<AudioOutput>()> openOutput;

    static HandsOnDevices system();
};

// The microphone, camera and speaker tests of the inspection, writing their state into the model
// (its micRunning, micLevel, micState, camOn, camState, camFrames and records). Made with the model
// and kept for its life. Capture starts only from the user's button. Main thread only.
class HandsOnTests final : public QObject, public StepTests {
    Q_OBJECT
public:
    HandsOnTests(UsedMacModel& model, HandsOnDevices devices);
    ~HandsOnTests() override;

    // Replaces the devices; only while no test runs.
    void setDevices(HandsOnDevices devices);

    ToneGen& tone() { return *tone_; }
    CameraBox& camera() { return *camera_; }

    // Checks for a microphone and the right to use it, then listens.
    void startMic();
    void stopMic() override;
    // Checks for a camera and the right to use it, then starts the preview's capture.
    void startCamera();
    void stopCamera() override;
    void stopTone() override;

    // The running microphone's level box; null while it is off.
    const std::shared_ptr<LevelBox>& levelBox() const { return box_; }

private:
    void runMic();
    void runCamera();
    void meterTick();
    void makeParts();

    UsedMacModel& model_;
    HandsOnDevices devices_;
    ToneGen* tone_ = nullptr;
    CameraBox* camera_ = nullptr;
    std::unique_ptr<MicInput> mic_;
    std::shared_ptr<LevelBox> box_;
    // Permission answers carry the generation they were asked in; stopping advances it.
    quint64 micGeneration_ = 0;
    quint64 camGeneration_ = 0;
};
