/*
 * Runs JunkScanner on scratch homes from the fixture and checks what each scan lists, in what
 * order, with what size, date and identity, and which skipped lines it gives. Roots that are
 * links, missing, unsafe, overlapping or unreadable are handled as a whole, while entries inside a
 * root are filtered one by one: protected caches, links into protected places, young or partial
 * downloads and names that are not UTF-8. Downloads are aged by passing scan a later clock. The
 * last tests drive scanAll through a JobControl and cancel it mid-walk.
 */
#include "clean/junk_rules.h"
#include "clean/junk_scanner.h"
#include "foundation/path_tools.h"
#include "foundation/unique_fd.h"
#include "junk_fixture.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

// One clock taken at load serves every scan whose outcome does not depend on age.
const QDateTime kScanNow = QDateTime::currentDateTimeUtc();

// Keeps only each item's last path component so expectations can name entries without the scratch
// root.
QStringList urls(const JunkCategory& c)
{
    QStringList out;
    for (const JunkItem& i : c.items)
        out.append(i.url.section(u'/', -1));
    return out;
}

// Returns names in the order readdir gives them, which equal-sized items must keep; . and .. are
// dropped.
QStringList listingOrder(const QString& dir)
{
    QStringList out;
    DIR* d = opendir(fsName(dir).constData());
    while (dirent* e = readdir(d)) {
        const QString n = QFile::decodeName(e->d_name);
        if (n != u"." && n != u"..")
            out.append(n);
    }
    closedir(d);
    return out;
}

} // namespace

TEST(JunkScanner, RootThatIsALinkIsSkippedWhole)
{
    MacHome h;
    h.t.write(QStringLiteral("elsewhere/big"), QByteArray(50000, 'x'));
    h.t.mkdir(QStringLiteral("Library"));
    ASSERT_TRUE(makeLink(h.t.path(QStringLiteral("elsewhere")), h.t.path(QStringLiteral("Library/Caches"))));
    // Library/Caches links to a folder holding 50,000 bytes; the scan lists nothing, does not mark
    // the root denied, and gives one line naming Caches.
    const JunkCategory c = JunkScanner::scan(h.layout, JunkKind::caches, kScanNow);
    EXPECT_TRUE(c.items.isEmpty());
    EXPECT_FALSE(c.denied);
    EXPECT_EQ(c.skippedTexts(),
              QStringList{QStringLiteral("Caches là liên kết (symlink) tới nơi khác — bỏ qua để an toàn.")});

    // A link higher up names that folder.
    MacHome h2;
    h2.t.mkdir(QStringLiteral("real-library/Logs/app"));
    // Only Library is a link here, with a real Logs folder behind it, and the line names Library
    // rather than Logs.
    ASSERT_TRUE(makeLink(h2.t.path(QStringLiteral("real-library")), h2.t.path(QStringLiteral("Library"))));
    EXPECT_EQ(JunkScanner::scan(h2.layout, JunkKind::logs, kScanNow).skippedTexts(),
              QStringList{QStringLiteral("Library là liên kết (symlink) tới nơi khác — bỏ qua để an toàn.")});
}

TEST(JunkScanner, MissingAndUnavailableFolders)
{
    MacHome mac;
    const JunkCategory backups = JunkScanner::scan(mac.layout, JunkKind::iosBackup, kScanNow);
    // Of the missing roots in this test, only absent iPhone backups produce a line; missing Logs
    // and a file standing where Downloads should be stay silent.
    EXPECT_EQ(backups.skippedTexts(), QStringList{QStringLiteral("Không có bản sao lưu iPhone trên máy.")});
    {
        // Found while the interface was Vietnamese, the line reads in the language it is shown in.
        const EnScope en(true);
        EXPECT_EQ(backups.skippedTexts(), QStringList{QStringLiteral("No iPhone backups on this computer.")});
    }
    EXPECT_FALSE(backups.denied);
    const JunkCategory logs = JunkScanner::scan(mac.layout, JunkKind::logs, kScanNow);
    EXPECT_TRUE(logs.items.isEmpty() && logs.skippedTexts().isEmpty() && !logs.denied);
    // A file where the folder should be counts as no folder.
    mac.t.write(QStringLiteral("Downloads"), "not a folder");
    EXPECT_TRUE(JunkScanner::scan(mac.layout, JunkKind::downloads, kScanNow).skippedTexts().isEmpty());

    XdgHome x;
    // A file under .local/state does not make the XDG logs scan report anything.
    x.t.write(QStringLiteral(".local/state/app/log.txt"), "state, not junk");
    const JunkLayout l = x.layout();
    EXPECT_TRUE(JunkScanner::scan(l, JunkKind::logs, kScanNow).skippedTexts().isEmpty());
    EXPECT_EQ(JunkScanner::scan(l, JunkKind::iosBackup, kScanNow).skippedTexts(),
              QStringList{QStringLiteral("Không có bản sao lưu iPhone trên máy.")});
}

