/*
 * Tracks whether the desktop prefers a dark scheme. The constructor watches application palette
 * changes. With a connected session bus, it also subscribes to the settings portal's
 * SettingChanged signal and asks for the current color-scheme asynchronously. Every portal answer
 * goes through take, which stores it and emits changed. isDark combines the stored scheme with the
 * palette through darkFrom. SystemAppearance::create hands over a session bus only when the
 * environment announces one.
 */
#include "platform/linux/desktop_appearance.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPalette>

Q_LOGGING_CATEGORY(lcAppearance, "kelvaro.appearance")

namespace {

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kPortalInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kNamespace = QStringLiteral("org.freedesktop.appearance");
const QString kKey = QStringLiteral("color-scheme");
constexpr int kCallTimeoutMs = 3000;

std::optional<bool> paletteDark()
{
    // Without a GUI application there is no palette, and darkFrom then answers false whatever the
    // portal said.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return std::nullopt;
    const QPalette palette = QGuiApplication::palette();
    // The scheme counts as dark when the window background is less light than its text, for
    // example lightness 30 against 220.
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

// Connecting to an address that does not exist may start a bus on some systems; only use one that
// the session announces.
bool sessionBusAnnounced()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // Failing the environment variable, the runtime directory must exist and hold a bus socket.
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}

} // namespace

DesktopAppearance::DesktopAppearance(std::optional<QDBusConnection> bus, QObject* parent)
    : SystemAppearance(parent), bus_(std::move(bus))
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
    // Without a bus, only palette changes are followed and scheme_ stays empty.
    if (!bus_ || !bus_->isConnected())
        return;
    // The slot's signature is matched by type name: the variant type must be known first.
    qRegisterMetaType<QDBusVariant>();
    // A failed subscription is logged, and the current value is still asked for.
    if (!bus_->connect(kPortalService, kPortalPath, kPortalInterface, QStringLiteral("SettingChanged"), this,
                       SLOT(settingChanged(QString, QString, QDBusVariant))))
        qCWarning(lcAppearance) << "cannot follow the settings portal:" << bus_->lastError().message();
    ask(QStringLiteral("ReadOne"));
}

bool DesktopAppearance::isDark() const
{
    return darkFrom(scheme_, paletteDark());
}

std::optional<uint> DesktopAppearance::colorSchemeFrom(const QVariant& value)
{
    QVariant v = value;
    // At most four layers are unwrapped. Read's reply has one more layer than ReadOne's. Anything
    // nested deeper is still a QDBusVariant and falls to the default branch.
    for (int depth = 0; depth < 4 && v.userType() == qMetaTypeId<QDBusVariant>(); ++depth)
        v = v.value<QDBusVariant>().variant();
    switch (v.typeId()) {
    case QMetaType::UInt:
        return v.toUInt();
    case QMetaType::Int:
        // A negative int gives nothing rather than wrapping to a large unsigned value.
        return v.toInt() >= 0 ? std::optional<uint>(v.toUInt()) : std::nullopt;
    default:
        return std::nullopt;
    }
}

bool DesktopAppearance::darkFrom(std::optional<uint> scheme, std::optional<bool> paletteIsDark)
{
    if (!paletteIsDark)
        return false;
    // An absent scheme, 0 or any other number falls through to the palette.
    if (scheme == 1u)
        return true;
    if (scheme == 2u)
        return false;
    return *paletteIsDark;
}

bool DesktopAppearance::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == QCoreApplication::instance() && event->type() == QEvent::ApplicationPaletteChange)
        Q_EMIT changed();
    return SystemAppearance::eventFilter(watched, event);
}

void DesktopAppearance::settingChanged(const QString& nameSpace, const QString& key,
                                       const QDBusVariant& value)
{
    // Signals for any other namespace or key are ignored.
    if (nameSpace == kNamespace && key == kKey)
        take(colorSchemeFrom(QVariant::fromValue(value)));
}

// ReadOne first; portals older than it only have Read, whose answer is wrapped once more.
void DesktopAppearance::ask(const QString& method)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kPortalInterface, method);
    call << kNamespace << kKey;
    // The watcher is parented to this object. The handler's deleteLater frees it once the reply
    // arrives.
    auto* watcher = new QDBusPendingCallWatcher(bus_->asyncCall(call, kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, method](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *w;
        // A failed Read, or a ReadOne failure other than an unknown method, leaves the stored
        // scheme unchanged. A reply that holds no integer stores nothing, which falls back to the
        // palette.
        if (!reply.isError())
            take(colorSchemeFrom(reply.argumentAt(0)));
        else if (method == u"ReadOne" && reply.error().type() == QDBusError::UnknownMethod)
            ask(QStringLiteral("Read"));
    });
}

void DesktopAppearance::take(std::optional<uint> scheme)
{
    scheme_ = scheme;
    Q_EMIT changed();
}

SystemAppearance* SystemAppearance::create(QObject* parent)
{
    // Both an announced bus and a working connection are needed. Otherwise the palette-only object
    // is built.
    if (sessionBusAnnounced()) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (bus.isConnected())
            return new DesktopAppearance(bus, parent);
    }
    return new DesktopAppearance(std::nullopt, parent);
}
