/*
 * Checks how DesktopAppearance learns the colour scheme from the settings portal and combines it
 * with the palette. colorSchemeFrom unwraps the scheme from nested D-Bus variants, and darkFrom
 * decides dark from scheme and palette. The PrivateBus fixture runs its own dbus-daemon, on which
 * Portal or OldPortal serve the settings interface. That lets the tests watch the object read the
 * scheme and follow SettingChanged. SystemLanguage's locale-change signal is checked here too.
 */
#include "platform/linux/desktop_appearance.h"
#include "platform/system_language.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QEvent>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>

namespace {

const QString kNs = QStringLiteral("org.freedesktop.appearance");
const QString kKey = QStringLiteral("color-scheme");

// Nests the value in QDBusVariant times times; for example, wrapped(2u, 1) is a QDBusVariant
// holding 2u.
QVariant wrapped(const QVariant& v, int times)
{
    QVariant out = v;
    for (int i = 0; i < times; ++i)
        out = QVariant::fromValue(QDBusVariant(out));
    return out;
}

// The settings portal as the desktop runs it.
class Portal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    // ReadOne returns this for the appearance color-scheme key; 1 is what the follow test expects
    // first.
    uint scheme = 1;

public Q_SLOTS:
    QDBusVariant ReadOne(const QString& ns, const QString& key)
    {
        // Any other setting answers with an empty string, which colorSchemeFrom does not accept as
        // a scheme.
        return QDBusVariant(ns == kNs && key == kKey ? QVariant(scheme) : QVariant(QString()));
    }

Q_SIGNALS:
    void SettingChanged(const QString& ns, const QString& key, const QDBusVariant& value);
};

// A portal from before ReadOne: Read wraps the value in one more variant.
class OldPortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public Q_SLOTS:
    // Only Read is exported, so the client must fall back to it. Its value arrives one variant
    // level deeper than ReadOne's.
    QDBusVariant Read(const QString&, const QString&) { return QDBusVariant(wrapped(QVariant(2u), 1)); }
};

// A private message bus for one test.
class PrivateBus : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            GTEST_SKIP() << "dbus-daemon is not installed";
        // --print-address=1 makes the daemon write its bus address to stdout, which is read as the
        // first line below. --nofork keeps it the child that TearDown kills.
        daemon_.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                               QStringLiteral("--print-address=1")});
        ASSERT_TRUE(daemon_.waitForReadyRead(10000));
        address_ = QString::fromUtf8(daemon_.readLine().trimmed());
        ASSERT_FALSE(address_.isEmpty());
    }
    void TearDown() override
    {
        // Each connection opened through connect is dropped by name before the daemon goes away.
        for (const QString& name : names_)
            QDBusConnection::disconnectFromBus(name);
        if (daemon_.state() != QProcess::NotRunning) {
            daemon_.kill();
            daemon_.waitForFinished(5000);
        }
    }
    QDBusConnection connect(const QString& name)
    {
        names_.append(name);
        return QDBusConnection::connectToBus(address_, name);
    }
    // Claims the portal's service name and object path on a connection of its own. Callers keep
    // the returned connection while the portal is in use.
    QDBusConnection servePortal(QObject* portal)
    {
        QDBusConnection server = connect(QStringLiteral("portal"));
        EXPECT_TRUE(server.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
        EXPECT_TRUE(
            server.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), portal,
                                  QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
        return server;
    }

    QProcess daemon_;
    QString address_;
    QStringList names_;
};

} // namespace

TEST(DesktopAppearance, ReadsTheSchemeThroughAnyNumberOfVariants)
{
    EXPECT_EQ(DesktopAppearance::colorSchemeFrom(QVariant(1u)), 1u);
    EXPECT_EQ(DesktopAppearance::colorSchemeFrom(wrapped(QVariant(2u), 1)), 2u);
    EXPECT_EQ(DesktopAppearance::colorSchemeFrom(wrapped(QVariant(0u), 2)), 0u);
    // A signed 1 is accepted; -1 and text are not, at any depth.
    EXPECT_EQ(DesktopAppearance::colorSchemeFrom(wrapped(QVariant(1), 1)), 1u);
    EXPECT_EQ(DesktopAppearance::colorSchemeFrom(wrapped(QVariant(-1), 1)), std::nullopt);
    EXPECT_EQ(DesktopAppearance::colorSchemeFrom(wrapped(QVariant(QStringLiteral("dark")), 1)), std::nullopt);
    EXPECT_EQ(DesktopAppearance::colorSchemeFrom(QVariant()), std::nullopt);
}

