/*
 * Checks AppTools over a temporary tree with a fake root and home. It lists application bundles
 * and reads each bundle's Info.plist for identifier and version, gives a reason when a bundle may
 * not be removed, and finds leftover files in the home Library by name and identifier. It also
 * moves the bundle, then the leftovers, into a trash under the data home. Fixture stubs the System
 * hooks: running looks up a set of ids, and run records each command and returns a failure, so no
 * outside program starts. Test mode limits the work to the home Applications folder and runs no
 * command.
 */
#include "file_helpers.h"
#include "foundation/lang.h"
#include "plist_fixtures.h"
#include "test_support.h"
#include "tools/app_tools.h"
#include "tools/tools_rules.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include <unistd.h>

#include <functional>
#include <memory>

namespace {

// Builds the body of a plist dictionary, with the identifier and version keys only when they are
// given, followed by any raw XML in extra.
QString info(const char* id, const char* version = nullptr, const char* extra = "")
{
    QString body;
    if (id)
        body += QStringLiteral("<key>CFBundleIdentifier</key><string>%1</string>").arg(QString::fromUtf8(id));
    if (version)
        body += QStringLiteral("<key>CFBundleShortVersionString</key><string>%1</string>")
                    .arg(QString::fromUtf8(version));
    return body + QString::fromUtf8(extra);
}

// A bundle with its Info.plist, in the XML form or the binary one.
QString bundle(const TempTree& t, const QString& rel, const QString& body, bool binary = false)
{
    const QByteArray xml = xmlPlist(body);
    // binaryPlist turns the same XML into the binary form, so both readers see identical content.
    t.write(rel + QStringLiteral("/Contents/Info.plist"), binary ? binaryPlist(xml) : xml);
    // A 5000-byte executable gives every bundle a nonzero size on disk.
    t.write(rel + QStringLiteral("/Contents/MacOS/main"), QByteArray(5000, 'x'));
    return t.path(rel);
}

struct Fixture {
    TempTree t;
    QString home = t.mkdir(QStringLiteral("home"));
    QString root = t.mkdir(QStringLiteral("root"));
    Trash trash = Trash::inDataHome(home + QStringLiteral("/.local/share"));
    QSet<QString> runningIds;
    // Shared, so every AppTools made by tools() records into the one list the test reads.
    std::shared_ptr<QList<QStringList>> calls = std::make_shared<QList<QStringList>>();

    AppTools tools(bool testMode = false) const
    {
        AppTools::System sys;
        sys.root = root;
        sys.ownBundle = t.path(QStringLiteral("root/Applications/Kelvaro.app"));
        // Captures a copy of runningIds when tools() is called, so runningIds must be set before
        // the tools are made.
        sys.running = [ids = runningIds](const AppEntry& a) { return ids.contains(a.bundleId); };
        sys.run = [calls = calls](const QString& path, const QStringList& args, double timeout) {
            calls->append(QStringList{path} + args + QStringList{QString::number(timeout)});
            // Returns exit code -1 with an error text, as if the command did not exist.
            return ToolResult{-1, {}, QStringLiteral("No such file or directory")};
        };
        sys.trash = trash;
        return AppTools(home, testMode, sys);
    }
};

QStringList names(const QList<AppEntry>& apps, const QString& root)
{
    QStringList out;
    for (const AppEntry& a : apps)
        out.append(a.name + QStringLiteral(" @") + a.url.mid(root.size()));
    return out;
}

} // namespace

