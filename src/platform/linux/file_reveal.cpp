/*
 * Asks the desktop file manager over the session D-Bus to show the given files, using FileManager1
 * ShowItems. When there is no bus, or the call fails, it opens the first path's containing folder
 * instead.
 */
#include "platform/file_reveal.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace FileReveal {

namespace {

void openFolder(const QString& path)
{
    // absolutePath gives the folder that holds the path, not the path itself.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

} // namespace

void reveal(const QString& path)
{
    revealAll({path});
}

void revealAll(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openFolder(paths.first());
        return;
    }
    // File URIs, percent-encoded.
    QStringList uris;
    for (const QString& p : paths)
        uris.append(QString::fromLatin1(QUrl::fromLocalFile(p).toEncoded()));
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // ShowItems takes the URI list and a startup id, left empty here.
    call << uris << QString();
    // The call runs asynchronously with a 3000 ms timeout, so the caller does not wait for the
    // file manager.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 3000));
    // The first path is copied into the lambda because the list may be gone when the reply
    // arrives. The watcher deletes itself after finishing.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [watcher, first = paths.first()] {
        if (watcher->isError())
            openFolder(first);
        watcher->deleteLater();
    });
}

} // namespace FileReveal
