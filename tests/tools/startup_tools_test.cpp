/*
 * Tests StartupTools, which lists login items from the user's and the system's launch-agent,
 * launch-daemon and desktop autostart folders, and switches one off or on by renaming its file to
 * or from a ".disabled" name. StartupFixture builds a temporary home and root, writes plist or
 * desktop-entry files into them, and hands the tools a Recorder in place of launchctl, so a test
 * can see every call and script the answer. The switch tests first call list() to get an item as
 * the tools saw it and then pass it to disable or enable, which check its path, name and file
 * against that listing. Lines shown to the user are built with L() and compared under EnScope, so
 * both interface languages are exercised.
 */
#include "file_helpers.h"
#include "foundation/lang.h"
#include "plist_fixtures.h"
#include "test_support.h"
#include "tools/startup_tools.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QThread>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// One recorded runner call: the program path and its arguments.
struct Call {
    QString path;
    QStringList args;
};

// A tool runner that records its calls and answers from a script.
struct Recorder {
    QList<Call> calls;
    // The default answer is a failure with code -1. A test that sets no answer sees launchctl as
    // unavailable, so no label is reported as loaded.
    ToolResult answer{-1, {}, QStringLiteral("No such file or directory")};
    ToolRunner runner()
    {
        // The runner captures this Recorder by pointer, so the Recorder must outlive every
        // StartupTools built from it; the fixture owns both for the whole test.
        return [this](const QString& path, const QStringList& args, double timeout) {
            // Every call the tools make is expected to pass a timeout of 20.
            EXPECT_EQ(timeout, 20);
            calls.append({path, args});
            return answer;
        };
    }
};

// TempTree is declared first, so it is built before home and root, whose initialisers call its
// mkdir.
struct StartupFixture {
    TempTree t;
    QString home = t.mkdir(QStringLiteral("home"));
    QString root = t.mkdir(QStringLiteral("root"));
    Recorder launchctl;

    // Each call builds a fresh StartupTools over the same two folders with the recording runner;
    // testMode limits it to the user's folder.
    StartupTools tools(bool testMode = false)
    {
        return StartupTools(home, testMode, StartupTools::System{root, launchctl.runner()});
    }
    // The plist is written as XML, or converted by binaryPlist, so both plist formats go through
    // the same reader.
    QString agent(const QString& name, const QString& body, bool binary = false)
    {
        const QByteArray xml = xmlPlist(body);
        return t.write(QStringLiteral("home/Library/LaunchAgents/") + name, binary ? binaryPlist(xml) : xml);
    }
    // A desktop entry in the user's autostart folder, or under a system config folder of the root.
    QString entry(const QString& name, const char* keys)
    {
        return t.write(QStringLiteral("home/.config/autostart/") + name, desktopEntry(keys));
    }
    QString systemEntry(const QString& configDir, const QString& name, const char* keys)
    {
        return t.write(QStringLiteral("root") + configDir + QStringLiteral("/autostart/") + name,
                       desktopEntry(keys));
    }
    // Puts the group header and the Type line in front of the keys, so callers pass only the keys
    // that matter to them.
    static QByteArray desktopEntry(const char* keys)
    {
        return QByteArray("[Desktop Entry]\nType=Application\n") + keys;
    }
};

