/*
 * Tests the desktop notification poster against a fake notification server exported on a private
 * D-Bus daemon that each fixture test starts for itself. The fixture launches the daemon, reads
 * its bus address and hands out named connections, which TearDown disconnects before killing the
 * daemon. The fake server records every Notify call and answers with an id, so a test can check
 * what was sent, which earlier notice it replaces and whether the body was escaped for the
 * advertised capabilities. Tests wait for the poster's answered signal before reading the server's
 * records or the poster's stored ids.
 */
#include "platform/desktop_notifications.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QVariantMap>

namespace {

// The desktop's notification server, recording what it is asked to show.
class NotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // One recorded Notify call; actions and timeout are dropped, so tests cannot check them.
    struct Shown {
        QString app;
        uint replaces;
        QString icon;
        QString summary;
        QString body;
        QVariantMap hints;
    };
    // Returned by GetCapabilities; the default advertises body-markup, so bodies are expected
    // escaped unless a test narrows this to plain body.
    QStringList capabilities{QStringLiteral("body"), QStringLiteral("body-markup")};
    QList<Shown> shown;
    // Incremented before use, so the first fresh id is 41 and the next 42; zero is never handed
    // out, and the tests read zero as no notice shown.
    uint nextId = 40;

public Q_SLOTS:
    QStringList GetCapabilities() { return capabilities; }
    // A nonzero replaces is echoed back as the id, otherwise a fresh id is taken: a first post
    // with replaces 0 gets 41, and a repost with replaces 41 gets 41 again.
    uint Notify(const QString& app, uint replaces, const QString& icon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int timeout)
    {
        Q_UNUSED(actions);
        Q_UNUSED(timeout);
        shown.append({app, replaces, icon, summary, body, hints});
        return replaces != 0 ? replaces : ++nextId;
    }
};

// A private message bus for one test.
class NotificationBus : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skips rather than fails where no daemon binary exists; --print-address=1 writes the bus
        // address to stdout, so the first line read is the address.
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            GTEST_SKIP() << "dbus-daemon is not installed";
        daemon_.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                               QStringLiteral("--print-address=1")});
        ASSERT_TRUE(daemon_.waitForReadyRead(10000));
        address_ = QString::fromUtf8(daemon_.readLine().trimmed());
        ASSERT_FALSE(address_.isEmpty());
    }
    // Connections are closed before the daemon is killed; the kill is skipped when SetUp skipped
    // or the daemon already exited.
    void TearDown() override
    {
        for (const QString& name : names_)
            QDBusConnection::disconnectFromBus(name);
        if (daemon_.state() != QProcess::NotRunning) {
            daemon_.kill();
            daemon_.waitForFinished(5000);
        }
    }
    // Each name is remembered so TearDown can disconnect it; within one test the names must
    // differ, as "server" and "client" do.
    QDBusConnection connect(const QString& name)
    {
        names_.append(name);
        return QDBusConnection::connectToBus(address_, name);
    }
    // Claims the well-known notification name and path; ExportAllSlots makes GetCapabilities and
    // Notify callable over the bus. Without this call the client finds no service.
    void serve(NotificationServer* server)
    {
        QDBusConnection bus = connect(QStringLiteral("server"));
        ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.Notifications")));
        ASSERT_TRUE(bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), server,
                                       QDBusConnection::ExportAllSlots));
    }
    // Waits until n Notify calls were answered.
    static bool waitAnswers(QSignalSpy& spy, int n)
    {
        // Each round waits up to ten seconds for one more signal; signals already counted are not
        // waited for again, so asking for 4 after 2 only waits for the two new answers.
        while (spy.count() < n)
            if (!spy.wait(10000))
                return false;
        return true;
    }

    // The private bus process; its stdout carries the address read in SetUp.
    QProcess daemon_;
    QString address_;
    QStringList names_;
};

} // namespace

// With body-markup advertised, <, >, & and " become entities, while % and non-ASCII letters pass
// unchanged; with plain body only, the text is left exactly as given.
TEST(DesktopNotifications, BodyIsEscapedOnlyForAServerThatReadsMarkup)
{
    const QString body = QStringLiteral("Pin <b>79%</b> & \"cũ\"");
    EXPECT_EQ(DesktopNotifications::bodyFor(body, {QStringLiteral("body")}), body);
    EXPECT_EQ(DesktopNotifications::bodyFor(body, {QStringLiteral("body"), QStringLiteral("body-markup")}),
              QStringLiteral("Pin &lt;b&gt;79%&lt;/b&gt; &amp; &quot;cũ&quot;"));
}