TEST(JunkScanner, UnsafeRootIsNamedAndNotListed)
{
    XdgHome x;
    x.t.write(QStringLiteral("Documents/thesis.odt"), "precious");
    // The home holds Documents/thesis.odt, yet the caches scan lists nothing and names the home in
    // a single line.
    x.env.insert(QStringLiteral("XDG_CACHE_HOME"), x.t.root());
    const JunkLayout l = x.layout();
    const JunkCategory c = JunkScanner::scan(l, JunkKind::caches, kScanNow);
    EXPECT_TRUE(c.items.isEmpty());
    EXPECT_EQ(c.skippedTexts(),
              QStringList{l.home + QStringLiteral(": không phải thư mục rác an toàn để dọn — bỏ qua.")});

    // A cache folder set to the Trash's files: the user's trashed files are not caches.
    XdgHome y;
    y.t.write(QStringLiteral(".local/share/Trash/files/letter.odt"), "precious");
    // The refusal names the Trash files folder both as the root and as the junk root it overlaps,
    // and it holds for the caches scan only: the trash scan of the same layout still lists
    // letter.odt.
    y.env.insert(QStringLiteral("XDG_CACHE_HOME"), y.t.path(QStringLiteral(".local/share/Trash/files")));
    const JunkLayout m = y.layout();
    const JunkCategory inTrash = JunkScanner::scan(m, JunkKind::caches, kScanNow);
    EXPECT_TRUE(inTrash.items.isEmpty());
    const QString files = m.root(JunkKind::trash).path;
    EXPECT_EQ(inTrash.skippedTexts(),
              QStringList{files + QStringLiteral(": nằm trong hoặc chứa thư mục rác khác (") + files +
                          QStringLiteral(") — bỏ qua để an toàn.")});
    EXPECT_EQ(urls(JunkScanner::scan(m, JunkKind::trash, kScanNow)),
              QStringList{QStringLiteral("letter.odt")});

    // A home of "/" says so instead of naming each root.
    XdgDirs root;
    // XdgDirs is filled by hand here, so every XDG folder sits directly below /.
    root.home = QStringLiteral("/");
    root.cacheHome = QStringLiteral("/.cache");
    root.dataHome = QStringLiteral("/.local/share");
    root.configHome = QStringLiteral("/.config");
    const JunkCategory atRoot = JunkScanner::scan(JunkLayout::forXdg(root), JunkKind::caches, kScanNow);
    EXPECT_TRUE(atRoot.items.isEmpty());
    EXPECT_EQ(atRoot.skippedTexts(),
              QStringList{QStringLiteral("Thư mục nhà là thư mục gốc (/) — để an toàn, không "
                                         "quét và không xoá gì ở đây.")});
}

