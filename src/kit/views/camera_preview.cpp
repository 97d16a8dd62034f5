/*
 * Shows a capture session's live frames. The constructor uses the session's video sink, or
 * installs one of its own when there is none. Each new frame replaces the stored one and schedules
 * a repaint. paintEvent converts the frame to an image and draws the part that covers the widget,
 * clipped to a rounded rectangle. The destructor removes only a sink it installed itself, and only
 * while that sink is still the session's.
 */
#include "kit/views/camera_preview.h"

#include "kit/views/rounded_path.h"

#include <QImage>
#include <QMediaCaptureSession>
#include <QPainter>
#include <QVideoSink>

#include <algorithm>

namespace {

constexpr qreal kPreviewRadius = 12;

// The part of an image of size source that fills target when scaled to cover it, centred.
QRectF fillCrop(const QSizeF& source, const QSizeF& target)
{
    // An empty source or target yields an empty rectangle, which avoids dividing by zero.
    if (source.isEmpty() || target.isEmpty())
        return {};
    // The larger ratio makes the image cover the target. For a 1920×1080 source and a 400×400
    // target, the scale is 0.370 and the shown part is 1080×1080 at (420, 0).
    const qreal scale = std::max(target.width() / source.width(), target.height() / source.height());
    const QSizeF shown(target.width() / scale, target.height() / scale);
    return {QPointF((source.width() - shown.width()) / 2, (source.height() - shown.height()) / 2), shown};
}

} // namespace

CameraPreview::CameraPreview(QMediaCaptureSession& session, QWidget* parent)
    : QWidget(parent), session_(&session), sink_(session.videoSink())
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    // With no sink on the session, frames would never arrive.
    if (!sink_) {
        ownSink_ = new QVideoSink(this);
        sink_ = ownSink_;
        session.setVideoSink(ownSink_);
    }
    // Queued when the frame comes from a streaming thread; only the latest one is painted.
    connect(sink_, &QVideoSink::videoFrameChanged, this, &CameraPreview::showFrame);
}

CameraPreview::~CameraPreview()
{
    // session_ becomes null if the session is destroyed first. A sink installed by someone else
    // since is left alone.
    if (ownSink_ && session_ && session_->videoSink() == ownSink_)
        session_->setVideoSink(nullptr);
}

void CameraPreview::showFrame(const QVideoFrame& frame)
{
    // A frame not yet painted is simply replaced, and update() merges repeated requests into one
    // repaint.
    frame_ = frame;
    update();
}

void CameraPreview::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box = rect();
    const QPainterPath shape = roundedPath(box, kPreviewRadius);
    // The black fill shows before the first frame and whenever a frame cannot be converted.
    p.fillPath(shape, Qt::black);
    if (!frame_.isValid())
        return;
    const QImage image = frame_.toImage();
    if (image.isNull())
        return;
    p.setClipPath(shape);
    p.drawImage(box, image, fillCrop(image.size(), box.size()));
}
