/*
 * Runs the inspection's microphone, camera and speaker tests on a replaceable set of devices and
 * writes their progress into the model. The microphone and the camera start the same way: check
 * that the device exists, check or request access, then run. A permission answer is queued back to
 * this object and dropped when its generation is stale, because every stop advances the
 * generation. A model timer polls the microphone every 80 ms. A loud enough level, or the camera's
 * first frame, marks the step pass when it has no result yet.
 */
#include "usedmac/hands_on_tests.h"

#include "foundation/lang.h"
#include "usedmac/tone_gen.h"
#include "usedmac/used_mac_model.h"

#include <chrono>

HandsOnDevices HandsOnDevices::system()
{
    HandsOnDevices d;
    // The system devices grant access at once, so the notDetermined branches are reached only with
    // other devices.
    d.access = [](CaptureMedia) { return CaptureAccess::authorized; };
    d.requestAccess = [](CaptureMedia, const std::function<void(bool)>& answer) { answer(true); };
    d.hasMicrophone = systemHasMicrophone;
    d.hasCamera = systemHasCamera;
    d.openMic = systemMicInput;
    d.openCamera = systemCameraDriver;
    d.openOutput = systemAudioOutput;
    return d;
}

HandsOnTests::HandsOnTests(UsedMacModel& model, HandsOnDevices devices)
    : QObject(&model), model_(model), devices_(std::move(devices))
{
    makeParts();
}

HandsOnTests::~HandsOnTests() = default;

void HandsOnTests::makeParts()
{
    // Both read the devices when first used, so setDevices before that reaches them.
    tone_ = new ToneGen([this] { return devices_.openOutput ? devices_.openOutput() : nullptr; }, this);
    camera_ = new CameraBox([this] { return devices_.openCamera ? devices_.openCamera() : nullptr; }, this);
    // A camera failure advances the generation, so a pending permission answer cannot restart the
    // camera, and the model then shows the camera as off.
    camera_->onError = [this] {
        ++camGeneration_;
        camera_->stop();
        model_.setCamOn(false);
        model_.setCamState(L("Không mở được camera."));
    };
}

void HandsOnTests::setDevices(HandsOnDevices devices)
{
    stopTone();
    stopMic();
    stopCamera();
    devices_ = std::move(devices);
    // Both parts may already hold objects from the old devices, so they are deleted and made again
    // to read the new ones.
    delete tone_;
    delete camera_;
    makeParts();
}

// --- Microphone

void HandsOnTests::startMic()
{
    // A missing hasMicrophone function counts as no microphone.
    if (!devices_.hasMicrophone || !devices_.hasMicrophone()) {
        model_.setMicState(
            L("Không thấy micro nào trên máy này (máy để bàn thường không có micro tích hợp)."));
        return;
    }
    // Without an access function, access is taken as authorised.
    switch (devices_.access ? devices_.access(CaptureMedia::audio) : CaptureAccess::authorized) {
    case CaptureAccess::notDetermined: {
        model_.setMicState(L("Đang xin quyền micro…"));
        // The generation at the time of asking; a stop before the answer advances micGeneration_,
        // and the answer is then dropped.
        const quint64 generation = micGeneration_;
        devices_.requestAccess(CaptureMedia::audio, [this, generation](bool granted) {
            // The answer may come on any thread, so the work is queued onto this object's thread.
            QMetaObject::invokeMethod(
                this,
                [this, generation, granted] {
                    if (generation != micGeneration_)
                        return; // left or stopped since
                    if (granted)
                        runMic();
                    else
                        model_.setMicState(L("Bạn đã từ chối quyền micro."));
                },
                Qt::QueuedConnection);
        });
        break;
    }
    case CaptureAccess::authorized:
        runMic();
        break;
    case CaptureAccess::denied:
    case CaptureAccess::restricted:
        model_.setMicState(L("Chưa có quyền micro — bật tại Cài đặt › Quyền riêng tư & Bảo mật › Micrô."));
        break;
    }
}

