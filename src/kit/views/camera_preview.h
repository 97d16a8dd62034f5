#pragma once

#include <QMediaCaptureSession>
#include <QPointer>
#include <QVideoFrame>
#include <QVideoSink>
#include <QWidget>

// The live picture of a capture session: the latest frame scaled to fill the widget (the overflow
// cut off evenly), inside a rounded rectangle of radius 12; black until the first frame. It has no
// size of its own: its container sizes it.
//
// It shows the frames of the session's video sink, installing a sink of its own when the session
// has none (and removing it again when it goes). Frames may arrive on any thread.
class CameraPreview : public QWidget {
    Q_OBJECT
public:
    explicit CameraPreview(QMediaCaptureSession& session, QWidget* parent = nullptr);
    ~CameraPreview() override;

    // The sink whose frames are shown.
    QVideoSink* sink() const { return sink_; }
    // The frame now shown; invalid before the first.
    const QVideoFrame& frame() const { return frame_; }

    QSize sizeHint() const override { return {}; }
    QSize minimumSizeHint() const override { return {}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void showFrame(const QVideoFrame& frame);

    QPointer<QMediaCaptureSession> session_;
    QPointer<QVideoSink> sink_;
    QVideoSink* ownSink_ = nullptr;
    QVideoFrame frame_;
};
