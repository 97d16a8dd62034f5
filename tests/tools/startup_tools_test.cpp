#include "tools/startup_tools.h"
#include "foundation/lang.h"
#include "plist_fixtures.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

struct Call {
    QString path;
    QStringList args;
};

// A tool runner that records its calls and answers from a script.
struct Recorder {
    QList<Call> calls;
    ToolResult answer{-1, {}, QStringLiteral("No such file or directory")};
    ToolRunner runner()
    {
        return [this](const QString& path, const QStringList& args, double timeout) {
            EXPECT_EQ(timeout, 20);
            calls.append({path, args});
            return answer;
        };
    }
};

struct Fixture {
    TempTree t;
    QString home = t.mkdir(QStringLiteral("home"));
    QString root = t.mkdir(QStringLiteral("root"));
    Recorder launchctl;

    StartupTools tools(bool testMode = false)
    {
        return StartupTools(home, testMode, StartupTools::System{root, launchctl.runner()});
    }
    QString agent(const QString& name, const QString& body, bool binary = false)
    {
        const QByteArray xml = xmlPlist(body);
        return t.write(QStringLiteral("home/Library/LaunchAgents/") + name, binary ? binaryPlist(xml) : xml);
    }
};

StartupItem item(StartupScope scope, const char* label, const char* program = "")
{
    StartupItem i;
    i.scope = scope;
    i.label = QString::fromUtf8(label);
    i.program = QString::fromUtf8(program);
    return i;
}

} // namespace

TEST(StartupToolsList, ReadsTheThreeFolders)
{
    Fixture f;
    f.agent(QStringLiteral("x.plist"),
            QStringLiteral("<key>Label</key><string>dev.sample.x</string><key>Program</key><string>/opt/x</string>"
                           "<key>RunAtLoad</key><true/>"));
    f.agent(QStringLiteral("y.plist.disabled"), QStringLiteral("<key>KeepAlive</key><false/>"), true);
    f.agent(QStringLiteral("n.plist"), QStringLiteral("<key>Label</key><integer>3</integer>"));
    f.agent(QStringLiteral(".hidden.plist"), QStringLiteral("<key>Label</key><string>h</string>"));
    f.agent(QStringLiteral("x.txt"), QStringLiteral("<key>Label</key><string>t</string>"));
    f.t.write(QStringLiteral("home/Library/LaunchAgents/broken.plist"), "bplist00garbage");
    f.t.write(QStringLiteral("root/Library/LaunchAgents/com.example.a.plist"),
              xmlPlist(QStringLiteral("<key>Label</key><string>com.example.a</string>")));
    f.t.write(QStringLiteral("root/Library/LaunchDaemons/com.example.b.plist"),
              binaryPlist(xmlPlist(QStringLiteral("<key>Label</key><string>com.example.b</string>"
                                                  "<key>Disabled</key><true/>"))));
    f.launchctl.answer = {0, QString::fromUtf8(readAll(fixturePath(QStringLiteral("tools/launchctl_list.txt")))), {}};

    const QList<StartupItem> items = f.tools().list();
    QStringList got;
    for (const StartupItem& i : items) {
        got.append(QStringLiteral("%1 %2 [%3] on=%4 loaded=%5 auto=%6")
                       .arg(rawValue(i.scope), i.label, i.program)
                       .arg(i.enabled)
                       .arg(i.loaded)
                       .arg(i.runAtLoad));
    }
    EXPECT_EQ(got, QStringList({
                       QStringLiteral("systemAgent com.example.a [] on=1 loaded=1 auto=0"),
                       QStringLiteral("systemDaemon com.example.b [] on=0 loaded=1 auto=0"),
                       QStringLiteral("user broken [] on=1 loaded=0 auto=0"),
                       QStringLiteral("user dev.sample.x [/opt/x] on=1 loaded=0 auto=1"),
                       QStringLiteral("user n [] on=1 loaded=0 auto=0"),
                       QStringLiteral("user y [] on=0 loaded=0 auto=1"),
                   }));
    EXPECT_EQ(items[5].url, f.home + QStringLiteral("/Library/LaunchAgents/y.plist.disabled"));
    ASSERT_EQ(f.launchctl.calls.size(), 1);
    EXPECT_EQ(f.launchctl.calls[0].path, QStringLiteral("/bin/launchctl"));
    EXPECT_EQ(f.launchctl.calls[0].args, QStringList{QStringLiteral("list")});

    // Test mode reads the user's folder only and runs nothing.
    f.launchctl.calls.clear();
    const QList<StartupItem> mine = f.tools(true).list();
    EXPECT_EQ(mine.size(), 4);
    EXPECT_TRUE(std::none_of(mine.cbegin(), mine.cend(), [](const StartupItem& i) { return i.loaded; }));
    EXPECT_TRUE(f.launchctl.calls.isEmpty());

    // Without launchctl (this system) nothing is loaded and nothing fails.
    EXPECT_EQ(StartupTools(f.home, false, StartupTools::System{f.root, {}}).list().size(), 6);
}