void HandsOnTests::runMic()
{
    // A second start (two answers, a double press) never leaves an earlier run going.
    if (mic_)
        stopMic();
    std::unique_ptr<MicInput> input = devices_.openMic ? devices_.openMic() : nullptr;
    if (!input) {
        model_.setMicState(
            L("Không thấy micro nào trên máy này (máy để bàn thường không có micro tích hợp)."));
        return;
    }
    // An input that reports no channels is not started.
    if (input->channelCount() <= 0) {
        model_.setMicState(L("Không đọc được micro."));
        return;
    }
    auto box = std::make_shared<LevelBox>();
    // start() returns a reason when it fails; the input is then dropped and nothing is kept.
    if (const std::optional<QString> why = input->start(box)) {
        model_.setMicState(L("Không bật được micro: %@", *why));
        return;
    }
    // Only an input that started is kept, together with the box it fills.
    mic_ = std::move(input);
    box_ = std::move(box);
    model_.setMicRunning(true);
    model_.setMicState(L("Đang nghe… hãy nói vào máy."));
    model_.setTimer(std::chrono::milliseconds(80), [this] { meterTick(); });
}

void HandsOnTests::meterTick()
{
    if (!box_)
        return;
    // A relaxed load is enough: only the latest level is wanted, and nothing else is passed
    // through it.
    const float level = box_->v.load(std::memory_order_relaxed);
    model_.setMicLevel(level);
    const StepRecord record = model_.rec(UsedStep::mic);
    // Example: a level of 0.7 on an unmarked step marks it pass, while 0.6 never does; a result
    // already present, the user's or an earlier pass, is kept.
    if (level > 0.6F && record.result == StepResult::none) {
        model_.setResult(UsedStep::mic, StepResult::pass);
        model_.setMicState(L("Micro nhận giọng nói rõ — đã tự đánh dấu Đạt."));
    }
}

void HandsOnTests::stopMic()
{
    // Advancing the generation first voids any pending permission answer, even when nothing is
    // running.
    ++micGeneration_;
    if (mic_) {
        mic_->stop();
        model_.clearTimer();
    }
    mic_.reset();
    box_.reset();
    model_.setMicRunning(false);
    model_.setMicLevel(0);
}

// --- Camera

void HandsOnTests::startCamera()
{
    // This is set on every start; the camFrames check makes the pass and its message happen once,
    // even across restarts.
    camera_->onFrame = [this] {
        if (model_.camFrames())
            return;
        model_.setCamFrames(true);
        model_.autoSet(UsedStep::camera, StepResult::pass);
        model_.setCamState(
            L("Đã nhận khung hình — đã tự đánh dấu Đạt. Nhìn lại: hình mờ hoặc có sọc thì bấm Lỗi."));
    };
    if (!devices_.hasCamera || !devices_.hasCamera()) {
        model_.setCamState(L("Không thấy camera nào trên máy này."));
        return;
    }
    switch (devices_.access ? devices_.access(CaptureMedia::video) : CaptureAccess::authorized) {
    case CaptureAccess::notDetermined: {
        model_.setCamState(L("Đang xin quyền camera…"));
        const quint64 generation = camGeneration_;
        devices_.requestAccess(CaptureMedia::video, [this, generation](bool granted) {
            QMetaObject::invokeMethod(
                this,
                [this, generation, granted] {
                    if (generation != camGeneration_)
                        return; // left or stopped since
                    if (granted)
                        runCamera();
                    else
                        model_.setCamState(L("Bạn đã từ chối quyền camera."));
                },
                Qt::QueuedConnection);
        });
        break;
    }
    case CaptureAccess::authorized:
        runCamera();
        break;
    case CaptureAccess::denied:
    case CaptureAccess::restricted:
        model_.setCamState(L("Chưa có quyền camera — bật tại Cài đặt › Quyền riêng tư & Bảo mật › Camera."));
        break;
    }
}

void HandsOnTests::runCamera()
{
    // A failed start shows the camera message; a good start clears the state text.
    const bool on = camera_->start();
    model_.setCamOn(on);
    model_.setCamState(on ? QString() : L("Không mở được camera."));
}

void HandsOnTests::stopCamera()
{
    // Voids any pending permission answer before stopping.
    ++camGeneration_;
    camera_->stop();
}

void HandsOnTests::stopTone()
{
    tone_->stop();
}