TEST(AppToolsList, FoldersOrderAndNames)
{
    Fixture f;
    bundle(f.t, QStringLiteral("root/Applications/Foo.app"), info("dev.sample.foo", "1.2"));
    bundle(f.t, QStringLiteral("root/Applications/beta.app"), info("dev.sample.beta"));
    bundle(f.t, QStringLiteral("root/Applications/Adobe Photoshop 2024/Adobe Photoshop 2024.app"),
           info("dev.adobe.ps"));
    bundle(f.t, QStringLiteral("root/Applications/Utilities/Disk Utility.app"),
           info("com.apple.DiskUtility"));
    bundle(f.t, QStringLiteral("root/Applications/Tools 1.5/Hidden.app"), info("dev.sample.hidden"));
    bundle(f.t, QStringLiteral("root/Applications/.Secret.app"), info("dev.sample.secret"));
    f.t.write(QStringLiteral("root/Applications/readme.txt"), "x");
    bundle(f.t, QStringLiteral("home/Applications/Foo.app"), info("dev.sample.foo2"), true);
    bundle(f.t, QStringLiteral("home/Applications/Alpha.app"), info("dev.sample.alpha"));
    bundle(f.t, QStringLiteral("home/Applications/Bar.app"),
           info("dev.sample.bar", nullptr, "<key>CFBundleDisplayName</key><string>Baz</string>"));

    // Of nine bundles six are listed, sorted by name without regard to letter case. The bundles
    // under Utilities and "Tools 1.5" and the hidden one are left out. Names come from the folder,
    // not CFBundleDisplayName, so Bar is not shown as Baz. Of the two Foo entries, the root one
    // comes first.
    EXPECT_EQ(
        names(f.tools().list(false), f.t.root()),
        QStringList(
            {QStringLiteral(
                 "Adobe Photoshop 2024 @/root/Applications/Adobe Photoshop 2024/Adobe Photoshop 2024.app"),
             QStringLiteral("Alpha @/home/Applications/Alpha.app"),
             QStringLiteral("Bar @/home/Applications/Bar.app"),
             QStringLiteral("beta @/root/Applications/beta.app"),
             QStringLiteral("Foo @/root/Applications/Foo.app"),
             QStringLiteral("Foo @/home/Applications/Foo.app")}));
    // In test mode only the home folder's applications.
    EXPECT_EQ(f.tools(true).list(false).size(), 3);
    // The three are the home folder's Foo, Alpha and Bar.
    EXPECT_EQ(f.tools(true).appDirs(), QStringList{f.home + QStringLiteral("/Applications")});
}

TEST(AppToolsList, EntryFromInfoPlist)
{
    Fixture f;
    // Each case gives the expected name, identifier and version; an identifier that is missing,
    // unreadable, not a string, or not well formed comes back empty, while the name still comes
    // from the folder.
    const struct {
        const char* rel;
        QByteArray plist; // empty: none
        const char* name;
        const char* id;
        const char* version;
    } cases[] = {
        {"Xml.app", xmlPlist(info("dev.sample.xml", "2.0")), "Xml", "dev.sample.xml", "2.0"},
        {"Binary.app", binaryPlist(xmlPlist(info("dev.sample.bin", "3.1"))), "Binary", "dev.sample.bin",
         "3.1"},
        {"Google Chrome.app", xmlPlist(info("com.google.Chrome")), "Google Chrome", "com.google.Chrome", ""},
        {"None.app", QByteArray(), "None", "", ""},
        {"Broken.app", QByteArray("<plist><dict><key>CFBundleIdentifier</key>"), "Broken", "", ""},
        {"Number.app", xmlPlist(QStringLiteral("<key>CFBundleIdentifier</key><integer>7</integer>")),
         "Number", "", ""},
        {"Escape.app", xmlPlist(info("../../Preferences")), "Escape", "", ""},
        {"Slash.app", xmlPlist(info("dev/sample")), "Slash", "", ""},
        // 2^40 arrays when read out: refused, the rest of the entry still read.
        {"Doubling.app", doublingBinary(40), "Doubling", "", ""},
    };
    for (const auto& c : cases) {
        const QString rel = QStringLiteral("home/Applications/") + QString::fromUtf8(c.rel);
        // 8192 bytes, so the measured size must be at least that much.
        f.t.write(rel + QStringLiteral("/Contents/MacOS/main"), QByteArray(8192, 'x'));
        if (!c.plist.isEmpty())
            f.t.write(rel + QStringLiteral("/Contents/Info.plist"), c.plist);
        // With true the entry's size is measured; with false it is left at zero, as the line after
        // the checks shows.
        const std::optional<AppEntry> e = f.tools().entry(f.t.path(rel), true);
        ASSERT_TRUE(e.has_value()) << c.rel;
        EXPECT_EQ(e->name, QString::fromUtf8(c.name)) << c.rel;
        EXPECT_EQ(e->bundleId, QString::fromUtf8(c.id)) << c.rel;
        EXPECT_EQ(e->version, QString::fromUtf8(c.version)) << c.rel;
        EXPECT_GE(e->size, 8192) << c.rel;
        EXPECT_EQ(f.tools().entry(f.t.path(rel), false)->size, 0) << c.rel;
    }
}