TEST(StartupToolsList, ProgramAndFlags)
{
    const struct {
        const char* body;
        const char* program;
        bool runAtLoad;
    } cases[] = {
        {"<key>ProgramArguments</key><array><string>/usr/bin/tool</string><string>-v</string></array>",
         "/usr/bin/tool", false},
        {"<key>Program</key><string></string><key>ProgramArguments</key><array><string>/a</string></array>", "",
         false},
        {"<key>Program</key><integer>1</integer><key>ProgramArguments</key><array><string>/a</string></array>", "/a",
         false},
        {"<key>ProgramArguments</key><array/>", "", false},
        {"<key>ProgramArguments</key><array><integer>5</integer></array>", "", false},
        {"<key>ProgramArguments</key><string>/usr/bin/tool</string>", "", false},
        {"<key>KeepAlive</key><false/>", "", true},
        {"<key>KeepAlive</key><dict><key>SuccessfulExit</key><false/></dict>", "", true},
        {"<key>RunAtLoad</key><false/>", "", false},
        {"<key>RunAtLoad</key><integer>1</integer>", "", false},
        {"<key>RunAtLoad</key><true/>", "", true},
    };
    for (const auto& c : cases) {
        for (bool binary : {false, true}) {
            Fixture f;
            f.agent(QStringLiteral("a.plist"), QString::fromUtf8(c.body), binary);
            const QList<StartupItem> items = f.tools(true).list();
            ASSERT_EQ(items.size(), 1) << c.body;
            EXPECT_EQ(items[0].program, QString::fromUtf8(c.program)) << c.body << binary;
            EXPECT_EQ(items[0].runAtLoad, c.runAtLoad) << c.body << binary;
            EXPECT_EQ(items[0].label, QStringLiteral("a")) << c.body << binary;
        }
    }
}

TEST(StartupToolsList, LoadedLabels)
{
    const struct {
        const char* out;
        QStringList labels;
    } cases[] = {
        {"", {}},
        {"PID\tStatus\tLabel\n", {}},
        {"PID\tStatus\tLabel\n123\t0\tcom.example.a\n", {QStringLiteral("com.example.a")}},
        {"PID\tStatus\tLabel\n-\t0\tcom.example.b", {QStringLiteral("com.example.b")}},
        {"\n\nPID\tStatus\tLabel\n\n-\t\t0\t\tx\n", {QStringLiteral("x")}},
        {"PID\tStatus\tLabel\n\t\t\n", {}},
        {"only one line", {}},
    };
    for (const auto& c : cases) {
        const QSet<QString> want(c.labels.cbegin(), c.labels.cend());
        EXPECT_EQ(StartupTools::parseLoadedLabels(QString::fromUtf8(c.out)), want) << c.out;
    }
}

TEST(StartupToolsRules, Sorting)
{
    QList<StartupItem> items = {item(StartupScope::user, "b"), item(StartupScope::systemDaemon, "a"),
                                item(StartupScope::systemAgent, "c"), item(StartupScope::user, "B")};
    StartupTools::sort(items);
    QStringList got;
    for (const StartupItem& i : items)
        got.append(rawValue(i.scope) + u' ' + i.label);
    EXPECT_EQ(got, QStringList({QStringLiteral("systemAgent c"), QStringLiteral("systemDaemon a"),
                                QStringLiteral("user B"), QStringLiteral("user b")}));
}

