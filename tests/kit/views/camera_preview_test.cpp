/*
 * Checks CameraPreview, a widget that paints the latest video frame from a capture session's sink.
 * The preview reuses a sink the session already has, or installs its own and removes it again when
 * destroyed. It keeps working after its session is gone and paints black with transparent rounded
 * corners until a frame arrives. Frames are scaled to fill the widget with their aspect kept, and
 * the overflow is cut. Frames may be set from another thread, and the test waits for the preview
 * to pick them up.
 */
#include "kit/views/camera_preview.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QMediaCaptureSession>
#include <QPainter>
#include <QVideoFrameFormat>
#include <QVideoSink>

#include <memory>
#include <thread>

namespace {

// A frame whose left half is red and right half blue.
QVideoFrame splitFrame(QSize size)
{
    // If the frame cannot be mapped for writing, a default invalid frame is returned instead.
    QVideoFrame frame(QVideoFrameFormat(size, QVideoFrameFormat::Format_BGRX8888));
    if (!frame.map(QVideoFrame::WriteOnly))
        return {};
    for (int y = 0; y < size.height(); ++y) {
        auto* line =
            reinterpret_cast<quint32*>(frame.bits(0) + static_cast<ptrdiff_t>(y) * frame.bytesPerLine(0));
        // Read as 32-bit values on a little-endian machine, these give bytes B, G, R, X, so the
        // first is opaque red and the second opaque blue.
        for (int x = 0; x < size.width(); ++x)
            line[x] = x < size.width() / 2 ? 0xffff0000u : 0xff0000ffu; // BGRX in memory
    }
    frame.unmap();
    return frame;
}

QImage grab(QWidget& w)
{
    QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    // DrawChildren without DrawWindowBackground leaves unpainted pixels transparent, which is what
    // lets the corner checks see alpha 0.
    w.render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
    p.end();
    return image;
}

} // namespace

TEST(CameraPreview, HasNoSizeOfItsOwn)
{
    QMediaCaptureSession session;
    CameraPreview preview(session);
    EXPECT_FALSE(preview.sizeHint().isValid());
    EXPECT_FALSE(preview.minimumSizeHint().isValid());
}

TEST(CameraPreview, InstallsASinkOnlyWhenTheSessionHasNoneAndRemovesItsOwn)
{
    QMediaCaptureSession session;
    {
        CameraPreview preview(session);
        ASSERT_NE(preview.sink(), nullptr);
        EXPECT_EQ(session.videoSink(), preview.sink());
    }
    // A sink the preview installed itself is taken off the session when the preview is destroyed.
    EXPECT_EQ(session.videoSink(), nullptr);

    QVideoSink theirs;
    session.setVideoSink(&theirs);
    {
        CameraPreview preview(session);
        EXPECT_EQ(preview.sink(), &theirs);
    }
    // A sink the session already had is used and left in place.
    EXPECT_EQ(session.videoSink(), &theirs);
}

TEST(CameraPreview, OutlivingItsSessionIsSafe)
{
    auto session = std::make_unique<QMediaCaptureSession>();
    CameraPreview preview(*session);
    // The session is destroyed first; painting afterwards must still produce an image.
    session.reset();
    preview.resize(100, 60);
    EXPECT_FALSE(grab(preview).isNull());
}

TEST(CameraPreview, BlackInRoundedCornersUntilTheFirstFrame)
{
    QMediaCaptureSession session;
    CameraPreview preview(session);
    preview.resize(200, 100);
    const QImage image = grab(preview);
    EXPECT_EQ(image.pixelColor(100, 50), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0); // the corner is cut by the radius
    EXPECT_EQ(image.pixelColor(199, 99).alpha(), 0);
}

// A 4:3 frame in a 2:1 widget fills the width and loses rows above and below; in a tall widget
// it fills the height and loses columns, so only the middle of the frame shows.
TEST(CameraPreview, FillsTheWidgetKeepingTheFramesAspect)
{
    QMediaCaptureSession session;
    CameraPreview preview(session);
    preview.sink()->setVideoFrame(splitFrame(QSize(160, 120)));
    ASSERT_TRUE(preview.frame().isValid());

    // 160×120 into 200×100: scaling to the width gives 200×150, so 25 rows are cut above and
    // below, and the halves stay red on the left and blue on the right.
    preview.resize(200, 100);
    QImage image = grab(preview);
    EXPECT_EQ(image.pixelColor(20, 50), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(180, 50), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(100, 2).alpha(), 255); // no bars above or below
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);

    // Into 60×200 the frame scales by height to about 267×200, so only the middle 60 columns show,
    // still split at the centre.
    preview.resize(60, 200);
    image = grab(preview);
    EXPECT_EQ(image.pixelColor(10, 100), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(50, 100), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(1, 100).alpha(), 255);
}

TEST(CameraPreview, ShowsAFrameSetOnAnotherThread)
{
    QMediaCaptureSession session;
    CameraPreview preview(session);
    QVideoSink* sink = preview.sink();
    // The frame is set on a separate thread, which is joined first; waitUntil then spins events
    // until the preview has the frame.
    std::thread streaming([sink] { sink->setVideoFrame(splitFrame(QSize(40, 30))); });
    streaming.join();
    EXPECT_TRUE(waitUntil([&] { return preview.frame().isValid(); }));
    preview.resize(80, 60);
    EXPECT_EQ(grab(preview).pixelColor(10, 30), QColor(Qt::red));
}
