#pragma once

#include <QByteArray>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QObject>

#include <functional>

class QCamera;

// The camera behind the photo sheet: one capture session with the default camera and a still
// capture. Each still is JPEG-encoded in memory and handed to onPhoto on the main thread. The
// camera exists from start until stop or the object's end. Main thread only.
class PhotoCamera : public QObject {
    Q_OBJECT
public:
    explicit PhotoCamera(QObject* parent = nullptr);
    ~PhotoCamera() override;

    QMediaCaptureSession& session() { return session_; }
    // Opens the default camera and starts it; false when there is none.
    bool start();
    // Stops and closes the camera, whether or not it has started yet.
    void stop();
    bool running() const { return camera_ != nullptr; }
    // Takes one still; it arrives through onPhoto.
    void capture();

    std::function<void(const QByteArray& jpeg)> onPhoto;

private:
    QMediaCaptureSession session_;
    QImageCapture still_;
    QCamera* camera_ = nullptr;
};