TEST(JunkScanner, ProtectedCachesAreCountedNotListed)
{
    MacHome h;
    // Five folders, four under protected names, plus .DS_Store and .localized: only org.example is
    // listed and the line counts 4, so the two hidden files are neither listed nor counted as
    // protected.
    for (const char* name :
         {"com.apple.Safari", "CloudKit", "Kelvaro", "net.dovrek.kelvaro.agent", "org.example"})
        h.put(JunkKind::caches, QString::fromUtf8(name) + QStringLiteral("/blob"));
    h.put(JunkKind::caches, QStringLiteral(".DS_Store"));
    h.put(JunkKind::caches, QStringLiteral(".localized"));
    const JunkCategory c = JunkScanner::scan(h.layout, JunkKind::caches, kScanNow);
    EXPECT_EQ(urls(c), QStringList{QStringLiteral("org.example")});
    EXPECT_EQ(c.skippedTexts(),
              QStringList{QStringLiteral(
                  "Bỏ qua 4 thư mục cache của Apple: macOS tự quản lý, xoá chỉ làm máy phải tạo lại.")});
}

TEST(JunkScanner, ItemsCarrySizeDateAndIdentity)
{
    MacHome h;
    const QString a = h.put(JunkKind::logs, QStringLiteral("a.log"), QByteArray(30000, 'a'));
    // A fixed modification time shows that the item's date is the file's modified time, not the
    // scan clock.
    const QDateTime when = QDateTime::fromSecsSinceEpoch(1'650'000'000, Qt::UTC);
    ASSERT_TRUE(setModified(a, when));
    const JunkCategory c = JunkScanner::scan(h.layout, JunkKind::logs, kScanNow);
    ASSERT_EQ(c.items.size(), 1);
    const JunkItem& item = c.items[0];
    EXPECT_EQ(item.url, h.layout.root(JunkKind::logs).path + QStringLiteral("/a.log"));
    // The size is the whole tree's, and identity and inode match the file status the fixture
    // reads.
    EXPECT_EQ(item.size, treeSize(a));
    EXPECT_EQ(item.date, when);
    ASSERT_TRUE(item.identity.has_value());
    EXPECT_EQ(*item.identity, fileStatus(a)->identity);
    EXPECT_EQ(item.inode(), inodeOf(a));
}

TEST(JunkScanner, LargestFirstAndEqualSizesInListingOrder)
{
    MacHome h;
    h.put(JunkKind::logs, QStringLiteral("small"), QByteArray(100, 's'));
    h.put(JunkKind::logs, QStringLiteral("twin-a"), QByteArray(40000, 'a'));
    h.put(JunkKind::logs, QStringLiteral("big"), QByteArray(90000, 'b'));
    h.put(JunkKind::logs, QStringLiteral("twin-b"), QByteArray(40000, 'b'));
    QStringList twins;
    for (const QString& n : listingOrder(h.layout.root(JunkKind::logs).path)) {
        if (n.startsWith(QStringLiteral("twin")))
            twins.append(n);
    }
    const JunkCategory c = JunkScanner::scan(h.layout, JunkKind::logs, kScanNow);
    // Sizes 90,000, 40,000, 40,000 and 100 sort largest first, and the two 40,000-byte twins keep
    // the directory's own listing order.
    EXPECT_EQ(urls(c), (QStringList{QStringLiteral("big"), twins[0], twins[1], QStringLiteral("small")}));
}

TEST(JunkScanner, LinksPointingIntoProtectedPlaces)
{
    MacHome h;
    const QString doc = h.t.write(QStringLiteral("Documents/secret.txt"), "secret");
    const QString other = h.t.mkdir(QStringLiteral("Projects/build"));
    h.t.mkdir(h.rel(JunkKind::logs));
    const QString logs = h.layout.root(JunkKind::logs).path;
    ASSERT_TRUE(makeLink(doc, logs + QStringLiteral("/to-doc")));
    ASSERT_TRUE(makeLink(other, logs + QStringLiteral("/to-build")));
    ASSERT_TRUE(makeLink(QStringLiteral("/etc/hostname"), logs + QStringLiteral("/to-system")));
    // Of three links only to-build, into an ordinary Projects folder, is listed, with size 0; the
    // links to a Documents file and to a system file outside the home both get the protected-area
    // line.
    const JunkCategory c = JunkScanner::scan(h.layout, JunkKind::logs, kScanNow);
    ASSERT_EQ(urls(c), QStringList{QStringLiteral("to-build")});
    EXPECT_EQ(c.items[0].size, 0);
    EXPECT_TRUE(c.skippedTexts().contains(
        QStringLiteral("to-doc: trỏ vào vùng được bảo vệ (Tài liệu, Ảnh…) — bỏ qua.")));
    EXPECT_TRUE(c.skippedTexts().contains(
        QStringLiteral("to-system: trỏ vào vùng được bảo vệ (Tài liệu, Ảnh…) — bỏ qua.")));
}

TEST(JunkScanner, DownloadsAgeRules)
{
    // Files made now have a status-change ("arrived") time of now; scanning with a later clock
    // makes them as old as needed.
    const QDateTime realNow = QDateTime::currentDateTimeUtc();
    MacHome h;
    // Each entry is made daysOld days older than the scan clock of realNow plus 200 days: old.zip
    // at 100 days passes the 90-day cutoff, young.zip at 10 does not.
    const auto put = [&](const QString& name, int daysOld) {
        QString p = h.put(JunkKind::downloads, name, QByteArray(5000, 'd'));
        setModified(p, realNow.addDays(200 - daysOld));
        return p;
    };
    put(QStringLiteral("old.zip"), 100);
    put(QStringLiteral("young.zip"), 10);
    // These partial-download names are 120 days old, yet none of them is listed.
    put(QStringLiteral("old.zip.download"), 120);
    put(QStringLiteral("old.crdownload"), 120);
    put(QStringLiteral("old.iso.part"), 120);
    // unpacked is 100 days old but holds a file modified a day before the clock, so it stays;
    // album holds only a 300-day-old file and is listed, as is the empty empty-old folder.
    const QString recentInside = h.put(JunkKind::downloads, QStringLiteral("unpacked/new.txt"));
    setModified(recentInside, realNow.addDays(200 - 1));
    setModified(h.layout.root(JunkKind::downloads).path + QStringLiteral("/unpacked"),
                realNow.addDays(200 - 100));
    const QString oldInside = h.put(JunkKind::downloads, QStringLiteral("album/song.mp3"));
    setModified(oldInside, realNow.addDays(200 - 300));
    setModified(h.layout.root(JunkKind::downloads).path + QStringLiteral("/album"),
                realNow.addDays(200 - 100));
    h.folder(JunkKind::downloads, QStringLiteral("empty-old"));
    setModified(h.layout.root(JunkKind::downloads).path + QStringLiteral("/empty-old"),
                realNow.addDays(200 - 100));

    // Every entry's changed time is realNow, 200 days before this clock; with a clock of realNow
    // plus 10 days that time is only 10 days old and fails the changed-time test.
    QStringList listed = urls(JunkScanner::scan(h.layout, JunkKind::downloads, realNow.addDays(200)));
    listed.sort();
    EXPECT_EQ(listed,
              (QStringList{QStringLiteral("album"), QStringLiteral("empty-old"), QStringLiteral("old.zip")}));

    // The same entries arrived only 10 days before this clock: nothing is old enough.
    EXPECT_TRUE(JunkScanner::scan(h.layout, JunkKind::downloads, realNow.addDays(10)).items.isEmpty());
}

TEST(JunkScanner, DownloadsDatedFarAheadAreNotOld)
{
    // Dates past 2262 do not fit in nanoseconds, nor 2^62 seconds in milliseconds; neither may
    // turn into an old date.
    const QDateTime realNow = QDateTime::currentDateTimeUtc();
    // Sets both times from raw seconds through utimensat, without following a final link.
    const auto setSeconds = [](const QString& path, std::int64_t secs) {
        const struct timespec t[2] = {{static_cast<time_t>(secs), 0}, {static_cast<time_t>(secs), 0}};
        return utimensat(AT_FDCWD, fsName(path).constData(), t, AT_SYMLINK_NOFOLLOW) == 0;
    };
    MacHome h;
    const QString inside = h.put(JunkKind::downloads, QStringLiteral("unpacked/from-2400.txt"));
    ASSERT_TRUE(setSeconds(inside, 13'569'465'600)); // 2400-01-01
    // The folder is 300 days older than realNow, far past the cutoff, so only the far-future file
    // inside keeps it off the list, and newestMod must report that file as later than now.
    ASSERT_TRUE(setModified(h.layout.root(JunkKind::downloads).path + QStringLiteral("/unpacked"),
                            realNow.addDays(-300)));
    EXPECT_TRUE(JunkScanner::scan(h.layout, JunkKind::downloads, realNow.addDays(200)).items.isEmpty());
    EXPECT_GT(JunkScanner::newestMod(h.layout.root(JunkKind::downloads).path).value(), realNow);

    // A file system that keeps any 64-bit time.
    QTemporaryDir shm(QStringLiteral("/dev/shm/kelvaro-test-XXXXXX"));
    // A file system that refuses to store 2^62 seconds ends the test here with a skip rather than
    // a failure.
    if (!shm.isValid())
        GTEST_SKIP() << "no /dev/shm";
    const JunkLayout l = JunkLayout::forMacHome(shm.path());
    ASSERT_TRUE(QDir().mkpath(l.root(JunkKind::downloads).path));
    const QString far = l.root(JunkKind::downloads).path + QStringLiteral("/far.zip");
    QFile f(far);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    if (!setSeconds(far, std::int64_t(1) << 62))
        GTEST_SKIP() << "this file system clamps times";
    // The 2^62-second time reads back as later than now, and the file is not listed.
    EXPECT_GT(fileStatus(far)->modified, realNow);
    EXPECT_TRUE(JunkScanner::scan(l, JunkKind::downloads, realNow.addDays(200)).items.isEmpty());
}

TEST(JunkScanner, UnreadablePlaces)
{
    MacHome h;
    h.put(JunkKind::caches, QStringLiteral("partly/readable"), QByteArray(20000, 'r'));
    const QString hidden = h.folder(JunkKind::caches, QStringLiteral("partly/locked"));
    h.put(JunkKind::caches, QStringLiteral("partly/locked/x"), QByteArray(20000, 'x'));
    const QString locked = h.folder(JunkKind::caches, QStringLiteral("locked"));
    h.put(JunkKind::caches, QStringLiteral("locked/y"), QByteArray(20000, 'y'));
    // Mode 0 makes partly/locked and the top-level locked folder unreadable; both scans run inside
    // withoutAccessOverride.
    ASSERT_EQ(chmod(fsName(hidden).constData(), 0), 0);
    ASSERT_EQ(chmod(fsName(locked).constData(), 0), 0);
    JunkCategory c;
    withoutAccessOverride([&] { c = JunkScanner::scan(h.layout, JunkKind::caches, kScanNow); });
    // partly stays listed with only its readable file's size and no line for its locked subfolder;
    // the top-level locked folder is not listed and gives the only line.
    ASSERT_EQ(urls(c), QStringList{QStringLiteral("partly")});
    EXPECT_EQ(c.items[0].size,
              treeSize(h.layout.root(JunkKind::caches).path + QStringLiteral("/partly/readable")));
    EXPECT_EQ(c.skippedTexts(), QStringList{QStringLiteral("locked: không có quyền đọc (bỏ qua).")});

    // A root that exists but cannot be listed says so and how to mend it here.
    const QString logs = h.folder(JunkKind::logs, QStringLiteral("app"));
    const QString logRoot = h.layout.root(JunkKind::logs).path;
    // Unlike an unreadable entry, an unreadable root sets denied and lists nothing.
    ASSERT_EQ(chmod(fsName(logRoot).constData(), 0), 0);
    withoutAccessOverride([&] { c = JunkScanner::scan(h.layout, JunkKind::logs, kScanNow); });
    EXPECT_TRUE(c.denied);
    EXPECT_TRUE(c.items.isEmpty());
    ASSERT_EQ(c.skippedTexts().size(), 1);
    EXPECT_EQ(c.skippedTexts()[0],
              QStringLiteral("Chưa có quyền đọc thư mục này. Kiểm tra quyền đọc của nó, rồi quét lại."));
    // Modes go back to 0755 so the scratch folder can be removed; logs exists only to give the
    // root an entry.
    for (const QString& p : {hidden, locked, logRoot})
        chmod(fsName(p).constData(), 0755);
    Q_UNUSED(logs);
}

TEST(JunkScanner, AwkwardNamesAreListedAndShownOnOneLine)
{
    MacHome h;
    // A name holding a newline and markup characters is listed exactly as it is.
    h.put(JunkKind::logs, QStringLiteral("line\nbreak <b>bold<i>"), QByteArray(4000, 'n'));
    const QString doc = h.t.write(QStringLiteral("Documents/d"), "d");
    ASSERT_TRUE(makeLink(doc, h.layout.root(JunkKind::logs).path + QStringLiteral("/evil\nTừ chối")));
    const JunkCategory c = JunkScanner::scan(h.layout, JunkKind::logs, kScanNow);
    EXPECT_EQ(urls(c), QStringList{QStringLiteral("line\nbreak <b>bold<i>")});
    // In the skipped line the link name's newline becomes U+FFFD, so the line stays on one line.
    EXPECT_EQ(c.skippedTexts(),
              QStringList{
                  QStringLiteral("evil\uFFFDTừ chối: trỏ vào vùng được bảo vệ (Tài liệu, Ảnh…) — bỏ qua.")});
}

TEST(JunkScanner, XdgCachesAndTrash)
{
    XdgHome x;
    // Under XDG the cache scan lists the thumbnails folder, and the trash scan lists entries of
    // Trash/files only, not the .trashinfo file under Trash/info.
    x.t.write(QStringLiteral(".cache/thumbnails/a.png"), QByteArray(8000, 't'));
    x.t.write(QStringLiteral(".local/share/Trash/files/old.txt"), "o");
    x.t.write(QStringLiteral(".local/share/Trash/info/old.txt.trashinfo"), "[Trash Info]\n");
    const JunkLayout l = x.layout();
    EXPECT_EQ(urls(JunkScanner::scan(l, JunkKind::caches, kScanNow)),
              QStringList{QStringLiteral("thumbnails")});
    EXPECT_EQ(urls(JunkScanner::scan(l, JunkKind::trash, kScanNow)), QStringList{QStringLiteral("old.txt")});
}

TEST(JunkScanner, NameThatIsNotUtf8IsLeftAlone)
{
    MacHome h;
    h.t.mkdir(h.rel(JunkKind::logs));
    const QByteArray root = fsName(h.layout.root(JunkKind::logs).path);
    const auto plant = [](const QByteArray& path, const char* text) {
        FILE* f = fopen(path.constData(), "w");
        if (f) {
            fputs(text, f);
            fclose(f);
        }
        return f != nullptr;
    };
    // The path is built as raw bytes so the name can hold a byte that is not valid UTF-8.
    const QByteArray raw = root + "/bad\xff.log";
    ASSERT_TRUE(plant(raw, "data"));
    // Its name cannot be written back, so it can never be acted on: it is named and skipped.
    JunkCategory c = JunkScanner::scan(h.layout, JunkKind::logs, kScanNow);
    EXPECT_TRUE(c.items.isEmpty());
    EXPECT_EQ(c.skippedTexts(), QStringList{QStringLiteral("bad\uFFFD.log: tên không đọc được — bỏ qua.")});

    // Beside an entry whose real name is what the bad one decodes to, the bad one never passes for
    // it: the look-alike is listed once, with its own identity.
    const QByteArray twin = root + "/bad\xef\xbf\xbd.log";
    ASSERT_TRUE(plant(twin, "twin"));
    c = JunkScanner::scan(h.layout, JunkKind::logs, kScanNow);
    ASSERT_EQ(urls(c), QStringList{QStringLiteral("bad\uFFFD.log")});
    // The listed item carries the twin's identity, and the bad file still gives its one line.
    EXPECT_EQ(c.items[0].identity, fileStatus(QFile::decodeName(twin))->identity);
    EXPECT_EQ(c.skippedTexts().size(), 1);
    struct stat st {};
    // lstat shows the bad file is still on disk after both scans.
    EXPECT_EQ(lstat(raw.constData(), &st), 0);
    unlink(raw.constData()); // the scratch folder's own clean-up cannot name it either
}

TEST(JunkKind, StableKeysInScanOrder)
{
    QStringList keys;
    // Every kind's raw key round-trips through junkKindFromRaw in kAllJunkKinds order; lookups are
    // case-sensitive and an empty key gives no kind.
    for (JunkKind k : kAllJunkKinds) {
        keys.append(rawValue(k));
        EXPECT_EQ(junkKindFromRaw(rawValue(k)), k);
    }
    EXPECT_EQ(keys,
              (QStringList{QStringLiteral("caches"), QStringLiteral("downloads"), QStringLiteral("logs"),
                           QStringLiteral("trash"), QStringLiteral("iosBackup")}));
    EXPECT_FALSE(junkKindFromRaw(QStringLiteral("Caches")).has_value());
    EXPECT_FALSE(junkKindFromRaw(QString()).has_value());
}

TEST(JunkScanner, ScanAllReportsEachKindThroughTheControl)
{
    MacHome h;
    h.put(JunkKind::caches, QStringLiteral("app/a"), QByteArray(9000, 'x'));
    h.put(JunkKind::logs, QStringLiteral("one.log"), QByteArray(5000, 'x'));
    JobControl control(1);
    // Progress goes through control: phase ends at 5, the number of kinds, done counts the 2
    // listed items, and bytes equals the sum of their sizes.
    const QList<JunkCategory> all = JunkScanner::scanAll(h.layout, kScanNow, control);
    ASSERT_EQ(all.size(), 5);
    std::int64_t bytes = 0;
    for (const JunkCategory& c : all)
        for (const JunkItem& i : c.items)
            bytes += i.size;
    EXPECT_EQ(control.phase(), 5);
    EXPECT_EQ(control.done(), 2);
    EXPECT_EQ(control.bytes(), bytes);
    EXPECT_GT(bytes, 0);

    JobControl cancelled(2);
    // A control cancelled before the call gives an empty list and leaves the phase at 0.
    cancelled.cancel();
    EXPECT_TRUE(JunkScanner::scanAll(h.layout, kScanNow, cancelled).isEmpty());
    EXPECT_EQ(cancelled.phase(), 0);
}

TEST(JunkScanner, CancelEndsTheWalkOfALargeCacheFolderSoon)
{
    MacHome h;
    // 200,000 empty files in 200 cache folders.
    for (int d = 0; d < 200; ++d) {
        // 200 folders × 1,000 files make a cache big enough that the walk is still running when
        // cancel is called.
        const QByteArray folder = fsName(h.folder(JunkKind::caches, QStringLiteral("app%1").arg(d)));
        for (int i = 0; i < 1000; ++i)
            UniqueFd(::open((folder + '/' + QByteArray::number(i)).constData(),
                            O_CREAT | O_WRONLY | O_CLOEXEC, 0600));
    }
    // before + 1 is the scan thread alone, so waiting for before + 2 waits for at least one walk
    // helper.
    const int before = processThreads();
    JobControl control(1);
    QList<JunkCategory> got;
    std::thread scan([&] { got = JunkScanner::scanAll(h.layout, kScanNow, control); });
    QElapsedTimer clock;
    clock.start();
    // The walk has begun once its helpers run beside the scanning thread.
    while (processThreads() < before + 2 && clock.elapsed() < 60'000)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const bool walking = processThreads() >= before + 2;
    control.cancel();
    const qint64 cancelledAt = clock.elapsed();
    // After cancel, waits up to 10 seconds for the helpers to end, leaving only the scan thread.
    while (processThreads() > before + 1 && clock.elapsed() - cancelledAt < 10'000)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const qint64 walkersEnded = clock.elapsed() - cancelledAt;
    scan.join();
    // walking is asserted only after join, so an early return never destroys a still-joinable
    // std::thread, which would terminate the process.
    ASSERT_TRUE(walking);
    // A generous bound: the walk checks the flag between entries, far sooner than this.
    EXPECT_LT(walkersEnded, 2000) << "the walk went on after the scan was cancelled";
    // After join no extra thread remains, the result is empty and no item was counted as done.
    EXPECT_EQ(processThreads(), before);
    EXPECT_TRUE(got.isEmpty());
    EXPECT_EQ(control.done(), 0);
}
