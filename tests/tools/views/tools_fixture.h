/*
 * Builds the main window's application state over a scratch home and fills the tool models with
 * sample data for view tests. Members depend on earlier ones (home on the temp tree, state on
 * defaults and home, the context on all the rest), so their declaration order is their build
 * order. Each fill method writes files into the scratch home where needed and then hands the lists
 * to the ToolsModel. addKeptApps appends to whatever app list is already set, so it belongs after
 * fillApps; select picks from that same list.
 */
#pragma once

#include "plist_fixtures.h"
#include "test_support.h"
#include "views_support.h"

#include "tools/tools_model.h"

#include <QDateTime>

// The models of the main window over a scratch home that holds what a user would see on the tool
// screens: large files, duplicate groups with their keepers, an application with leftovers and
// startup items in every state.
struct ToolsScreens {
    // Applies the language read when the fixture was built.
    ToolsScreens() { Lang::setEn(english); }

    bool english = Lang::en();
    // Declared before home, which is created inside this tree.
    TempTree t;
    QString home = t.mkdir(QStringLiteral("home"));
    MemoryDefaults defaults;
    // The cleaner scans a Mac-style junk layout under the scratch home; the report and its refresh
    // both give the placeholder.
    AppState state{HealthReport::placeholder(), nullptr, Cleaner{JunkLayout::forMacHome(home), true},
                   [] { return HealthReport::placeholder(); }, defaults};
    Prefs prefs{defaults, nullptr, nullptr};
    ScreenRegistry pages = programPages();
    HealthWatch watch{defaults};
    // Built last, from every member above it.
    ScreenContext context = screenContext(state, prefs, defaults, watch, pages);

    ToolsModel& tools() { return *state.tools(); }