// Builds an item with only scope, label and program set, for rules that need no file on disk.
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
    StartupFixture f;
    f.agent(QStringLiteral("x.plist"),
            QStringLiteral(
                "<key>Label</key><string>dev.sample.x</string><key>Program</key><string>/opt/x</string>"
                "<key>RunAtLoad</key><true/>"));
    // Binary and without a Label, so the label comes from the file name with ".plist.disabled"
    // taken off ("y"). The ".disabled" name turns it off, and KeepAlive false counts as
    // run-at-load.
    f.agent(QStringLiteral("y.plist.disabled"), QStringLiteral("<key>KeepAlive</key><false/>"), true);
    // A Label that is not a string is ignored, so the file name "n" is used.
    f.agent(QStringLiteral("n.plist"), QStringLiteral("<key>Label</key><integer>3</integer>"));
    // A dot file and a ".txt" file are skipped; neither shows up in the expected list.
    f.agent(QStringLiteral(".hidden.plist"), QStringLiteral("<key>Label</key><string>h</string>"));
    f.agent(QStringLiteral("x.txt"), QStringLiteral("<key>Label</key><string>t</string>"));
    // An unreadable plist is still listed under its file name, with no program and switched on.
    f.t.write(QStringLiteral("home/Library/LaunchAgents/broken.plist"), "bplist00garbage");
    f.t.write(QStringLiteral("root/Library/LaunchAgents/com.example.a.plist"),
              xmlPlist(QStringLiteral("<key>Label</key><string>com.example.a</string>")));
    // A Disabled key set to true turns a system daemon off even though its file name has no
    // ".disabled".
    f.t.write(QStringLiteral("root/Library/LaunchDaemons/com.example.b.plist"),
              binaryPlist(xmlPlist(QStringLiteral("<key>Label</key><string>com.example.b</string>"
                                                  "<key>Disabled</key><true/>"))));
    // Loaded state comes only from this one launchctl output. The expected lines show the two
    // system labels as loaded and every user item as not loaded.
    f.launchctl.answer = {
        0, QString::fromUtf8(readAll(fixturePath(QStringLiteral("tools/launchctl_list.txt")))), {}};

    const QList<StartupItem> items = f.tools().list();
    QStringList got;
    for (const StartupItem& i : items) {
        got.append(QStringLiteral("%1 %2 [%3] on=%4 loaded=%5 auto=%6")
                       .arg(rawValue(i.scope), i.label, i.program)
                       .arg(i.enabled)
                       .arg(i.loaded)
                       .arg(i.runAtLoad));
    }
    // The order is system agents, then system daemons, then the user's items, each group by label.
    EXPECT_EQ(got, QStringList({
                       QStringLiteral("systemAgent com.example.a [] on=1 loaded=1 auto=0"),
                       QStringLiteral("systemDaemon com.example.b [] on=0 loaded=1 auto=0"),
                       QStringLiteral("user broken [] on=1 loaded=0 auto=0"),
                       QStringLiteral("user dev.sample.x [/opt/x] on=1 loaded=0 auto=1"),
                       QStringLiteral("user n [] on=1 loaded=0 auto=0"),
                       QStringLiteral("user y [] on=0 loaded=0 auto=1"),
                   }));
    // Index 5 is y; its url keeps the ".disabled" name it was found under.
    EXPECT_EQ(items[5].url, f.home + QStringLiteral("/Library/LaunchAgents/y.plist.disabled"));
    ASSERT_EQ(f.launchctl.calls.size(), 1);
    EXPECT_EQ(f.launchctl.calls[0].path, QStringLiteral("/bin/launchctl"));
    EXPECT_EQ(f.launchctl.calls[0].args, QStringList{QStringLiteral("list")});

    // Test mode reads the user's folder only and runs nothing.
    f.launchctl.calls.clear();
    const QList<StartupItem> mine = f.tools(true).list();
    // Four user items remain: x, y, n and broken.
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
        {"<key>Program</key><string></string><key>ProgramArguments</key><array><string>/a</string></array>",
         "", false},
        {"<key>Program</key><integer>1</integer><key>ProgramArguments</key><array><string>/a</string></"
         "array>",
         "/a", false},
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
        // Each case runs in both plist formats, each with a fresh fixture so only one agent is
        // ever listed.
        for (bool binary : {false, true}) {
            StartupFixture f;
            f.agent(QStringLiteral("a.plist"), QString::fromUtf8(c.body), binary);
            const QList<StartupItem> items = f.tools(true).list();
            ASSERT_EQ(items.size(), 1) << c.body;
            EXPECT_EQ(items[0].program, QString::fromUtf8(c.program)) << c.body << binary;
            EXPECT_EQ(items[0].runAtLoad, c.runAtLoad) << c.body << binary;
            // None of the bodies has a Label, so each label comes from the file name "a.plist".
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
    // U+FF21 comes before U+1F600 by code point, though not by its UTF-16 units.
    QList<StartupItem> items = {item(StartupScope::user, "b"),          item(StartupScope::systemDaemon, "a"),
                                item(StartupScope::user, "\U0001F600"), item(StartupScope::systemAgent, "c"),
                                item(StartupScope::user, "\uFF21"),     item(StartupScope::user, "B")};
    StartupTools::sort(items);
    QStringList got;
    for (const StartupItem& i : items)
        got.append(rawValue(i.scope) + u' ' + i.label);
    EXPECT_EQ(got, QStringList({QStringLiteral("systemAgent c"), QStringLiteral("systemDaemon a"),
                                QStringLiteral("user B"), QStringLiteral("user b"),
                                QStringLiteral("user \uFF21"), QStringLiteral("user \U0001F600")}));
}

