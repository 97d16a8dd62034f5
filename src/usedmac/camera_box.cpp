/*
 * Wraps the default camera for the camera test. A CameraBox owns a capture session and its video
 * sink, makes its driver on the first start, and forwards the driver's errors through its own
 * onError. It reports the first frame after each start once, on the main thread. start() resets
 * the first-frame flag only when it attaches a camera, so starting an already running camera
 * reports no new frame.
 */
#include "usedmac/camera_box.h"

#include <QCamera>
#include <QCameraDevice>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPointer>
#include <QVideoSink>

namespace {

class SystemCameraDriver final : public CameraDriver {
public:
    // camera_ is a QPointer, so if Qt already destroyed the camera this deletes null.
    ~SystemCameraDriver() override { delete camera_; }

    bool attach(QMediaCaptureSession& session) override
    {
        const QCameraDevice device = QMediaDevices::defaultVideoInput();
        if (device.isNull())
            return false;
        // Attaching again replaces the earlier camera.
        delete camera_;
        camera_ = new QCamera(device);
        // The camera is the context object, so the handler goes with it.
        QObject::connect(camera_, &QCamera::errorOccurred, camera_, [this](QCamera::Error error) {
            if (error != QCamera::NoError && onError)
                onError();
        });
        session.setCamera(camera_);
        return true;
    }

    bool isActive() const override { return camera_ && camera_->isActive(); }

    void setActive(bool active) override
    {
        if (camera_)
            camera_->setActive(active);
    }

private:
    QPointer<QCamera> camera_;
};

} // namespace

std::unique_ptr<CameraDriver> systemCameraDriver()
{
    return std::make_unique<SystemCameraDriver>();
}

bool systemHasCamera()
{
    return !QMediaDevices::defaultVideoInput().isNull();
}

CameraBox::CameraBox(std::function<std::unique_ptr<CameraDriver>()> makeDriver, QObject* parent)
    : QObject(parent), makeDriver_(std::move(makeDriver))
{
}

CameraBox::~CameraBox()
{
    // The sink is disconnected first, so no frame reaches the handler while the box is being torn
    // down.
    if (sink_)
        QObject::disconnect(sink_, nullptr, nullptr, nullptr);
    if (driver_) {
        // onError is cleared before the camera is turned off, so switching it off cannot call back
        // into the box.
        driver_->onError = nullptr;
        driver_->setActive(false);
    }
    driver_.reset();
    if (session_)
        session_->setVideoSink(nullptr);
}

void CameraBox::ensureSession()
{
    if (session_)
        return;
    session_ = std::make_unique<QMediaCaptureSession>();
    sink_ = new QVideoSink(this);
    session_->setVideoSink(sink_);
    // On the thread that delivers the frame: the first one wins the flag and is posted; the rest
    // return at once.
    connect(
        sink_, &QVideoSink::videoFrameChanged, this,
        [this, got = got_](const QVideoFrame&) {
            if (got->exchange(true))
                return;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (onFrame)
                        onFrame();
                },
                Qt::QueuedConnection);
        },
        Qt::DirectConnection);
}

QMediaCaptureSession& CameraBox::session()
{
    ensureSession();
    return *session_;
}

QVideoSink* CameraBox::sink()
{
    ensureSession();
    return sink_;
}

bool CameraBox::running() const
{
    return driver_ && driver_->isActive();
}

bool CameraBox::start()
{
    ensureSession();
    if (!driver_ && makeDriver_) {
        driver_ = makeDriver_();
        if (driver_) {
            driver_->onError = [this] {
                if (onError)
                    onError();
            };
        }
    }
    if (!driver_)
        return false;
    // Already running: the camera is only marked as wanted, and the first-frame flag keeps its
    // value.
    if (driver_->isActive()) {
        wanted_ = true;
        return true;
    }
    if (!driver_->attach(*session_))
        return false;
    // The flag is reset before activation, so the first frame of this run is reported.
    got_->store(false);
    wanted_ = true;
    driver_->setActive(true);
    return true;
}

void CameraBox::stop()
{
    wanted_ = false;
    if (driver_ && driver_->isActive())
        driver_->setActive(false);
}
