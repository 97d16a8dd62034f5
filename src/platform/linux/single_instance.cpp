/*
 * Keeps one copy of the program per user and display, using a local socket named by nameFor. claim
 * first tries to connect: if a listener answers, it sends a reopen line and reports that another
 * copy owns the name. Otherwise it becomes the listener and emits reopenRequested whenever a later
 * copy sends that line.
 */
#include "platform/single_instance.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>

#include <unistd.h>

namespace {

const QByteArray kReopen = QByteArrayLiteral("reopen\n");

} // namespace

SingleInstance::SingleInstance(QString name, QObject* parent) : QObject(parent), name_(std::move(name)) {}

QString SingleInstance::defaultName()
{
    return nameFor(::getuid(), qEnvironmentVariable("DISPLAY"), qEnvironmentVariable("WAYLAND_DISPLAY"));
}

// Example: uid 1000 with DISPLAY ":0" gives "kelvaro-1000-x-0", and "unix:1.0" also gives
// host-less "x-1". WAYLAND_DISPLAY "wayland-0" is preferred and gives
// "kelvaro-1000-wayland-wayland-0". A DISPLAY that does not match the pattern is used whole as the
// host, with no number.
QString SingleInstance::nameFor(uint uid, const QString& display, const QString& waylandDisplay)
{
    QString where;
    if (!waylandDisplay.isEmpty()) {
        where = QStringLiteral("wayland-") + waylandDisplay;
    } else if (!display.isEmpty()) {
        // [host]:number[.screen]; "unix" and no host are both this machine.
        static const QRegularExpression x(QStringLiteral(R"(^(.*):(\d+)(\.\d+)?$)"));
        const QRegularExpressionMatch m = x.match(display);
        QString host = m.hasMatch() ? m.captured(1) : display;
        if (host == u"unix")
            host.clear();
        where = QStringLiteral("x") + host + u'-' + (m.hasMatch() ? m.captured(2) : QString());
    } else {
        where = QStringLiteral("nodisplay");
    }
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]"));
    // Characters other than letters, digits, '.', '_' and '-' become '_', so a host such as "a/b"
    // on display 0 gives "xa_b-0".
    return QStringLiteral("kelvaro-%1-%2").arg(uid).arg(where.replace(unsafe, QStringLiteral("_")));
}

bool SingleInstance::claim()
{
    {
        QLocalSocket other;
        other.connectToServer(name_);
        // The attempt waits up to 500 ms. Returning false tells the caller that another copy is
        // running and has been asked to come forward.
        if (other.waitForConnected(500)) {
            other.write(kReopen);
            other.waitForBytesWritten(500);
            other.disconnectFromServer();
            return false;
        }
    }
    server_ = new QLocalServer(this);
    // Limits connections to the same user.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // Nobody answered: a socket left by a program that died is stale.
    QLocalServer::removeServer(name_);
    // Removal must come before listen, which fails while a leftover socket holds the name.
    if (!server_->listen(name_))
        return true; // run without the channel rather than not at all
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* s = server_->nextPendingConnection()) {
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            auto read = [this, s] {
                if (s->canReadLine() && s->readLine() == kReopen)
                    Q_EMIT reopenRequested();
            };
            connect(s, &QLocalSocket::readyRead, this, read);
            // Data may have arrived before readyRead was connected, so each new connection is read
            // once right away.
            read();
        }
    });
    return true;
}