TEST(StartupToolsRules, ComputedProperties)
{
    const struct {
        const char* label;
        const char* program;
        const char* displayName;
        StartupScope scope;
        bool editable;
        bool driver;
        bool unknown;
    } cases[] = {
        {"dev.x", "/Applications/Foo Bar.app/Contents/MacOS/foo", "Foo Bar", StartupScope::user, true, false,
         false},
        {"dev.x", "/usr/local/bin/foo", "dev.x", StartupScope::user, true, false, true},
        {"dev.x", "/Applications/Foo.APP/x", "dev.x", StartupScope::user, true, false, false},
        {"dev.x", "", "dev.x", StartupScope::user, true, false, true},
        {"dev.x", "/Users/u/bin/sync.sh", "dev.x", StartupScope::user, true, false, true},
        {"dev.x", "/Library/X.PrefPane/Contents/y", "dev.x", StartupScope::user, true, false, false},
        {"com.example.loginhelper", "/usr/bin/h", "com.example.loginhelper", StartupScope::user, true, true,
         true},
        {"com.apple.x", "", "com.apple.x", StartupScope::user, false, false, false},
        {"dev.y", "/Library/Application Support/Example/HIDManager", "dev.y", StartupScope::systemAgent,
         false, true, false},
        {"dev.kext.loader", "", "dev.kext.loader", StartupScope::systemDaemon, false, true, false},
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
    // Scope names match their raw spelling exactly; "System" is no scope.
    EXPECT_EQ(startupScopeFrom(QStringLiteral("systemDaemon")), StartupScope::systemDaemon);
    EXPECT_FALSE(startupScopeFrom(QStringLiteral("System")).has_value());
    EXPECT_EQ(title(StartupScope::user), QStringLiteral("Của bạn (dịch vụ nền – LaunchAgent)"));

    // Built without a System argument; only guardUser is used here, which needs no folder on disk.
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
    // Each status maps to one fixed line; unknown shows a dash.
    for (const auto& c : cases)
        EXPECT_EQ(StartupTools::loginStatusText(c.status), QString::fromUtf8(c.text));

    // The autostart entry named after the program's desktop id; an entry by another name is not it.
    TempTree t;
    // status reads the autostart folder it is given. An empty folder, or an entry under another
    // file name with the same Exec, counts as not registered.
    EXPECT_EQ(LoginItem::status(t.root()), LoginItemStatus::notRegistered);
    t.write(QStringLiteral("kelvaro.desktop"), "[Desktop Entry]\nType=Application\nExec=kelvaro\n");
    EXPECT_EQ(LoginItem::status(t.root()), LoginItemStatus::notRegistered);
    const QString entry = QStringLiteral("net.dovrek.kelvaro.desktop");
    t.write(entry, "[Desktop Entry]\nType=Application\nExec=kelvaro --menubar-only\n");
    EXPECT_EQ(LoginItem::status(t.root()), LoginItemStatus::enabled);
    // The entry under the program's desktop id counts as off when X-GNOME-Autostart-enabled is
    // false or Hidden is true.
    t.write(entry, "[Desktop Entry]\nExec=kelvaro\nX-GNOME-Autostart-enabled=false\n");
    EXPECT_EQ(LoginItem::status(t.root()), LoginItemStatus::notRegistered);
    t.write(entry, "[Desktop Entry]\nExec=kelvaro\nHidden=true\n");
    EXPECT_EQ(LoginItem::status(t.root()), LoginItemStatus::notRegistered);
}

namespace {

// Lists through f.tools(), which records one launchctl "list" call, so callers clear the calls
// afterwards. The leading "/" stops "a.plist" from matching "dev.sample.a.plist". A missing item
// adds a failure and returns an empty item, so the test goes on and fails at its later checks.
StartupItem listed(StartupFixture& f, const QString& name)
{
    const QList<StartupItem> items = f.tools().list();
    for (const StartupItem& i : items) {
        if (i.url.endsWith(u'/' + name))
            return i;
    }
    ADD_FAILURE() << "not listed: " << name.toStdString();
    return {};
}

// No line reads as an empty string, so an expected nullptr message can be compared as QString().
QString textOf(const std::optional<ShownText>& line)
{
    return line ? line->text() : QString();
}

QString agentBody(const char* label, const char* extra = "")
{
    return QStringLiteral("<key>Label</key><string>%1</string>").arg(QString::fromUtf8(label)) +
           QString::fromUtf8(extra);
}

} // namespace

TEST(StartupToolsSwitch, DisableAndEnableRoundTrip)
{
    StartupFixture f;
    const QString on = f.agent(QStringLiteral("dev.sample.sync.plist"),
                               agentBody("dev.sample.sync", "<key>Program</key><string>/opt/sync</string>"));
    const QByteArray content = readAll(on);
    const QString off = on + QStringLiteral(".disabled");
    // A PID of 42 for the label makes the listed item loaded, so disable has something to stop.
    f.launchctl.answer = {0, QStringLiteral("PID\tStatus\tLabel\n42\t0\tdev.sample.sync\n"), {}};
    const StartupItem item = listed(f, QStringLiteral("dev.sample.sync.plist"));
    ASSERT_TRUE(item.loaded);
    f.launchctl.calls.clear();

    const DisableResult d = f.tools().disable(item, {});
    EXPECT_EQ(d.url, off);
    EXPECT_FALSE(d.error.has_value());
    EXPECT_FALSE(d.note.has_value());
    ASSERT_EQ(f.launchctl.calls.size(), 1);
    // The agent is booted out of the user's gui domain under its path before the rename; the file
    // then moves to the ".disabled" name with its bytes unchanged.
    EXPECT_EQ(f.launchctl.calls[0].args,
              QStringList({QStringLiteral("bootout"), QStringLiteral("gui/%1").arg(getuid()), on}));
    EXPECT_FALSE(QFile::exists(on));
    EXPECT_EQ(readAll(off), content);

    const StartupItem disabled = listed(f, QStringLiteral("dev.sample.sync.plist.disabled"));
    EXPECT_FALSE(disabled.enabled);
    f.launchctl.calls.clear();
    // An empty, successful answer: enabling needs no listing, and a successful bootstrap leaves no
    // message.
    f.launchctl.answer = {0, {}, {}};
    const EnableResult e = f.tools().enable(disabled);
    EXPECT_EQ(e.url, on);
    EXPECT_FALSE(e.message.has_value());
    ASSERT_EQ(f.launchctl.calls.size(), 1);
    // Enabling renames first and then bootstraps the restored path.
    EXPECT_EQ(f.launchctl.calls[0].args,
              QStringList({QStringLiteral("bootstrap"), QStringLiteral("gui/%1").arg(getuid()), on}));
    EXPECT_EQ(readAll(on), content);
    EXPECT_FALSE(QFile::exists(off));
}

TEST(StartupToolsSwitch, LaunchctlOutcomes)
{
    const struct {
        const char* name;
        bool enabling;
        ToolResult answer;
        const char* message; // the note of disable, the message of enable; nullptr: none
    } cases[] = {
        {"boot-out refused",
         false,
         {3, {}, QStringLiteral("Boot-out failed: 3: No such process")},
         "Không dừng được ngay (launchctl mã 3) — dịch vụ sẽ dừng từ lần đăng nhập tới."},
        {"launchctl missing",
         false,
         {-1, {}, QStringLiteral("No such file or directory")},
         "Không dừng được ngay (launchctl mã -1) — dịch vụ sẽ dừng từ lần đăng nhập tới."},
        {"bootstrap refused",
         true,
         {5, {}, QStringLiteral("  Bootstrap failed: 5: Input/output error\n")},
         "Đã bật lại; sẽ chạy từ lần đăng nhập tới (Bootstrap failed: 5: Input/output error)."},
        {"bootstrap silent failure", true, {5, {}, {}}, nullptr},
        {"bootstrap timed out",
         true,
         {-2, {}, QStringLiteral("timeout")},
         "Đã bật lại; sẽ chạy từ lần đăng nhập tới (timeout)."},
    };
    for (const auto& c : cases) {
        StartupFixture f;
        const QString name =
            QStringLiteral("dev.sample.a.plist") + QString::fromUtf8(c.enabling ? ".disabled" : "");
        f.agent(name, agentBody("dev.sample.a"));
        // The listing marks the label loaded even with "-" as its PID, so disable tries a
        // boot-out; each case then swaps in its own answer for that call.
        f.launchctl.answer = {0, QStringLiteral("PID\tStatus\tLabel\n-\t0\tdev.sample.a\n"), {}};
        const StartupItem item = listed(f, name);
        f.launchctl.answer = c.answer;
        std::optional<ShownText> text;
        if (c.enabling) {
            const EnableResult r = f.tools().enable(item);
            // A failed boot-out or bootstrap still leaves the file switched, so the url is set in
            // every case. The code or the trimmed error text goes into the note or message. A
            // failing bootstrap with no error text adds nothing.
            EXPECT_TRUE(r.url.has_value()) << c.name;
            text = r.message;
        } else {
            const DisableResult r = f.tools().disable(item, {});
            EXPECT_TRUE(r.url.has_value()) << c.name;
            text = r.note;
        }
        EXPECT_EQ(textOf(text), c.message ? QString::fromUtf8(c.message) : QString()) << c.name;
    }

    // Not loaded: nothing to stop, no note.
    StartupFixture f;
    f.agent(QStringLiteral("dev.sample.b.plist"), agentBody("dev.sample.b"));
    const StartupItem item = listed(f, QStringLiteral("dev.sample.b.plist"));
    f.launchctl.calls.clear();
    const DisableResult r = f.tools().disable(item, {});
    EXPECT_TRUE(r.url.has_value());
    EXPECT_FALSE(r.note.has_value());
    EXPECT_TRUE(f.launchctl.calls.isEmpty());
}

// A line made before a switch of the interface language reads in the new one.
TEST(StartupToolsSwitch, LinesFollowTheLanguage)
{
    const struct {
        const char* name;
        const char* file;
        const char* label;
        const char* other; // a file already holding the other name; nullptr: none
        ToolResult answer;
        const char* en;
    } cases[] = {
        {"Apple's",
         "apple.plist",
         "com.apple.thing",
         nullptr,
         {0, {}, {}},
         "An Apple item — not turned off."},
        {"target taken",
         "taken.plist",
         "dev.sample.taken",
         "taken.plist.disabled",
         {0, {}, {}},
         "A file named taken.plist.disabled already exists."},
        {"boot-out refused",
         "a.plist",
         "dev.sample.a",
         nullptr,
         {3, {}, {}},
         "Could not stop it right away (launchctl code 3) — the service stops from the next login."},
        {"bootstrap refused",
         "a.plist.disabled",
         "dev.sample.a",
         nullptr,
         {5, {}, QStringLiteral("Bootstrap failed: 5")},
         "Turned back on; it runs from the next login (Bootstrap failed: 5)."},
    };
    for (const auto& c : cases) {
        // Each line is made in Vietnamese and read again under English below; the nested EnScope
        // ends first, so the next pass starts in Vietnamese.
        const EnScope vi(false);
        StartupFixture f;
        const QString file = QString::fromUtf8(c.file);
        f.agent(file, agentBody(c.label));
        if (c.other)
            f.agent(QString::fromUtf8(c.other), agentBody("dev.sample.other"));
        f.launchctl.answer = {
            0, QStringLiteral("PID\tStatus\tLabel\n-\t0\t") + QString::fromUtf8(c.label), {}};
        const StartupItem item = listed(f, file);
        f.launchctl.answer = c.answer;
        std::optional<ShownText> line;
        // A file under a ".disabled" name is listed as off, so it goes to enable, and the rest go
        // to disable.
        if (!item.enabled) {
            line = f.tools().enable(item).message;
        } else {
            const DisableResult r = f.tools().disable(item, {});
            // A refusal shows as the error; a launchctl failure after the rename shows as the
            // note.
            line = r.error ? r.error : r.note;
        }
        const EnScope en(true);
        EXPECT_EQ(textOf(line), QString::fromUtf8(c.en)) << c.name;
    }
}

TEST(StartupToolsSwitch, Refusals)
{
    StartupFixture f;
    f.agent(QStringLiteral("mine.plist"),
            agentBody("dev.sample.mine", "<key>Program</key><string>/Applications/Mine Pro.app/x</string>"));
    f.agent(QStringLiteral("apple.plist"), agentBody("com.apple.thing"));
    f.agent(QStringLiteral("taken.plist"), agentBody("dev.sample.taken"));
    f.agent(QStringLiteral("taken.plist.disabled"), agentBody("dev.sample.other"));
    f.agent(QStringLiteral("keyed.plist"), agentBody("dev.sample.keyed", "<key>Disabled</key><true/>"));
    // The subfolder file is never listed; the "subfolder" case below points an item at it.
    f.agent(QStringLiteral("sub/deep.plist"), agentBody("dev.sample.deep"));
    f.t.write(QStringLiteral("root/Library/LaunchAgents/dev.sample.sys.plist"),
              xmlPlist(agentBody("dev.sample.sys")));

    // Copies of a listed item with the url changed stand for paths the listing could not produce.
    StartupItem deep = listed(f, QStringLiteral("mine.plist"));
    deep.url = f.home + QStringLiteral("/Library/LaunchAgents/sub/deep.plist");
    StartupItem dotted = listed(f, QStringLiteral("mine.plist"));
    dotted.url = f.home + QStringLiteral("/Library/LaunchAgents/../LaunchAgents/mine.plist");
    const QSet<QString> pinned = {QStringLiteral("dev.sample.mine")};
    // The same refusal covers the system folder, a subfolder, a path through ".." and an item
    // already under a ".disabled" name.
    const QString onlyMine = L("Chỉ tắt được mục trong LaunchAgents của bạn.");

    const struct {
        const char* name;
        StartupItem item;
        QSet<QString> pinned;
        QString error;
    } cases[] = {
        {"system folder", listed(f, QStringLiteral("dev.sample.sys.plist")), {}, onlyMine},
        {"subfolder", deep, {}, onlyMine},
        {"through ..", dotted, {}, onlyMine},
        {"already off", listed(f, QStringLiteral("taken.plist.disabled")), {}, onlyMine},
        {"Apple's", listed(f, QStringLiteral("apple.plist")), {}, L("Mục của Apple — không tắt.")},
        {"pinned", listed(f, QStringLiteral("mine.plist")), pinned,
         L("%@ đã được ghim là Dịch vụ quan trọng — bỏ ghim trước nếu thật sự muốn tắt.", "Mine Pro")},
        {"target taken",
         listed(f, QStringLiteral("taken.plist")),
         {},
         L("Đã có file %@.", "taken.plist.disabled")},
    };
    for (const auto& c : cases) {
        // Building the cases ran listed() several times, and each listing recorded a "list" call,
        // so the calls are cleared before each refusal is checked.
        f.launchctl.calls.clear();
        const DisableResult r = f.tools().disable(c.item, c.pinned);
        EXPECT_FALSE(r.url.has_value()) << c.name;
        EXPECT_EQ(textOf(r.error), c.error) << c.name;
        EXPECT_TRUE(f.launchctl.calls.isEmpty()) << c.name;
    }

    // Turned off by its own key, not by its name: not ours to turn on.
    const EnableResult keyed = f.tools().enable(listed(f, QStringLiteral("keyed.plist")));
    EXPECT_EQ(textOf(keyed.message), L("Chỉ bật lại được mục {app} đã tắt."));
    // The old name is taken again: both files stay as they are.
    f.agent(QStringLiteral("back.plist.disabled"), agentBody("dev.sample.back"));
    // The name enable would restore is taken by another file. The refusal leaves that file's bytes
    // as written and the ".disabled" file in place.
    const QString mine = f.agent(QStringLiteral("back.plist"), agentBody("dev.sample.new"));
    const EnableResult taken = f.tools().enable(listed(f, QStringLiteral("back.plist.disabled")));
    EXPECT_FALSE(taken.url.has_value());
    EXPECT_EQ(textOf(taken.message), L("Đã có file %@.", "back.plist"));
    EXPECT_EQ(readAll(mine), xmlPlist(agentBody("dev.sample.new")));
}

// A rename the system refuses names the item, what was being done and the folder.
TEST(StartupToolsSwitch, AFolderThatCannotBeWrittenIsNamed)
{
    StartupFixture f;
    f.agent(QStringLiteral("dev.sample.sync.plist"),
            agentBody("dev.sample.sync", "<key>Program</key><string>/Applications/Sync Pro.app/x</string>"));
    f.agent(QStringLiteral("dev.sample.old.plist.disabled"), agentBody("dev.sample.old"));
    const StartupItem on = listed(f, QStringLiteral("dev.sample.sync.plist"));
    const StartupItem off = listed(f, QStringLiteral("dev.sample.old.plist.disabled"));
    // A read-only folder (0555) makes both renames fail; the mode goes back to 0755 so the
    // temporary tree can be removed.
    const QByteArray folder = QFile::encodeName(f.home + QStringLiteral("/Library/LaunchAgents"));
    ASSERT_EQ(chmod(folder.constData(), 0555), 0);
    DisableResult d;
    EnableResult e;
    // The default answer fails the listing, so neither item is loaded and no launchctl call comes
    // before the failed rename.
    withoutAccessOverride([&] {
        d = f.tools().disable(on, {});
        e = f.tools().enable(off);
    });
    chmod(folder.constData(), 0755);
    EXPECT_FALSE(d.url.has_value());
    EXPECT_FALSE(e.url.has_value());
    for (const bool english : {false, true}) {
        const EnScope language(english);
        const QString why = L("không có quyền ghi vào đây");
        // The reason and the folder, shown home-relative, are rendered in the language in force
        // when text() is read.
        EXPECT_EQ(textOf(d.error),
                  L("Không tắt được %@: %@ (thư mục %@).", "Sync Pro", why, "~/Library/LaunchAgents"));
        EXPECT_EQ(textOf(e.message), L("Không bật lại được %@: %@ (thư mục %@).", "dev.sample.old", why,
                                       "~/Library/LaunchAgents"));
    }
    EXPECT_TRUE(QFile::exists(on.url));
    EXPECT_TRUE(QFile::exists(off.url));
}

TEST(StartupToolsSwitch, NeverReplacesAFileThatAppearsMeanwhile)
{
    StartupFixture f;
    const QString on = f.agent(QStringLiteral("dev.sample.race.plist"), agentBody("dev.sample.race"));
    f.launchctl.answer = {0, QStringLiteral("PID\tStatus\tLabel\n1\t0\tdev.sample.race\n"), {}};
    const StartupItem item = listed(f, QStringLiteral("dev.sample.race.plist"));

    // The user's own file lands on the target name while the agent is being stopped.
    const QString off = on + QStringLiteral(".disabled");
    // The runner writes the ".disabled" file during the boot-out. disable must still refuse at the
    // rename and not overwrite the user's file, which only a check made after launchctl returns
    // can do.
    const StartupTools racing(
        f.home, false,
        StartupTools::System{f.root, [&](const QString&, const QStringList&, double) {
                                 f.t.write(QStringLiteral(
                                               "home/Library/LaunchAgents/dev.sample.race.plist.disabled"),
                                           "user data");
                                 return ToolResult{0, {}, {}};
                             }});
    const DisableResult r = racing.disable(item, {});
    EXPECT_FALSE(r.url.has_value());
    EXPECT_EQ(textOf(r.error), L("Đã có file %@.", "dev.sample.race.plist.disabled"));
    EXPECT_EQ(readAll(off), QByteArray("user data"));
    EXPECT_TRUE(QFile::exists(on));

    // Changed since it was listed: left alone, and not stopped either.
    QFile::remove(off);
    // The rewrite needs a later modification time than the one recorded when the item was listed.
    QThread::msleep(25); // file times move in clock ticks, late ones on a busy machine
    f.agent(QStringLiteral("dev.sample.race.plist"),
            agentBody("dev.sample.race", "<key>RunAtLoad</key><true/>"));
    f.launchctl.calls.clear();
    const DisableResult changed = f.tools().disable(item, {});
    EXPECT_EQ(textOf(changed.error),
              L("%@: đã thay đổi từ lúc quét — bỏ qua, hãy quét lại.", "dev.sample.race.plist"));
    EXPECT_TRUE(QFile::exists(on));
    // The change is caught before launchctl is called, so the agent is left running and the file
    // stays where it is.
    EXPECT_TRUE(f.launchctl.calls.isEmpty());
}

namespace {

// Like the line in ReadsTheThreeFolders, but with the display name, which depends on the language
// for autostart entries.
QString itemLine(const StartupItem& i)
{
    return QStringLiteral("%1 %2 \"%3\" [%4] on=%5 loaded=%6 auto=%7")
        .arg(rawValue(i.scope), i.label, i.displayName(), i.program)
        .arg(i.enabled)
        .arg(i.loaded)
        .arg(i.runAtLoad);
}

// A home whose desktop starts things at login: the user's entries, the system's in two config
// folders, and the program's own entry.
void fillAutostart(StartupFixture& f)
{
    // Name[vi] gives the Vietnamese display name. The program is Exec's first word, so "--min %U"
    // is dropped.
    f.entry(QStringLiteral("sync.desktop"),
            "Name=Sync Client\nName[vi]=Đồng bộ\nExec=/usr/bin/sync-client --min %U\n");
    f.entry(QStringLiteral("nightly.desktop.disabled"), "Name=Nightly\nExec=/home/u/bin/nightly.sh\n");
    // Hidden in the user's folder turns off the system entry of the same file name; the listing
    // shows it with that entry's name and program.
    f.entry(QStringLiteral("tracker.desktop"), "Hidden=true\n");
    f.entry(QStringLiteral("quiet.desktop"), "Name=Quiet\nExec=quiet\nX-GNOME-Autostart-enabled=false\n");
    // The text file, the dot file and the program's own entry are left out of the listing.
    f.entry(QStringLiteral("notes.txt"), "Name=Not an entry\n");
    f.entry(QStringLiteral(".hidden.desktop"), "Name=Hidden file\n");
    f.entry(QStringLiteral("net.dovrek.kelvaro.desktop"), "Name=Kelvaro\nExec=kelvaro --menubar-only\n");
    // A user entry with the same file name shadows this one, so it is not listed on its own.
    f.systemEntry(QStringLiteral("/etc/xdg"), QStringLiteral("sync.desktop"),
                  "Name=System sync\nExec=/usr/bin/sync-client\nX-GNOME-Autostart-enabled=false\n");
    f.systemEntry(QStringLiteral("/etc/xdg"), QStringLiteral("tracker.desktop"),
                  "Name=Tracker\nExec=/usr/libexec/tracker\n");
    f.systemEntry(QStringLiteral("/etc/xdg"), QStringLiteral("at-spi.desktop"),
                  "Name=AT-SPI D-Bus Bus\nExec=/usr/libexec/at-spi-bus-launcher --launch-immediately\n");
    f.systemEntry(QStringLiteral("/etc/xdg"), QStringLiteral("user-dirs.desktop"),
                  "Name=User folders update\nExec=xdg-user-dirs-update\n");
    // The vendor folder comes first in configDirs, so its Hidden at-spi entry wins over the one in
    // /etc/xdg.
    f.systemEntry(QStringLiteral("/etc/xdg/vendor"), QStringLiteral("at-spi.desktop"),
                  "Name=AT-SPI (vendor)\nHidden=true\n");
}

StartupTools autostartTools(StartupFixture& f, bool testMode = false)
{
    StartupTools::System sys{f.root, f.launchctl.runner()};
    // Order sets precedence: an entry in an earlier folder shadows one of the same name in a later
    // one.
    sys.configDirs = {QStringLiteral("/etc/xdg/vendor"), QStringLiteral("/etc/xdg")};
    return StartupTools(f.home, testMode, sys);
}

StartupItem listedIn(const QList<StartupItem>& items, const QString& name)
{
    for (const StartupItem& i : items)
        if (i.url.endsWith(u'/' + name))
            return i;
    ADD_FAILURE() << "not listed: " << name.toStdString();
    return {};
}

} // namespace

// The desktop's autostart entries stand in for launch agents: the user's and every account's.
TEST(StartupToolsAutostart, ListsUserAndSystemEntries)
{
    StartupFixture f;
    fillAutostart(f);
    f.agent(QStringLiteral("x.plist"), agentBody("dev.sample.x"));
    // The listing marks "sync" as running, yet every autostart line shows loaded=0: launchctl's
    // list is not applied to autostart entries.
    f.launchctl.answer = {0, QStringLiteral("PID\tStatus\tLabel\n1\t0\tsync\n"), {}};

    const EnScope vi(false);
    const QList<StartupItem> items = autostartTools(f).list();
    QStringList got;
    for (const StartupItem& i : items)
        got.append(itemLine(i));
    EXPECT_EQ(got, QStringList({
                       u8("systemAutostart at-spi \"AT-SPI (vendor)\" [] on=0 loaded=0 auto=1"),
                       u8("systemAutostart user-dirs \"User folders update\" [xdg-user-dirs-update] on=1 "
                          "loaded=0 auto=1"),
                       u8("user dev.sample.x \"dev.sample.x\" [] on=1 loaded=0 auto=0"),
                       u8("userAutostart nightly \"Nightly\" [/home/u/bin/nightly.sh] on=0 loaded=0 auto=1"),
                       u8("userAutostart quiet \"Quiet\" [quiet] on=0 loaded=0 auto=1"),
                       u8("userAutostart sync \"Đồng bộ\" [/usr/bin/sync-client] on=1 loaded=0 auto=1"),
                       // Hidden for this user: named as the system's entry it hides.
                       u8("userAutostart tracker \"Tracker\" [/usr/libexec/tracker] on=0 loaded=0 auto=1"),
                   }));
    const StartupItem sync = listedIn(items, QStringLiteral("sync.desktop"));
    EXPECT_EQ(sync.url, f.home + QStringLiteral("/.config/autostart/sync.desktop"));
    {
        const EnScope en(true);
        // Read under English, the same item takes Name instead of Name[vi].
        EXPECT_EQ(sync.displayName(), QStringLiteral("Sync Client"));
    }
    // Which of them may be switched, and which came from no installed program.
    const struct {
        const char* name;
        bool editable;
        bool unknown;
    } kinds[] = {
        {"sync.desktop", true, false},       {"nightly.desktop.disabled", true, true},
        {"quiet.desktop", true, false},      {"tracker.desktop", true, false},
        {"user-dirs.desktop", false, false}, {"at-spi.desktop", false, false},
    };
    for (const auto& k : kinds) {
        const StartupItem i = listedIn(items, QString::fromUtf8(k.name));
        EXPECT_EQ(i.editable(), k.editable) << k.name;
        EXPECT_EQ(i.isUnknownSource(), k.unknown) << k.name;
    }

    // Test mode reads the user's folder only.
    const QList<StartupItem> mine = autostartTools(f, true).list();
    // Four user autostart entries plus the one launch agent.
    EXPECT_EQ(mine.size(), 5);
    EXPECT_TRUE(std::all_of(mine.cbegin(), mine.cend(),
                            [](const StartupItem& i) { return i.scope != StartupScope::systemAutostart; }));
}

// The user's folder is $XDG_CONFIG_HOME/autostart of this user's home, else the home's
// .config/autostart; the system's are under each of $XDG_CONFIG_DIRS, else /etc/xdg.
TEST(StartupToolsAutostart, Folders)
{
    StartupFixture f;
    const StartupTools defaults(f.home, false, StartupTools::System{f.root, f.launchctl.runner()});
    EXPECT_EQ(defaults.autostartFolder(), f.home + QStringLiteral("/.config/autostart"));
    // With no folders given, the system folder is /etc/xdg/autostart under the fixture root.
    EXPECT_EQ(defaults.systemAutostartFolders(), QStringList{f.root + QStringLiteral("/etc/xdg/autostart")});

    // A link to the folder is followed once, so its entries are listed and switched where they are.
    const QString real = f.t.mkdir(QStringLiteral("dotfiles/autostart"));
    f.t.write(QStringLiteral("dotfiles/autostart/a.desktop"), "[Desktop Entry]\nName=A\nExec=a\n");
    f.t.mkdir(QStringLiteral("home/.config"));
    // The home's .config/autostart is made a link to a folder elsewhere.
    ASSERT_TRUE(makeLink(real, f.home + QStringLiteral("/.config/autostart")));
    StartupTools::System linked{f.root, f.launchctl.runner()};
    const StartupTools tools(f.home, true, linked);
    EXPECT_EQ(tools.autostartFolder(), real);
    const QList<StartupItem> items = tools.list();
    ASSERT_EQ(items.size(), 1);
    const DisableResult r = tools.disable(items[0], {});
    // The rename happens in the link's target, so the link itself stays in place.
    EXPECT_EQ(r.url, real + QStringLiteral("/a.desktop.disabled")) << textOf(r.error).toStdString();

    StartupTools::System given{f.root, f.launchctl.runner()};
    given.autostart = f.t.mkdir(QStringLiteral("elsewhere"));
    // A folder set in System replaces the default.
    EXPECT_EQ(StartupTools(f.home, false, given).autostartFolder(), given.autostart);
}

TEST(StartupToolsAutostart, TurnsAUserEntryOffAndOnByItsName)
{
    StartupFixture f;
    fillAutostart(f);
    const QString on = f.home + QStringLiteral("/.config/autostart/sync.desktop");
    const QByteArray content = readAll(on);
    const QString off = on + QStringLiteral(".disabled");
    const StartupTools tools = autostartTools(f);
    f.launchctl.calls.clear();

    const DisableResult d = tools.disable(listedIn(tools.list(), QStringLiteral("sync.desktop")), {});
    EXPECT_EQ(d.url, off);
    EXPECT_FALSE(d.error.has_value());
    // Turning an entry off or on only takes effect at the next login, and the note says so.
    EXPECT_EQ(textOf(d.note), L("Có hiệu lực từ lần đăng nhập tới — chương trình đang chạy không bị dừng."));
    EXPECT_FALSE(QFile::exists(on));
    EXPECT_EQ(readAll(off), content);
    const StartupItem disabled = listedIn(tools.list(), QStringLiteral("sync.desktop.disabled"));
    EXPECT_FALSE(disabled.enabled);

    const EnableResult e = tools.enable(disabled);
    EXPECT_EQ(e.url, on);
    EXPECT_FALSE(e.message.has_value());
    EXPECT_EQ(textOf(e.note), L("Có hiệu lực từ lần đăng nhập tới."));
    EXPECT_EQ(readAll(on), content);
    EXPECT_FALSE(QFile::exists(off));
    EXPECT_TRUE(listedIn(tools.list(), QStringLiteral("sync.desktop")).enabled);
    // Nothing to stop or load: the desktop starts entries itself.
    EXPECT_TRUE(std::none_of(f.launchctl.calls.cbegin(), f.launchctl.calls.cend(),
                             [](const Call& c) { return c.args.first() != QStringLiteral("list"); }));
}

TEST(StartupToolsAutostart, Refusals)
{
    StartupFixture f;
    fillAutostart(f);
    f.entry(QStringLiteral("taken.desktop"), "Name=Taken\nExec=t\n");
    f.entry(QStringLiteral("taken.desktop.disabled"), "Name=Other\nExec=o\n");
    f.entry(QStringLiteral("shadow.desktop"), "Name=Shadow\nExec=/usr/bin/shadow\n");
    // The same entry, switched on, in a system folder: turning off the user's copy would let it
    // start, so disable refuses.
    f.systemEntry(QStringLiteral("/etc/xdg"), QStringLiteral("shadow.desktop"),
                  "Name=Shadow\nExec=/usr/bin/shadow\n");
    f.entry(QStringLiteral("quietsys.desktop"), "Name=Quiet too\nExec=/usr/bin/q\n");
    // The vendor folder's Hidden entry comes first and hides the one in /etc/xdg, so turning off
    // the user's copy lets nothing start instead.
    f.systemEntry(QStringLiteral("/etc/xdg/vendor"), QStringLiteral("quietsys.desktop"), "Hidden=true\n");
    f.systemEntry(QStringLiteral("/etc/xdg"), QStringLiteral("quietsys.desktop"),
                  "Name=Q\nExec=/usr/bin/q\n");
    const StartupTools tools = autostartTools(f);
    const QList<StartupItem> items = tools.list();
    StartupItem deep = listedIn(items, QStringLiteral("sync.desktop"));
    deep.url = f.home + QStringLiteral("/.config/autostart/sub/sync.desktop");

    // The autostart refusal names the user's folder, shown home-relative.
    const QString onlyMine = L("Chỉ tắt được mục trong thư mục tự chạy của bạn (%@).", "~/.config/autostart");
    const struct {
        const char* name;
        StartupItem item;
        QString error;
    } cases[] = {
        {"system entry", listedIn(items, QStringLiteral("user-dirs.desktop")), onlyMine},
        {"subfolder", deep, onlyMine},
        {"already off", listedIn(items, QStringLiteral("nightly.desktop.disabled")), onlyMine},
        {"target taken", listedIn(items, QStringLiteral("taken.desktop")),
         L("Đã có file %@.", "taken.desktop.disabled")},
        {"a system entry would start instead", listedIn(items, QStringLiteral("shadow.desktop")),
         L("%@ cũng có trong thư mục hệ thống %@ — tắt bản của bạn thì bản đó sẽ tự chạy thay, nên không "
           "tắt.",
           "Shadow", f.root + QStringLiteral("/etc/xdg/autostart"))},
    };
    for (const auto& c : cases) {
        const DisableResult r = tools.disable(c.item, {});
        EXPECT_FALSE(r.url.has_value()) << c.name;
        EXPECT_EQ(textOf(r.error), c.error) << c.name;
    }
    EXPECT_TRUE(QFile::exists(f.home + QStringLiteral("/.config/autostart/shadow.desktop")));
    // The system's entry of that name is off in its most important folder: nothing starts instead.
    EXPECT_TRUE(tools.disable(listedIn(items, QStringLiteral("quietsys.desktop")), {}).url.has_value());

    // Off by its own keys, not by its name: not ours to turn on.
    for (const char* name : {"tracker.desktop", "quiet.desktop"})
        EXPECT_EQ(textOf(tools.enable(listedIn(items, QString::fromUtf8(name))).message),
                  L("Chỉ bật lại được mục {app} đã tắt."))
            << name;
}

// A rename the system refuses names the item, what was being done and the folder.
TEST(StartupToolsAutostart, AFolderThatCannotBeWrittenIsNamed)
{
    StartupFixture f;
    fillAutostart(f);
    const StartupTools tools = autostartTools(f);
    const QList<StartupItem> items = tools.list();
    const QString folder = f.home + QStringLiteral("/.config/autostart");
    // The read-only folder makes both renames fail. Neither entry needs launchctl, so the failure
    // comes at the rename itself.
    ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), 0555), 0);
    DisableResult d;
    EnableResult e;
    withoutAccessOverride([&] {
        d = tools.disable(listedIn(items, QStringLiteral("sync.desktop")), {});
        e = tools.enable(listedIn(items, QStringLiteral("nightly.desktop.disabled")));
    });
    chmod(QFile::encodeName(folder).constData(), 0755);
    EXPECT_FALSE(d.url.has_value());
    EXPECT_FALSE(e.url.has_value());
    for (const bool english : {false, true}) {
        const EnScope language(english);
        EXPECT_EQ(textOf(d.error),
                  L("Không tắt được %@: %@ (thư mục %@).", english ? "Sync Client" : "Đồng bộ",
                    L("không có quyền ghi vào đây"), "~/.config/autostart"));
        EXPECT_EQ(textOf(e.message), L("Không bật lại được %@: %@ (thư mục %@).", "Nightly",
                                       L("không có quyền ghi vào đây"), "~/.config/autostart"));
    }
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/sync.desktop")));
}
