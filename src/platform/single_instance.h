#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// One running program per user: a second launch asks the first to come forward (as a click on a
// Dock icon would) and then ends. The channel is a local socket private to the user.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // name: the socket's name, one per user.
    explicit SingleInstance(QString name, QObject* parent = nullptr);

    // The user's socket name for this program.
    static QString defaultName();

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