    // Writes an Info.plist with the identifier and version plus a 250,000-byte executable, and
    // returns the bundle's full path. An empty version still writes an empty version string.
    QString bundle(const QString& name, const QString& id, const QString& version = QStringLiteral("2.4.1"))
    {
        const QString rel = QStringLiteral("home/Applications/") + name + QStringLiteral(".app");
        t.write(rel + QStringLiteral("/Contents/Info.plist"),
                xmlPlist(QStringLiteral("<key>CFBundleIdentifier</key><string>%1</string>"
                                        "<key>CFBundleShortVersionString</key><string>%2</string>")
                             .arg(id, version)));
        t.write(rel + QStringLiteral("/Contents/MacOS/main"), QByteArray(250'000, 'x'));
        return t.path(rel);
    }

    // A large-file entry with only path and size; the other three fields are empty.
    static BigFile file(const QString& path, std::int64_t size) { return BigFile{path, size, {}, {}, {}}; }

    void fillFiles()
    {
        const auto at = [this](const char* rel) { return home + u'/' + QString::fromUtf8(rel); };
        FileScanResult scan;
        // Only the shown count; the scan itself is never run.
        scan.scannedFiles = 184'327;
        scan.large = {
            file(at("Movies/Đám cưới Lan & Minh - bản dựng cuối.mov"), 8'400'000'000),
            file(at("Downloads/Install macOS Sonoma.dmg"), 4'100'000'000),
            file(at("Documents/Ảnh gia đình 2019-2023.zip"), 2'650'000'000),
            file(at("Movies/Quay màn hình 2024-11-02 lúc 09.41.mov"), 1'250'000'000),
            file(at("Downloads/Xcode_15.4.xip"), 980'000'000),
            file(at("Music/Logic/Bài thu âm mộc.logicx.zip"), 712'000'000),
            file(at("Desktop/bao-cao-quy-3.pptx"), 530'000'000),
            file(at("Downloads/ubuntu-24.04-desktop-amd64.iso"), 505'000'000),
            file(at("Documents/Sao lưu danh bạ.vcf.zip"), 180'000'000),
        };
        tools().setFileScan(scan);
        // Selects the 4.1 GB disk image and the 980 MB Xcode archive, two files totalling 5.08 GB.
        tools().toggleLarge(scan.large[1]);
        tools().toggleLarge(scan.large[4]);

        // Each copy in a group gets the group's size.
        const auto group = [](const char* hash, std::int64_t size, const QStringList& paths) {
            DupGroup g{QString::fromUtf8(hash), size, {}};
            for (const QString& p : paths)
                g.files.append(file(p, size));
            return g;
        };
        QList<DupGroup> groups{
            group("9f2c4e1a77b0d3c58e6f1a2b3c4d5e6f9f2c4e1a77b0d3c58e6f1a2b3c4d5e6f", 1'840'000'000,
                  {at("Movies/Phim tốt nghiệp.mp4"), at("Downloads/Phim tốt nghiệp (1).mp4"),
                   at("Desktop/Phim tốt nghiệp - copy.mp4")}),
            group("0b7e55aa12cd34ef56ab78cd90ef12ab0b7e55aa12cd34ef56ab78cd90ef12ab", 96'000'000,
                  {at("Documents/Hợp đồng thuê nhà.pdf"), at("Downloads/Hợp đồng thuê nhà.pdf")}),
            group("c3d4e5f60718293a4b5c6d7e8f9012343c4d5e6f0718293a4b5c6d7e8f901234", 24'500'000,
                  {at("Pictures/IMG_2041.HEIC"), at("Desktop/IMG_2041.HEIC")}),
        };
        tools().setDupGroups(groups);
        // Marks the second copy of the graduation film for removal.
        tools().toggleDup(groups[0], groups[0].files[1]);
    }

    void fillApps()
    {
        // The path is kept so this app can be selected once the list is set.
        const QString photo =
            bundle(QStringLiteral("Trình chỉnh ảnh Pro"), QStringLiteral("dev.sample.photopro"));
        bundle(QStringLiteral("Ghi chú nhanh"), QStringLiteral("dev.sample.notes"), QString());
        bundle(QStringLiteral("Safari"), QStringLiteral("com.apple.Safari"), QStringLiteral("17.4"));
        bundle(QStringLiteral("Trò chơi xếp hình"), QStringLiteral("dev.sample.puzzle"),
               QStringLiteral("1.0"));
        // Leftovers under the photo app's identifier: 3 MB cache, 9 MB support data, a 4000-byte
        // preference file and a 60,000-byte log.
        t.write(QStringLiteral("home/Library/Caches/dev.sample.photopro/cache.db"),
                QByteArray(3'000'000, 'c'));
        t.write(QStringLiteral("home/Library/Application Support/dev.sample.photopro/library.db"),
                QByteArray(9'000'000, 'd'));
        t.write(QStringLiteral("home/Library/Preferences/dev.sample.photopro.plist"), QByteArray(4000, 'p'));
        t.write(QStringLiteral("home/Library/Logs/dev.sample.photopro/run.log"), QByteArray(60'000, 'l'));
        // Reads the bundles just written, then overrides last use: the puzzle (214 days) and
        // Safari (400 days) pass 90 days, notes (3 days) does not, and the photo app keeps what
        // was read.
        QList<AppEntry> list = tools().apps().list(true);
        const QDateTime now = QDateTime::currentDateTime();
        for (AppEntry& a : list) {
            if (a.bundleId == QLatin1String("dev.sample.puzzle"))
                a.lastUsed = now.addDays(-214);
            else if (a.bundleId == QLatin1String("dev.sample.notes"))
                a.lastUsed = now.addDays(-3);
            else if (a.bundleId == QLatin1String("com.apple.Safari"))
                a.lastUsed = now.addDays(-400);
        }
        tools().setAppList(list);
        // Selects by path, since names can repeat.
        for (const AppEntry& a : list)
            if (a.url == photo)
                tools().select(a);
    }

    // Three applications a rule keeps, listed after the others: one of the user's whose identifier
    // cannot be read, this program itself and a bundle outside the application folders.
    void addKeptApps()
    {
        // A bundle with an executable but no Info.plist, so no identifier can be read.
        t.write(QStringLiteral("home/Applications/Bản nháp.app/Contents/MacOS/main"), "x");
        // A bundle with an identifier but placed in Downloads, outside the application folders.
        t.write(
            QStringLiteral("home/Downloads/Field Recorder.app/Contents/Info.plist"),
            xmlPlist(QStringLiteral("<key>CFBundleIdentifier</key><string>dev.sample.recorder</string>")));
        // Starts from the current list, or an empty one if none was set.
        QList<AppEntry> list = tools().appList().value_or(QList<AppEntry>());
        for (const QString& path :
             {t.path(QStringLiteral("home/Applications/Bản nháp.app")),
              bundle(QStringLiteral("Kelvaro"), QString::fromLatin1(AppTools::kOwnBundleId)),
              t.path(QStringLiteral("home/Downloads/Field Recorder.app"))})
            list.append(*tools().apps().entry(path, true));
        tools().setAppList(list);
    }

    // Chooses the listed application of that name.
    void select(const QString& name)
    {
        // Every listed app with that exact name is passed to select.
        for (const AppEntry& a : tools().appList().value_or(QList<AppEntry>()))
            if (a.name == name)
                tools().select(a);
    }

    void fillStartup()
    {
        // Launch agents under the scratch home; "~" in the program path becomes the home path.
        const auto item = [this](const char* label, const char* program, StartupScope scope, bool enabled,
                                 bool loaded, bool runAtLoad) {
            StartupItem s;
            s.label = QString::fromUtf8(label);
            s.url = home + QStringLiteral("/Library/LaunchAgents/") + s.label + QStringLiteral(".plist");
            s.program = QString::fromUtf8(program).replace(QStringLiteral("~"), home);
            s.scope = scope;
            s.enabled = enabled;
            s.loaded = loaded;
            s.runAtLoad = runAtLoad;
            return s;
        };
        // The desktop's autostart entries, the user's and every account's.
        const auto entry = [this](const char* label, const char* name, const char* nameVi,
                                  const char* program, StartupScope scope) {
            StartupItem s;
            s.label = QString::fromUtf8(label);
            s.url = (scope == StartupScope::userAutostart ? home + QStringLiteral("/.config")
                                                          : QStringLiteral("/etc/xdg")) +
                    QStringLiteral("/autostart/") + s.label + QStringLiteral(".desktop");
            s.name = QString::fromUtf8(name);
            s.nameVi = QString::fromUtf8(nameVi);
            s.program = QString::fromUtf8(program).replace(QStringLiteral("~"), home);
            s.scope = scope;
            s.runAtLoad = true;
            return s;
        };
        // Covers an Apple agent, running, scheduled, disabled and at-load user agents, a system
        // agent and daemon, and four autostart entries, two with a Vietnamese name.
        const QList<StartupItem> items{
            item("com.apple.photoanalysisd", "/System/Library/Frameworks/Photos.framework/photoanalysisd",
                 StartupScope::user, true, true, false),
            item("dev.sample.cloudsync", "/Applications/Cloud Sync.app/Contents/MacOS/cloudsyncd",
                 StartupScope::user, true, true, true),
            item("dev.sample.backup-script", "~/bin/sao-luu-hang-dem.sh", StartupScope::user, true, false,
                 false),
            item("dev.sample.updater", "/Applications/Trình chỉnh ảnh Pro.app/Contents/MacOS/updater",
                 StartupScope::user, false, false, true),
            item("dev.sample.vpn", "/Applications/Private VPN.app/Contents/MacOS/vpnagent",
                 StartupScope::user, true, false, true),
            item("com.wacom.DataStoreMgr", "/Library/Application Support/Tablet/WacomTabletDriver",
                 StartupScope::systemAgent, true, true, true),
            item("org.sample.printer-helper", "/Library/Printers/Sample/helper", StartupScope::systemDaemon,
                 true, true, true),
            entry("com.nextcloud.desktopclient", "Nextcloud Desktop", "", "/usr/bin/nextcloud",
                  StartupScope::userAutostart),
            entry("nightly-backup", "Nightly backup", "Sao lưu hằng đêm", "~/bin/nightly-backup.sh",
                  StartupScope::userAutostart),
            entry("at-spi-dbus-bus", "AT-SPI D-Bus Bus", "", "/usr/libexec/at-spi-bus-launcher",
                  StartupScope::systemAutostart),
            entry("org.gnome.SettingsDaemon.Wacom", "GNOME Settings Daemon's wacom plugin",
                  "Phần bổ sung wacom của trình nền Cài đặt GNOME", "/usr/libexec/gsd-wacom",
                  StartupScope::systemAutostart),
        };
        tools().setStartupItems(items);
        // Pins the VPN agent, which is enabled, not loaded and runs at load.
        tools().togglePin(items[4]);
    }
};