TEST(DesktopAppearance, PortalPreferenceWinsOverThePalette)
{
    struct Case {
        std::optional<uint> scheme;
        std::optional<bool> paletteDark;
        bool dark;
    };
    // Scheme 1 means dark and 2 light, whatever the palette. With 0 or no scheme, the palette
    // decides. 7 with a light palette gives light.
    const Case cases[] = {
        {1u, false, true},          {2u, true, false},  {0u, true, true},          {0u, false, false},
        {std::nullopt, true, true}, {7u, false, false}, {1u, std::nullopt, false}, // no GUI application:
                                                                                   // nothing is drawn dark
    };
    for (const Case& c : cases)
        EXPECT_EQ(DesktopAppearance::darkFrom(c.scheme, c.paletteDark), c.dark)
            << c.scheme.value_or(99) << " " << c.paletteDark.value_or(false);
}

TEST(DesktopAppearance, WithoutABusOnlyThePaletteCounts)
{
    DesktopAppearance appearance(std::nullopt);
    EXPECT_EQ(appearance.colorScheme(), std::nullopt);
    EXPECT_FALSE(appearance.isDark()); // no GUI application in this test

    // Without a bus, a palette change of the application alone emits changed.
    QSignalSpy spy(&appearance, &SystemAppearance::changed);
    QEvent paletteChange(QEvent::ApplicationPaletteChange);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &paletteChange);
    EXPECT_EQ(spy.count(), 1);
}

TEST(SystemLanguage, ALocaleChangeOfTheApplicationIsReported)
{
    // create(nullptr) gives an object with no parent, so the test deletes it itself.
    SystemLanguage* language = SystemLanguage::create(nullptr);
    QSignalSpy spy(language, &SystemLanguage::changed);
    QEvent localeChange(QEvent::LocaleChange);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &localeChange);
    EXPECT_EQ(spy.count(), 1);
    delete language;
}

TEST_F(PrivateBus, FollowsThePortalAndItsChanges)
{
    Portal portal;
    QDBusConnection server = servePortal(&portal);

    DesktopAppearance appearance(connect(QStringLiteral("client")));
    QSignalSpy spy(&appearance, &SystemAppearance::changed);
    // The first changed comes from the reply to the initial read.
    ASSERT_TRUE(spy.wait(10000));
    EXPECT_EQ(appearance.colorScheme(), 1u);

    // A signal for another namespace with the same key must be ignored.
    Q_EMIT portal.SettingChanged(QStringLiteral("org.gnome.desktop.interface"), kKey, QDBusVariant(2u));
    Q_EMIT portal.SettingChanged(kNs, kKey, QDBusVariant(2u));
    ASSERT_TRUE(spy.wait(10000));
    EXPECT_EQ(appearance.colorScheme(), 2u);
    // Exactly two signals: the initial read and the one matching change.
    EXPECT_EQ(spy.count(), 2); // the other namespace was not taken
}

TEST_F(PrivateBus, FallsBackToReadOnAnOlderPortal)
{
    OldPortal portal;
    QDBusConnection server = servePortal(&portal);

    DesktopAppearance appearance(connect(QStringLiteral("client")));
    QSignalSpy spy(&appearance, &SystemAppearance::changed);
    ASSERT_TRUE(spy.wait(10000));
    // 2 comes through Read, unwrapped past its extra variant.
    EXPECT_EQ(appearance.colorScheme(), 2u);
}

TEST_F(PrivateBus, NoPortalOnTheBusLeavesThePalette)
{
    DesktopAppearance appearance(connect(QStringLiteral("client")));
    QSignalSpy spy(&appearance, &SystemAppearance::changed);
    // The call fails at once (no such service); give the reply time to arrive and be ignored.
    EXPECT_FALSE(spy.wait(500));
    EXPECT_EQ(appearance.colorScheme(), std::nullopt);
}

#include "desktop_appearance_test.moc"
