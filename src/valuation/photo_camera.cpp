/*
 * Attaches the still capture to the session once, at construction. start makes a fresh camera for
 * the default device, and stop detaches and deletes it. Each captured frame is encoded as JPEG
 * into a byte array, and onPhoto is called only when it is set and the encoding succeeds.
 */
#include "valuation/photo_camera.h"

#include <QBuffer>
#include <QCamera>
#include <QImageWriter>
#include <QMediaDevices>

PhotoCamera::PhotoCamera(QObject* parent) : QObject(parent)
{
    session_.setImageCapture(&still_);
    connect(&still_, &QImageCapture::imageCaptured, this, [this](int, const QImage& image) {
        if (image.isNull() || !onPhoto)
            return;
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(92);
        if (writer.write(image))
            onPhoto(jpeg);
    });
}

PhotoCamera::~PhotoCamera()
{
    stop();
}

bool PhotoCamera::start()
{
    const QCameraDevice device = QMediaDevices::defaultVideoInput();
    if (device.isNull())
        return false;
    // Closing any earlier camera first means a second start replaces that camera instead of
    // leaving it attached to the session.
    stop();
    camera_ = new QCamera(device, this);
    session_.setCamera(camera_);
    camera_->start();
    return true;
}

void PhotoCamera::stop()
{
    if (!camera_)
        return;
    camera_->stop();
    // The session lets go of the camera before the camera is deleted.
    session_.setCamera(nullptr);
    delete camera_;
    camera_ = nullptr;
}

void PhotoCamera::capture()
{
    if (camera_ && still_.isReadyForCapture())
        still_.capture();
}
