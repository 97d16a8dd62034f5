#pragma once

#include <QDBusConnection>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

// Desktop notifications through the session's org.freedesktop.Notifications service. Every call
// is asynchronous, so a slow or missing service never blocks the caller; without a service nothing
// shows and nothing is reported. A newer notice of one key replaces the one of that key still shown.
// Main thread only.
class DesktopNotifications final : public QObject {
    Q_OBJECT
public:
    // bus: a connected session bus, or nothing to post nothing.
    explicit DesktopNotifications(std::optional<QDBusConnection> bus, QObject* parent = nullptr);

    // The session bus when there is one.
    static std::optional<QDBusConnection> sessionBus();

    // Posts summary and body (plain text) as the notice of key.
    void post(const QString& key, const QString& summary, const QString& body);

    // The service's id of key's last notice, 0 before one was shown.
    uint shownId(const QString& key) const { return slots_.value(key).id; }

    // body as the server reads it: escaped when it understands markup.
    static QString bodyFor(const QString& body, const QStringList& capabilities);

Q_SIGNALS:
    // A Notify call was answered (or failed); for tests and nothing else.
    void answered();

private:
    struct Notice {
        QString summary;
        QString body;
    };
    struct Slot {
        uint id = 0;
        bool inFlight = false;
        std::optional<Notice> waiting;
    };

    void askCapabilities();
    void send(const QString& key, const Notice& notice);

    std::optional<QDBusConnection> bus_;
    std::optional<QStringList> capabilities_; // known once the service answered (or failed)
    bool asking_ = false;
    QList<std::pair<QString, Notice>> pending_; // until the capabilities are known
    QHash<QString, Slot> slots_;
};
