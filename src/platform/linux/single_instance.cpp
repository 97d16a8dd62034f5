#include "platform/single_instance.h"

#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace {

const QByteArray kReopen = QByteArrayLiteral("reopen\n");

} // namespace

SingleInstance::SingleInstance(QString name, QObject* parent) : QObject(parent), name_(std::move(name)) {}

QString SingleInstance::defaultName()
{
    return QStringLiteral("kelvaro-") + QString::number(::getuid());
}

bool SingleInstance::claim()
{
    {
        QLocalSocket other;
        other.connectToServer(name_);
        if (other.waitForConnected(500)) {
            other.write(kReopen);
            other.waitForBytesWritten(500);
            other.disconnectFromServer();
            return false;
        }
    }
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // Nobody answered: a socket left by a program that died is stale.
    QLocalServer::removeServer(name_);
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
            read();
        }
    });
    return true;
}
