/*
 * Posts desktop notifications through the session bus's Notifications service, with one
 * replaceable notice per key. The server's capabilities are fetched once, asynchronously, on the
 * first post. Notices posted meanwhile are queued and posted again when the answer arrives. Each
 * key keeps the server id of its last notice, so a new Notify replaces it. At most one Notify per
 * key is in flight, and only the newest waiting notice is kept.
 */
#include "platform/desktop_notifications.h"

#include "foundation/app_bundle.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

#include <utility>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

} // namespace

DesktopNotifications::DesktopNotifications(std::optional<QDBusConnection> bus, QObject* parent)
    : QObject(parent), bus_(std::move(bus))
{
    // A disconnected bus is dropped, so post then does nothing.
    if (bus_ && !bus_->isConnected())
        bus_.reset();
}

std::optional<QDBusConnection> DesktopNotifications::sessionBus()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return std::nullopt;
    return bus;
}

QString DesktopNotifications::bodyFor(const QString& body, const QStringList& capabilities)
{
    // When the server renders markup, the body is HTML-escaped so that text like "<b>" shows
    // literally.
    return capabilities.contains(QStringLiteral("body-markup")) ? body.toHtmlEscaped() : body;
}

void DesktopNotifications::post(const QString& key, const QString& summary, const QString& body)
{
    if (!bus_)
        return;
    if (!capabilities_) {
        pending_.append({key, Notice{summary, body}});
        askCapabilities();
        return;
    }
    // The key's slot is created on first use.
    Slot& slot = slots_[key];
    if (slot.inFlight) {
        // Sent once the earlier one has its id, so that it replaces it.
        slot.waiting = Notice{summary, body};
        return;
    }
    send(key, Notice{summary, body});
}

void DesktopNotifications::askCapabilities()
{
    // Only one GetCapabilities call is outstanding; later posts just join the queue.
    if (asking_)
        return;
    asking_ = true;
    const QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("GetCapabilities"));
    auto* watcher = new QDBusPendingCallWatcher(bus_->asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<QStringList> reply = *w;
        // A failed request counts as no capabilities, so bodies are sent unescaped. capabilities_
        // is set before reposting so that post sends rather than queues again.
        capabilities_ = reply.isError() ? QStringList() : reply.value();
        asking_ = false;
        // Queued notices are reposted in the order they were posted.
        const auto waiting = std::exchange(pending_, {});
        for (const auto& [key, notice] : waiting)
            post(key, notice.summary, notice.body);
    });
}

void DesktopNotifications::send(const QString& key, const Notice& notice)
{
    Slot& slot = slots_[key];
    slot.inFlight = true;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    QVariantMap hints;
    const QString id = QLatin1String(AppBundle::kId);
    hints.insert(QStringLiteral("desktop-entry"), id);
    // Notify's arguments in order are: app name, id to replace, icon (here the bundle id),
    // summary, body, no actions, hints, and timeout -1 for the server's default.
    call << QCoreApplication::applicationName() << slot.id << id << notice.summary
         << bodyFor(notice.body, *capabilities_) << QStringList() << hints << qint32(-1);
    auto* watcher = new QDBusPendingCallWatcher(bus_->asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, key](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<uint> reply = *w;
        Slot& slot = slots_[key];
        slot.inFlight = false;
        if (!reply.isError())
            slot.id = reply.value();
        const std::optional<Notice> next = std::exchange(slot.waiting, std::nullopt);
        if (next)
            send(key, *next);
        // answered is emitted after every reply, whether it succeeded or failed.
        Q_EMIT answered();
    });
}