TEST(AppToolsRules, UnusedDays)
{
    // A fixed instant makes the day counts exact.
    const QDateTime now(QDate(2025, 6, 1), QTime(12, 0), QTimeZone::utc());
    const struct {
        qint64 hoursAgo; // -1: never used
        qint64 days;
        bool longUnused;
    } cases[] = {
        {-1, -1, false},
        {23, 0, false},
        {25, 1, false},
        {90LL * 24, 90, false},
        {91LL * 24 - 1, 90, false},
        {91LL * 24, 91, true},
    };
    for (const auto& c : cases) {
        AppEntry a;
        if (c.hoursAgo >= 0)
            a.lastUsed = now.addSecs(-c.hoursAgo * 3600);
        EXPECT_EQ(a.unusedDays(now).value_or(-1), c.days) << c.hoursAgo;
        EXPECT_EQ(a.longUnused(now), c.longUnused) << c.hoursAgo;
    }
}

TEST(AppToolsRules, BlockReasons)
{
    Fixture f;
    f.runningIds = {QStringLiteral("dev.sample.busy")};
    bundle(f.t, QStringLiteral("root/System/Applications/Calculator.app"), info("dev.sample.calc"));
    f.t.mkdir(QStringLiteral("root/Applications"));
    // Calculator in Applications is a link to the copy under System/Applications, and the first
    // case expects it to be blocked as a system app.
    ASSERT_TRUE(makeLink(f.t.path(QStringLiteral("root/System/Applications/Calculator.app")),
                         f.t.path(QStringLiteral("root/Applications/Calculator.app"))));
    const struct {
        const char* rel;
        const char* id;
        bool checkRunning;
        const char* reason; // nullptr: removable
    } cases[] = {
        {"root/Applications/Calculator.app", "dev.sample.calc", false,
         "App hệ thống của macOS — không gỡ được."},
        {"root/Applications/NoId.app", "", false,
         "Không đọc được mã nhận dạng (bundle id) — không gỡ để tránh nhầm."},
        {"root/Applications/Safari.app", "com.apple.Safari", false,
         "App của Apple — macOS cần/quản lý, Kelvaro không gỡ."},
        {"root/Applications/Copy.app", "net.dovrek.kelvaro", false, "Đây là chính Kelvaro."},
        {"root/Applications/Kelvaro.app", "dev.sample.renamed", false, "Đây là chính Kelvaro."},
        {"home/Downloads/Foo.app", "dev.sample.foo", false, "App không nằm trong thư mục Ứng dụng."},
        {"root/Volumes/External/Foo.app", "dev.sample.foo", false, "App không nằm trong thư mục Ứng dụng."},
        {"root/Applications/Busy.app", "dev.sample.busy", true,
         "App đang chạy — hãy thoát app trước rồi gỡ."},
        {"root/Applications/Busy.app", "dev.sample.busy", false, nullptr},
        {"root/Applications/Sub/Foo.app", "dev.sample.foo", true, nullptr},
        {"home/Applications/Foo.app", "dev.sample.foo", true, nullptr},
        {"root/Applications/com.apple.txt.app", "dev.Com.apple.x", false, nullptr},
    };
    for (const auto& c : cases) {
        AppEntry a;
        a.url = f.t.path(QString::fromUtf8(c.rel));
        a.bundleId = QString::fromUtf8(c.id);
        const std::optional<AppBlock> why = f.tools().block(a, c.checkRunning);
        EXPECT_EQ(why ? why->text.text() : QString(), c.reason ? QString::fromUtf8(c.reason) : QString())
            << c.rel;
    }
    // Test mode trusts the home folder's applications only.
    AppEntry system;
    system.url = f.t.path(QStringLiteral("root/Applications/Foo.app"));
    system.bundleId = QStringLiteral("dev.sample.foo");
    const std::optional<AppBlock> outside = f.tools(true).block(system, false);
    ASSERT_TRUE(outside.has_value());
    EXPECT_EQ(outside->text.text(), L("App không nằm trong thư mục Ứng dụng."));
}

