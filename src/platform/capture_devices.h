#pragma once

#include <QByteArray>
#include <QList>

// Whether the machine has a camera and a microphone. The devices are not opened.
struct CapturePresence {
    bool camera = false;
    bool microphone = false;

    bool operator==(const CapturePresence&) const = default;
};

// From the ids of the video and audio inputs: a sound server's ".monitor" source records what the
// machine plays and is no microphone.
CapturePresence capturePresence(const QList<QByteArray>& videoIds, const QList<QByteArray>& audioIds);

// Asks the multimedia layer for its inputs; main thread only.
CapturePresence readCapturePresence();
