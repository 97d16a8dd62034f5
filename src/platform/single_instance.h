#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// One running program per user and display: a second launch on the same display asks the first to
// come forward (as a click on a Dock icon would) and then ends; one on another display (another
// seat) runs on its own. The channel is a local socket private to the user.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // name: the socket's name, one per user and display.
    explicit SingleInstance(QString name, QObject* parent = nullptr);

    // The socket name for this user on this display (WAYLAND_DISPLAY, else DISPLAY).
    static QString defaultName();
    // The name for a user and the two variables: one X display's screens share it (":0", ":0.0",
    // "unix:0"); a Wayland socket wins over DISPLAY; the result never holds a slash.
    static QString nameFor(uint uid, const QString& display, const QString& waylandDisplay);

    // True when this process is the first: it then listens for later launches. False when another
    // instance answered; it has been asked to reopen.
    bool claim();

Q_SIGNALS:
    // A later launch asked this instance to come forward.
    void reopenRequested();

private:
    QString name_;
    QLocalServer* server_ = nullptr;
};
