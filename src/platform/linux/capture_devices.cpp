/*
 * Reports whether any camera and any microphone are present, using the device ids that Qt
 * Multimedia lists. capturePresence does the deciding on plain id lists, so it can be fed ids
 * directly.
 */
#include "platform/capture_devices.h"

#include <QAudioDevice>
#include <QCameraDevice>
#include <QMediaDevices>

#include <algorithm>

CapturePresence capturePresence(const QList<QByteArray>& videoIds, const QList<QByteArray>& audioIds)
{
    CapturePresence p;
    p.camera = !videoIds.isEmpty();
    // Inputs whose id ends in ".monitor" do not count. A list holding only such inputs means no
    // microphone.
    p.microphone = std::any_of(audioIds.cbegin(), audioIds.cend(),
                               [](const QByteArray& id) { return !id.endsWith(".monitor"); });
    return p;
}

CapturePresence readCapturePresence()
{
    QList<QByteArray> video;
    for (const QCameraDevice& d : QMediaDevices::videoInputs())
        video.append(d.id());
    QList<QByteArray> audio;
    for (const QAudioDevice& d : QMediaDevices::audioInputs())
        audio.append(d.id());
    return capturePresence(video, audio);
}
