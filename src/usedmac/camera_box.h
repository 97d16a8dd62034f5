#pragma once

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>

class QMediaCaptureSession;
class QVideoSink;

// The camera behind a capture session. The system one opens the default video input. Main thread.
class CameraDriver {
public:
    virtual ~CameraDriver() = default;
    // Puts the default camera into the session; false when there is none or it cannot be used.
    virtual bool attach(QMediaCaptureSession& session) = 0;
    virtual bool isActive() const = 0;
    virtual void setActive(bool active) = 0;

    // Called when the camera fails after it was started.
    std::function<void()> onError;
};

std::unique_ptr<CameraDriver> systemCameraDriver();
// Whether a default video input exists.
bool systemHasCamera();

// The camera test's capture: a session with a video sink of its own, whose first frame after each
// start is reported once on the main thread (frames may come on a streaming thread; the rest are
// dropped at once). Start and stop run in order on the main thread, so a stop followed at once by a
// start leaves the camera running.
class CameraBox final : public QObject {
    Q_OBJECT
public:
    // The driver is made on the first start.
    explicit CameraBox(std::function<std::unique_ptr<CameraDriver>()> makeDriver, QObject* parent = nullptr);
    ~CameraBox() override;

    // The session the preview shows; made on first use.
    QMediaCaptureSession& session();
    QVideoSink* sink();

    // Configures the session and starts the camera; true when it runs (or already ran). False
    // without a camera.
    bool start();
    void stop();
    bool wanted() const { return wanted_; }
    bool running() const;

    // The first frame since the last start's configuration, on the main thread.
    std::function<void()> onFrame;
    // The camera failed after starting, on the main thread.
    std::function<void()> onError;

private:
    void ensureSession();

    std::function<std::unique_ptr<CameraDriver>()> makeDriver_;
    std::unique_ptr<CameraDriver> driver_;
    std::unique_ptr<QMediaCaptureSession> session_;
    QVideoSink* sink_ = nullptr;
    std::shared_ptr<std::atomic<bool>> got_ = std::make_shared<std::atomic<bool>>(false);
    bool wanted_ = false;
};