TEST(StartupToolsRules, ComputedProperties)
{
    const struct {
        StartupScope scope;
        const char* label;
        const char* program;
        const char* displayName;
        bool editable;
        bool driver;
        bool unknown;
    } cases[] = {
        {StartupScope::user, "dev.x", "/Applications/Foo Bar.app/Contents/MacOS/foo", "Foo Bar", true, false, false},
        {StartupScope::user, "dev.x", "/usr/local/bin/foo", "dev.x", true, false, true},
        {StartupScope::user, "dev.x", "/Applications/Foo.APP/x", "dev.x", true, false, false},
        {StartupScope::user, "dev.x", "", "dev.x", true, false, true},
        {StartupScope::user, "dev.x", "/Users/u/bin/sync.sh", "dev.x", true, false, true},
        {StartupScope::user, "dev.x", "/Library/X.PrefPane/Contents/y", "dev.x", true, false, false},
        {StartupScope::user, "com.example.loginhelper", "/usr/bin/h", "com.example.loginhelper", true, true, true},
        {StartupScope::user, "com.apple.x", "", "com.apple.x", false, false, false},
        {StartupScope::systemAgent, "dev.y", "/Library/Application Support/Example/HIDManager", "dev.y", false, true,
         false},
        {StartupScope::systemDaemon, "dev.kext.loader", "", "dev.kext.loader", false, true, false},
    };
    for (const auto& c : cases) {
        const StartupItem i = item(c.scope, c.label, c.program);
        EXPECT_EQ(i.displayName(), QString::fromUtf8(c.displayName)) << c.program;
        EXPECT_EQ(i.editable(), c.editable) << c.label;
        EXPECT_EQ(i.isDriver(), c.driver) << c.label << c.program;
        EXPECT_EQ(i.isUnknownSource(), c.unknown) << c.label << c.program;
    }
}

TEST(StartupToolsRules, ScopesAndUserGuard)
{
    EXPECT_EQ(startupScopeFrom(QStringLiteral("systemDaemon")), StartupScope::systemDaemon);
    EXPECT_FALSE(startupScopeFrom(QStringLiteral("System")).has_value());
    EXPECT_EQ(title(StartupScope::user), QStringLiteral("Của bạn (dịch vụ nền – LaunchAgent)"));

    const StartupTools tools(QStringLiteral("/home/u"), true);
    const struct {
        const char* path;
        bool ok;
    } cases[] = {
        {"/home/u/Library/LaunchAgents/x.plist", true},
        {"/home/u/Library//LaunchAgents/x.plist.disabled", true},
        {"/home/u/Library/LaunchAgents/sub/x.plist", false},
        {"/home/u/Library/LaunchAgents", false},
        {"/home/u/Library/LaunchAgents/../LaunchAgents/x.plist", false},
        {"/home/u/Library/LaunchAgents/./x.plist", false},
        {"/Library/LaunchAgents/x.plist", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tools.guardUser(QString::fromUtf8(c.path)), c.ok) << c.path;
}

TEST(StartupToolsRules, SelfLoginStatus)
{
    const struct {
        LoginItemStatus status;
        const char* text;
    } cases[] = {
        {LoginItemStatus::notRegistered, "Đang tắt"},
        {LoginItemStatus::enabled, "Đang bật"},
        {LoginItemStatus::requiresApproval, "Chờ bạn cho phép trong Cài đặt"},
        {LoginItemStatus::notFound, "Không khả dụng (bản chưa cài vào Ứng dụng)"},
        {LoginItemStatus::unknown, "—"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StartupTools::loginStatusText(c.status), QString::fromUtf8(c.text));

    TempTree t;
    EXPECT_EQ(LoginItem::status(t.root()), LoginItemStatus::notRegistered);
    t.write(QStringLiteral("kelvaro.desktop"), "[Desktop Entry]\nType=Application\nExec=kelvaro --menubar-only\n");
    EXPECT_EQ(LoginItem::status(t.root()), LoginItemStatus::enabled);
    t.write(QStringLiteral("kelvaro.desktop"), "[Desktop Entry]\nExec=kelvaro\nX-GNOME-Autostart-enabled=false\n");
    EXPECT_EQ(LoginItem::status(t.root()), LoginItemStatus::notRegistered);
    t.write(QStringLiteral("kelvaro.desktop"), "[Desktop Entry]\nExec=kelvaro\nHidden=true\n");
    EXPECT_EQ(LoginItem::status(t.root()), LoginItemStatus::notRegistered);
}