TEST(AppToolsLeftovers, NameRules)
{
    Fixture f;
    const struct {
        const char* rel; // below home/Library
        bool found;
    } cases[] = {
        {"Application Support/Notes Pro", true},
        {"Application Support/Notes", false},
        {"Application Support/dev.sample.notes.helper", false},
        {"Caches/dev.sample.notes", true},
        {"Caches/.dev.sample.notes", false},
        {"Preferences/dev.sample.notes.plist", true},
        {"Preferences/DEV.SAMPLE.NOTES.PLIST", true},
        {"Preferences/dev.sample.notes.agent.plist", false},
        {"Preferences/notes pro", false},
        {"Containers/dev.sample.notes", true},
        {"Group Containers/ABCDE12345.dev.sample.notes", true},
        {"Group Containers/group.dev.sample.notes", false},
        {"Group Containers/ABCDE-1234.dev.sample.notes", false},
        {"Group Containers/ABCDE123456.dev.sample.notes", false},
        {"Saved Application State/dev.sample.notes.savedstate", true},
        {"Logs/notes pro", true},
        {"HTTPStorages/dev.sample.notes.binarycookies", true},
        {"WebKit/dev.sample.notes", true},
        {"LaunchAgents/dev.sample.notes.plist", true},
        {"Other/dev.sample.notes", false},
        {"Caches/deeper/dev.sample.notes", false},
    };
    QStringList want;
    for (const auto& c : cases) {
        f.t.write(QStringLiteral("home/Library/") + QString::fromUtf8(c.rel), "data");
        if (c.found)
            want.append(QString::fromUtf8(c.rel));
    }
    AppEntry app;
    app.name = QStringLiteral("Notes Pro");
    app.bundleId = QStringLiteral("dev.sample.notes");
    const QList<Leftover> found = f.tools().leftovers(app);
    QStringList got;
    for (const Leftover& l : found) {
        // Adding 9 skips the "/Library/" after the home path, leaving the path relative to the
        // Library.
        got.append(l.url.mid(f.home.size() + 9));
        // dir is the first component of that relative path, the Library folder the leftover was
        // found in.
        EXPECT_EQ(l.dir, l.url.mid(f.home.size() + 9).section(u'/', 0, 0));
        EXPECT_GT(l.size, 0);
    }
    // Table order: Application Support, Caches, Preferences, Containers, Group Containers, ...
    EXPECT_EQ(got, QStringList({QStringLiteral("Application Support/Notes Pro"),
                                QStringLiteral("Caches/dev.sample.notes"),
                                QStringLiteral("Preferences/DEV.SAMPLE.NOTES.PLIST"),
                                QStringLiteral("Preferences/dev.sample.notes.plist"),
                                QStringLiteral("Containers/dev.sample.notes"),
                                QStringLiteral("Group Containers/ABCDE12345.dev.sample.notes"),
                                QStringLiteral("Saved Application State/dev.sample.notes.savedstate"),
                                QStringLiteral("Logs/notes pro"),
                                QStringLiteral("HTTPStorages/dev.sample.notes.binarycookies"),
                                QStringLiteral("WebKit/dev.sample.notes"),
                                QStringLiteral("LaunchAgents/dev.sample.notes.plist")}));
    // The folders' labels are made when a line is read: found in Vietnamese, read in English.
    {
        // EnScope switches to English only for this block and puts the previous language back when
        // it ends.
        const EnScope en(true);
        EXPECT_EQ(
            UninstallRules::leftoverLine(found.first(), QStringLiteral("~/Library/Application Support")),
            QStringLiteral("Application data · ~/Library/Application Support · may hold your data"));
        EXPECT_EQ(UninstallRules::leftoverLine(found[1], QStringLiteral("~/Library/Caches")),
                  QStringLiteral("Caches · ~/Library/Caches"));
        EXPECT_EQ(UninstallRules::leftoverLine(found[8], QStringLiteral("~/Library/HTTPStorages")),
                  QStringLiteral("Cookie/HTTP · ~/Library/HTTPStorages"));
    }
    // Outside the block the same entries give the Vietnamese labels.
    EXPECT_EQ(UninstallRules::leftoverLine(found.first(), QStringLiteral("~/Library/Application Support")),
              L("Dữ liệu ứng dụng") + QStringLiteral(" · ~/Library/Application Support") +
                  L(" · có thể chứa dữ liệu của bạn"));

    // A name of two characters matches no folder, however many code points they take; the
    // identifier still does.
    f.t.write(QStringLiteral("home/Library/Caches/dev.sample.go"), "x");
    // Each name is two user-perceived characters: two letters, a letter with a combining mark, a
    // letter with an emoji beyond the basic plane, and two flags of two code points each.
    for (const char* name : {"Go", "Be\u0301", "A\U0001F600", "\U0001F1FB\U0001F1F3\U0001F1EF\U0001F1F5"}) {
        // The folder bears the lowercased name, so only a name rule could match it, and none
        // should for two characters.
        const QString folder = QStringLiteral("home/Library/Caches/") + QString::fromUtf8(name).toLower();
        f.t.write(folder, "x");
        AppEntry two;
        two.name = QString::fromUtf8(name);
        two.bundleId = QStringLiteral("dev.sample.go");
        const QList<Leftover> left = f.tools().leftovers(two);
        ASSERT_EQ(left.size(), 1) << name;
        EXPECT_TRUE(left.first().url.endsWith(QStringLiteral("Caches/dev.sample.go"))) << name;
        // Removes the decoy so the next name starts with only the identifier's folder present.
        QFile::remove(f.t.path(folder));
    }
    AppEntry go;
    go.name = QStringLiteral("Go");

    // No identifier, or one that is not well formed, finds nothing; nor does one that is Apple's or
    // this program's in other letter case: their files are no other application's leftovers.
    for (const char* rel : {"Preferences/com.apple.Safari.plist", "Caches/com.apple.Safari",
                            "Application Support/net.dovrek.kelvaro"})
        f.t.write(QStringLiteral("home/Library/") + QString::fromUtf8(rel), "x");
    // The empty and ".." identifiers are not well formed, and the other three are the vendor's or
    // this program's own identifiers in other letter cases; each must find nothing, even though
    // matching files exist.
    for (const char* id : {"", "..", "COM.APPLE.Safari", "Com.apple.Safari", "NET.dovrek.Kelvaro"}) {
        go.bundleId = QString::fromUtf8(id);
        EXPECT_TRUE(f.tools().leftovers(go).isEmpty()) << id;
    }
}