TEST(DesktopNotifications, WithoutABusNothingIsPosted)
{
    // No connection at all: post does nothing and the kind keeps no shown id.
    DesktopNotifications notices(std::nullopt);
    notices.post(QStringLiteral("kelvaro.disk"), QStringLiteral("Kelvaro"), QStringLiteral("x"));
    EXPECT_EQ(notices.shownId(QStringLiteral("kelvaro.disk")), 0u);
}

TEST_F(NotificationBus, TwoKindsTwoNoticesAndAKindAgainReplacesItsOwn)
{
    // Two kinds get separate fresh ids, 41 and 42; posting a kind again sends its stored id as
    // replaces, so the server's answer keeps the same id.
    NotificationServer server;
    serve(&server);
    DesktopNotifications notices(connect(QStringLiteral("client")));
    QSignalSpy answered(&notices, &DesktopNotifications::answered);

    // Escaped on arrival because the default server advertises body-markup.
    notices.post(QStringLiteral("kelvaro.disk"), QStringLiteral("Kelvaro"), QStringLiteral("<disk> & co"));
    notices.post(QStringLiteral("kelvaro.battery"), QStringLiteral("Kelvaro"), QStringLiteral("battery"));
    ASSERT_TRUE(waitAnswers(answered, 2));
    ASSERT_EQ(server.shown.size(), 2);
    EXPECT_EQ(server.shown[0].replaces, 0u);
    EXPECT_EQ(server.shown[1].replaces, 0u);
    EXPECT_EQ(server.shown[0].summary, QStringLiteral("Kelvaro"));
    EXPECT_EQ(server.shown[0].body, QStringLiteral("&lt;disk&gt; &amp; co"));
    // The installed desktop entry and icon, both named after the program's id.
    EXPECT_EQ(server.shown[0].hints.value(QStringLiteral("desktop-entry")).toString(),
              QStringLiteral("net.dovrek.kelvaro"));
    EXPECT_EQ(server.shown[0].icon, QStringLiteral("net.dovrek.kelvaro"));
    // The id comes from the server's answer, so it can only be read after waitAnswers.
    const uint diskId = notices.shownId(QStringLiteral("kelvaro.disk"));
    EXPECT_NE(diskId, 0u);
    EXPECT_NE(diskId, notices.shownId(QStringLiteral("kelvaro.battery")));

    // Twice more in a row: each newer notice replaces the one shown, none opens a second one.
    notices.post(QStringLiteral("kelvaro.disk"), QStringLiteral("Kelvaro"), QStringLiteral("again"));
    notices.post(QStringLiteral("kelvaro.disk"), QStringLiteral("Kelvaro"), QStringLiteral("latest"));
    // Both reposts carry diskId even though they were sent back to back, so neither opens a second
    // notice.
    ASSERT_TRUE(waitAnswers(answered, 4));
    ASSERT_EQ(server.shown.size(), 4);
    EXPECT_EQ(server.shown[2].replaces, diskId);
    EXPECT_EQ(server.shown[3].replaces, diskId);
    EXPECT_EQ(server.shown[3].body, QStringLiteral("latest"));
}

TEST_F(NotificationBus, APlainTextServerGetsTheTextAsItIs)
{
    NotificationServer server;
    // Only plain body advertised, so the angle brackets must arrive unescaped.
    server.capabilities = {QStringLiteral("body")};
    serve(&server);
    DesktopNotifications notices(connect(QStringLiteral("client")));
    QSignalSpy answered(&notices, &DesktopNotifications::answered);
    notices.post(QStringLiteral("kelvaro.heat"), QStringLiteral("Kelvaro"), QStringLiteral("<95°C>"));
    ASSERT_TRUE(waitAnswers(answered, 1));
    ASSERT_EQ(server.shown.size(), 1);
    EXPECT_EQ(server.shown[0].body, QStringLiteral("<95°C>"));
}

TEST_F(NotificationBus, NoServiceStaysSilent)
{
    // No service registered: both calls fail, yet answered is still emitted for each, and the kind
    // keeps id zero.
    DesktopNotifications notices(connect(QStringLiteral("client")));
    QSignalSpy answered(&notices, &DesktopNotifications::answered);
    notices.post(QStringLiteral("kelvaro.disk"), QStringLiteral("Kelvaro"), QStringLiteral("x"));
    notices.post(QStringLiteral("kelvaro.disk"), QStringLiteral("Kelvaro"), QStringLiteral("y"));
    ASSERT_TRUE(waitAnswers(answered, 2)); // both calls fail at once, quietly
    EXPECT_EQ(notices.shownId(QStringLiteral("kelvaro.disk")), 0u);
}

#include "desktop_notifications_test.moc"