TEST(AppToolsRules, BundleIdentifiers)
{
    const struct {
        const char* id;
        bool valid;
    } cases[] = {
        {"com.example.App", true},
        {"dev.sample-1.my_app", true},
        {"Single", true},
        {"", false},
        {".", false},
        {"..", false},
        {"a..b", false},
        {"com.example.", false},
        {"../x", false},
        {"a/b", false},
        {"a b", false},
        {"a\nb", false},
        {"ứng.dụng", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AppTools::validBundleId(QString::fromUtf8(c.id)), c.valid) << c.id;
    // 256 plain letters are refused, so length is bounded as well as the character set.
    EXPECT_FALSE(AppTools::validBundleId(QString(256, u'a')));
}

namespace {

// Notes Pro in the home Applications folder with leftovers in five Library folders.
struct NotesPro : Fixture {
    // Runs after the Fixture base is built, so t already exists; the bundle is created when the
    // member is initialized.
    QString bundlePath =
        bundle(t, QStringLiteral("home/Applications/Notes Pro.app"), info("dev.sample.notes"));
    QString lib = home + QStringLiteral("/Library/");

    // Adds the four leftovers the uninstall tests expect, each in a different Library folder.
    NotesPro()
    {
        for (const char* rel :
             {"Caches/dev.sample.notes/c.db", "Preferences/dev.sample.notes.plist",
              "Application Support/Notes Pro/cache.db", "LaunchAgents/dev.sample.notes.plist"})
            t.write(QStringLiteral("home/Library/") + QString::fromUtf8(rel), "x");
    }
    // Reads the entry again on every call, without its size; dereferencing the optional requires
    // the bundle to be readable at that moment.
    AppEntry app(bool testMode = false) const { return *tools(testMode).entry(bundlePath, false); }
};

} // namespace

TEST(AppToolsUninstall, BundleFirstThenTheDirectChildrenOfTheLibraryFolders)
{
    NotesPro n;
    const AppTools tools = n.tools();
    QList<Leftover> picked = tools.leftovers(n.app());
    // Caches, Preferences, Application Support and LaunchAgents, one leftover each.
    ASSERT_EQ(picked.size(), 4);
    // Two levels deep, and outside the Library: refused by path, the rest still moves.
    picked.insert(1, Leftover{n.lib + QStringLiteral("Application Support/Notes Pro/cache.db"), 1,
                              QStringLiteral("Application Support")});
    picked.append(Leftover{n.home + QStringLiteral("/Documents"), 1, QStringLiteral("Caches")});
    picked.append(Leftover{n.lib + QStringLiteral("Caches/../Preferences"), 1, QStringLiteral("Caches")});

    const UninstallResult r = tools.uninstall(n.app(), picked, true, QDateTime::currentDateTime());
    EXPECT_FALSE(r.blocked.has_value());
    // The bundle moves first, then the leftovers in table order. The LaunchAgents plist has the
    // same name as the Preferences one already in the trash, so it is stored as
    // "dev.sample.notes.plist.2".
    EXPECT_EQ(r.trashed, QStringList({n.trash.files + QStringLiteral("/Notes Pro.app"),
                                      n.trash.files + QStringLiteral("/Notes Pro"),
                                      n.trash.files + QStringLiteral("/dev.sample.notes"),
                                      n.trash.files + QStringLiteral("/dev.sample.notes.plist"),
                                      n.trash.files + QStringLiteral("/dev.sample.notes.plist.2")}));
    // Each refused path gives its own error, and the rest still move.
    EXPECT_EQ(texts(r.errors),
              QStringList({
                  L("Từ chối (ngoài vùng cho phép): %@",
                    n.lib + QStringLiteral("Application Support/Notes Pro/cache.db")),
                  L("Từ chối (ngoài vùng cho phép): %@", n.home + QStringLiteral("/Documents")),
                  L("Từ chối (ngoài vùng cho phép): %@", n.lib + QStringLiteral("Caches/../Preferences")),
              }));
    EXPECT_FALSE(QFileInfo::exists(n.bundlePath));
    // The agent was stopped in the user's launch domain before its file moved.
    ASSERT_EQ(n.calls->size(), 1);
    EXPECT_EQ(n.calls->first(), QStringList({QStringLiteral("/bin/launchctl"), QStringLiteral("bootout"),
                                             QStringLiteral("gui/%1").arg(getuid()),
                                             n.lib + QStringLiteral("LaunchAgents/dev.sample.notes.plist"),
                                             QStringLiteral("20")}));
}

TEST(AppToolsUninstall, TestModeRunsNothing)
{
    NotesPro n;
    const AppTools tools = n.tools(true);
    const UninstallResult r =
        tools.uninstall(n.app(true), tools.leftovers(n.app(true)), false, QDateTime::currentDateTime());
    // The bundle plus the four leftovers; in test mode the agent is moved but no command is
    // recorded.
    EXPECT_EQ(r.trashed.size(), 5);
    EXPECT_TRUE(r.errors.isEmpty());
    EXPECT_TRUE(n.calls->isEmpty());
}

TEST(AppToolsUninstall, NothingMovesWhenTheBundleCannot)
{
    // Blocked: running, asked with the running check.
    {
        NotesPro n;
        n.runningIds = {QStringLiteral("dev.sample.notes")};
        const AppTools tools = n.tools();
        const UninstallResult r =
            tools.uninstall(n.app(), tools.leftovers(n.app()), true, QDateTime::currentDateTime());
        ASSERT_TRUE(r.blocked.has_value());
        EXPECT_EQ(r.blocked->text(), L("App đang chạy — hãy thoát app trước rồi gỡ."));
        EXPECT_TRUE(r.trashed.isEmpty());
        EXPECT_TRUE(QFileInfo::exists(n.bundlePath));
        // The bundle was blocked, so all four leftovers are still in place.
        EXPECT_EQ(tools.leftovers(n.app()).size(), 4);
    }
    // The folder may not be written by this user.
    {
        NotesPro n;
        const AppTools tools = n.tools();
        const AppEntry app = n.app();
        const QList<Leftover> left = tools.leftovers(app);
        const QString apps = n.home + QStringLiteral("/Applications");
        // Mode 0555 makes the home Applications folder read-only, so the bundle cannot be moved
        // out of it.
        ASSERT_EQ(chmod(fsName(apps).constData(), 0555), 0);
        UninstallResult r;
        withoutAccessOverride([&] { r = tools.uninstall(app, left, true, QDateTime::currentDateTime()); });
        // The writable mode is restored at once so the temporary tree can still be removed.
        chmod(fsName(apps).constData(), 0755);
        ASSERT_TRUE(r.blocked.has_value());
        EXPECT_EQ(r.blocked->text(),
                  L("%@ cần quyền quản trị để gỡ. Hãy xoá %@ bằng tài khoản quản trị — rồi quay lại để dọn "
                    "file đi kèm.",
                    "Notes Pro", "Notes Pro"));
        EXPECT_TRUE(r.trashed.isEmpty());
        EXPECT_TRUE(r.errors.isEmpty());
        EXPECT_EQ(tools.leftovers(app).size(), 4);
        EXPECT_TRUE(n.calls->isEmpty());
    }
    // Replaced since it was listed.
    {
        NotesPro n;
        const AppTools tools = n.tools();
        const AppEntry app = n.app();
        QDir(n.bundlePath).removeRecursively();
        // A new bundle at the same path with the same identifier still counts as replaced, because
        // it no longer matches what was recorded when the entry was read.
        bundle(n.t, QStringLiteral("home/Applications/Notes Pro.app"), info("dev.sample.notes"));
        const UninstallResult r =
            tools.uninstall(app, tools.leftovers(app), true, QDateTime::currentDateTime());
        ASSERT_TRUE(r.blocked.has_value());
        EXPECT_EQ(r.blocked->text(),
                  L("Không gỡ được %@: %@", "Notes Pro",
                    L("%@: đã thay đổi từ lúc quét — bỏ qua, hãy quét lại.", "Notes Pro.app")));
        EXPECT_TRUE(QFileInfo::exists(n.bundlePath));
    }
    // An entry that carries no identity from its listing is never acted on.
    {
        NotesPro n;
        const AppTools tools = n.tools();
        AppEntry app = n.app();
        // Without an identity there is nothing to compare the bundle against, so it is refused as
        // changed.
        app.identity.reset();
        const UninstallResult r = tools.uninstall(app, {}, true, QDateTime::currentDateTime());
        ASSERT_TRUE(r.blocked.has_value());
        EXPECT_EQ(r.blocked->text(),
                  L("Không gỡ được %@: %@", "Notes Pro",
                    L("%@: đã thay đổi từ lúc quét — bỏ qua, hãy quét lại.", "Notes Pro.app")));
        EXPECT_TRUE(QFileInfo::exists(n.bundlePath));
    }
    // A name that would break the message into two lines is shown on one.
    {
        NotesPro n;
        const AppTools tools = n.tools();
        AppEntry app = n.app();
        // A newline and a right-to-left override in the name; the message must contain neither.
        app.name = QStringLiteral("Notes\nPro\u202E");
        QDir(n.bundlePath).removeRecursively();
        bundle(n.t, QStringLiteral("home/Applications/Notes Pro.app"), info("dev.sample.notes"));
        const UninstallResult r = tools.uninstall(app, {}, true, QDateTime::currentDateTime());
        ASSERT_TRUE(r.blocked.has_value());
        EXPECT_FALSE(r.blocked->text().contains(u'\n'));
        EXPECT_FALSE(r.blocked->text().contains(QChar(0x202E)));
    }
}

// Why the application stayed, made before a switch of the interface language, reads in the new one.
TEST(AppToolsUninstall, BlockedLineFollowsTheLanguage)
{
    const struct {
        const char* name;
        std::function<void(NotesPro&)> change;
        const char* en;
    } cases[] = {
        {"running", [](NotesPro& n) { n.runningIds = {QStringLiteral("dev.sample.notes")}; },
         "The app is running — quit it first, then remove it."},
        {"replaced",
         [](NotesPro& n) {
             QDir(n.bundlePath).removeRecursively();
             bundle(n.t, QStringLiteral("home/Applications/Notes Pro.app"), info("dev.sample.notes"));
         },
         "Could not remove Notes Pro: Notes Pro.app: changed since the scan — skipped, please scan again."},
    };
    for (const auto& c : cases) {
        const EnScope vi(false);
        NotesPro n;
        // The entry is read before the change, so it keeps the identity from the first listing.
        const AppEntry app = n.app();
        c.change(n);
        const UninstallResult r = n.tools().uninstall(app, {}, true, QDateTime::currentDateTime());
        ASSERT_TRUE(r.blocked.has_value()) << c.name;
        // The result was made under Vietnamese; its text is produced only when read, here under
        // English.
        const EnScope en(true);
        EXPECT_EQ(r.blocked->text(), QString::fromUtf8(c.en)) << c.name;
    }
}

TEST(AppToolsLeftovers, TheTrashIsNeverALeftover)
{
    // The data folder set to the Library's Application Support: an app called "Trash" would find
    // the Trash itself as its folder there.
    Fixture f;
    // The trash's own folder now sits in Application Support under the name "Trash", the same name
    // as the application.
    f.trash = Trash::inDataHome(f.home + QStringLiteral("/Library/Application Support"));
    const QString letter =
        f.t.write(QStringLiteral("home/Library/Application Support/Trash/files/letter.odt"), "precious");
    const QString app = bundle(f.t, QStringLiteral("home/Applications/Trash.app"), info("dev.sample.trash"));
    const AppTools tools = f.tools(true);
    const AppEntry entry = *tools.entry(app, false);
    // Even with a matching name, the trash folder is not offered as a leftover.
    EXPECT_TRUE(tools.leftovers(entry).isEmpty());

    const QString folder = f.home + QStringLiteral("/Library/Application Support/Trash");
    const UninstallResult r =
        tools.uninstall(entry, {Leftover{folder, 1, QStringLiteral("Application Support")}}, false,
                        QDateTime::currentDateTime());
    // Passing the trash folder directly is refused by path as well, and the file inside it keeps
    // its content.
    EXPECT_EQ(texts(r.errors), QStringList{L("Từ chối (ngoài vùng cho phép): %@", folder)});
    EXPECT_EQ(readAll(letter), "precious");
}

TEST(AppToolsRules, HomeAtTheRootFolderIsRefused)
{
    Fixture f;
    AppTools::System sys;
    sys.root = f.root;
    sys.trash = f.trash;
    // A home of "/" is refused outright: a refusal text, no application folders, no leftovers and
    // no Library folder for any path.
    const AppTools atRoot(QStringLiteral("/"), true, sys);
    EXPECT_EQ(atRoot.refusal(),
              L("Thư mục nhà là thư mục gốc (/) — để an toàn, không quét và không xoá gì ở đây."));
    EXPECT_TRUE(atRoot.appDirs().isEmpty());
    AppEntry app;
    app.name = QStringLiteral("Notes Pro");
    app.bundleId = QStringLiteral("dev.sample.notes");
    EXPECT_TRUE(atRoot.leftovers(app).isEmpty());
    EXPECT_EQ(atRoot.libFolderOf(QStringLiteral("/Library/Caches/dev.sample.notes")), std::nullopt);
    // An ordinary home has no refusal.
    EXPECT_EQ(f.tools().refusal(), std::nullopt);
}
