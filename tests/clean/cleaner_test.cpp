/*
 * Drives the real Cleaner over scratch homes. Items are found with scan and handed to clean as
 * picks. The CleanResult is then checked together with what is left on disk, and purgeTrashed
 * deletes by the TrashedIDs that clean returned. Cases cover picks outside their kind's root or
 * changed since the scan, Trash entries emptied in place versus other items moved into the Trash,
 * name clashes in the Trash, purges after the user changed the Trash, an unusable Trash or one on
 * another file system, and a mount inside a cache. Error lists are compared exactly, so their
 * order is part of what is tested.
 */
#include "clean/cleaner.h"
#include "foundation/path_tools.h"
#include "junk_fixture.h"

#include <gtest/gtest.h>

#include <QThread>

#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

// One clock is read when the file loads, and scans and cleans here judge item ages against it.
const QDateTime kNow = QDateTime::currentDateTimeUtc();

// An XDG home with a Trash, scanned with the real engine.
struct Fixture {
    XdgHome x;
    // x is declared first so that the layout is read from an already built home. Setting env after
    // the Fixture exists does not reach this cleaner.
    Cleaner cleaner{x.layout()};

    // Files default to 5000 bytes so that scans see a nonzero size.
    QString put(const QString& rel, const QByteArray& bytes = QByteArray(5000, 'j')) const
    {
        return x.t.write(rel, bytes);
    }
    // Scans the whole kind again on each call and matches on the last path segment. A name that is
    // not listed records a test failure and returns an empty item, so the test carries on.
    JunkItem item(JunkKind kind, const QString& name) const
    {
        const JunkCategory c = cleaner.scan(kind, kNow);
        for (const JunkItem& i : c.items) {
            if (i.url.section(u'/', -1) == name)
                return i;
        }
        ADD_FAILURE() << "not listed: " << name.toStdString();
        return {};
    }
    QString trashFiles() const { return cleaner.layout.trash.files; }
    QString trashInfo() const { return cleaner.layout.trash.info; }
};

QString changed(const QString& name)
{
    // The message expected for a pick that no longer matches what the scan saw.
    return name + QStringLiteral(": đã thay đổi từ lúc quét — bỏ qua, hãy quét lại.");
}

} // namespace

TEST(Cleaner, EmptiesTrashEntriesAndMovesTheRest)
{
    Fixture f;
    // old.iso with its trashinfo record is already in the Trash; kept is a Trash entry that no
    // pick names.
    f.put(QStringLiteral(".local/share/Trash/files/old.iso"), QByteArray(30000, 't'));
    f.put(QStringLiteral(".local/share/Trash/info/old.iso.trashinfo"), "[Trash Info]\n");
    f.put(QStringLiteral(".local/share/Trash/files/kept"), "not picked");
    f.put(QStringLiteral(".cache/app/blob"));
    const JunkItem trashed = f.item(JunkKind::trash, QStringLiteral("old.iso"));
    const JunkItem cache = f.item(JunkKind::caches, QStringLiteral("app"));

    // Picks may come in any order: the Trash entry is emptied for good, and the cache folder is
    // moved into the Trash.
    const CleanResult r = f.cleaner.clean({{JunkKind::caches, cache}, {JunkKind::trash, trashed}}, kNow);
    EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join(u'\n').toStdString();
    // Emptied bytes and trashed bytes are counted apart, and only the moved item counts toward
    // trashedCount and trashedIDs.
    EXPECT_EQ(r.emptiedBytes, trashed.size);
    EXPECT_EQ(r.trashedBytes, cache.size);
    EXPECT_EQ(r.trashedCount, 1);
    EXPECT_GT(r.freeBefore, 0);
    ASSERT_EQ(r.trashedIDs.size(), 1);
    EXPECT_EQ(r.trashedURLs, QStringList{f.trashFiles() + QStringLiteral("/app")});
    EXPECT_EQ(r.trashedIDs[0].url, f.trashFiles() + QStringLiteral("/app"));
    // The ID holds the moved item's identity at its new place, which is what purgeTrashed later
    // checks against.
    EXPECT_EQ(r.trashedIDs[0].inode(), inodeOf(r.trashedIDs[0].url));
    EXPECT_EQ(r.trashedIDs[0].size, cache.size);
    // old.iso and its record are gone, kept is untouched, and the moved folder gets a trashinfo
    // record of its own.
    EXPECT_EQ(entriesOf(f.trashFiles()), (QStringList{QStringLiteral("app"), QStringLiteral("kept")}));
    EXPECT_EQ(entriesOf(f.trashInfo()), QStringList{QStringLiteral("app.trashinfo")});
    EXPECT_FALSE(exists(cache.url));
}

TEST(Cleaner, NoPicks)
{
    Fixture f;
    // An empty pick list changes nothing but still measures free space.
    const CleanResult r = f.cleaner.clean({}, kNow);
    EXPECT_EQ(r.trashedCount, 0);
    EXPECT_EQ(r.emptiedBytes + r.trashedBytes, 0);
    EXPECT_TRUE(r.errors.isEmpty() && r.trashedIDs.isEmpty() && r.trashedURLs.isEmpty());
    EXPECT_GT(r.freeBefore, 0);
}

TEST(Cleaner, RefusesPicksOutsideTheirArea)
{
    MacHome h;
    const Cleaner cleaner{h.layout};
    const QString home = h.layout.home;
    const auto item = [&](const QString& rel) {
        const QString p = h.t.write(rel, "keep");
        return JunkItem{p, 4, std::nullopt, fileStatus(p)->identity};
    };
    // Every pick is refused. A document and a log folder are offered under the wrong kinds, a mail
    // folder is offered as Trash, and one path climbs out of the caches through ... The Safari
    // cache and the iOS backup are refused even though they lie inside their own roots.
    const QList<JunkPick> picks = {
        {JunkKind::caches, item(QStringLiteral("Documents/report.pdf"))},
        {JunkKind::caches, item(QStringLiteral("Library/Caches/com.apple.Safari"))},
        {JunkKind::logs, item(QStringLiteral("Library/Caches/org.example"))},
        {JunkKind::iosBackup, item(QStringLiteral("Library/Application Support/MobileSync/Backup/abc"))},
        {JunkKind::trash, item(QStringLiteral("Library/Mail/inbox"))},
        {JunkKind::caches,
         JunkItem{home + QStringLiteral("/Library/Caches/../../Documents/report.pdf"), 4, std::nullopt,
                  fileStatus(home + QStringLiteral("/Documents/report.pdf"))->identity}},
    };
    const CleanResult r = cleaner.clean(picks, kNow);
    // The Trash pass comes first.
    QStringList expected = {QStringLiteral("Từ chối (ngoài vùng cho phép): ") + home +
                            QStringLiteral("/Library/Mail/inbox")};
    for (const JunkPick& p : picks) {
        if (p.kind != JunkKind::trash)
            expected.append(QStringLiteral("Từ chối (ngoài vùng cho phép): ") + p.item.url);
    }
    EXPECT_EQ(r.errors, expected);
    EXPECT_EQ(r.trashedCount, 0);
    for (const JunkPick& p : picks)
        EXPECT_EQ(readAll(p.item.url), "keep") << p.item.url.toStdString();
    // Refusing everything never creates the Trash folder.
    EXPECT_FALSE(exists(h.layout.trash.files));
}

TEST(Cleaner, CacheFolderSetToTheTrashNeverTakesTrashedFiles)
{
    // Once the cache root pointed at the Trash's files, the quick clean "moved" the user's trashed
    // files inside the Trash and the purge then deleted them for good.
    XdgHome x;
    const QString letter = x.t.write(QStringLiteral(".local/share/Trash/files/letter.odt"), "precious");
    x.t.write(QStringLiteral(".local/share/Trash/info/letter.odt.trashinfo"), "[Trash Info]\n");
    // Pointing the cache at the Trash's files makes the cache root unsafe, so the scan lists
    // nothing.
    x.env.insert(QStringLiteral("XDG_CACHE_HOME"), x.t.path(QStringLiteral(".local/share/Trash/files")));
    const Cleaner cleaner{x.layout()};
    EXPECT_TRUE(cleaner.scan(JunkKind::caches, kNow).items.isEmpty());

    // A pick made before the setting changed is refused too.
    const JunkItem stale{letter, 8, std::nullopt, fileStatus(letter)->identity};
    const CleanResult r = cleaner.clean({{JunkKind::caches, stale}}, kNow);
    EXPECT_EQ(r.errors, QStringList{QStringLiteral("Từ chối (ngoài vùng cho phép): ") + letter});
    EXPECT_TRUE(r.trashedIDs.isEmpty());
    // No IDs came back, so the purge has nothing to delete.
    EXPECT_EQ(purgeTrashed(r.trashedIDs, cleaner.layout).count, 0);
    EXPECT_EQ(readAll(letter), "precious");
}

TEST(Cleaner, TrashEntryChangedOrWithoutIdentityStays)
{
    Fixture f;
    const QString replaced = f.put(QStringLiteral(".local/share/Trash/files/a"), "first");
    const QString unknown = f.put(QStringLiteral(".local/share/Trash/files/b"), "b");
    const JunkItem a = f.item(JunkKind::trash, QStringLiteral("a"));
    JunkItem b = f.item(JunkKind::trash, QStringLiteral("b"));
    b.identity.reset(); // the scan could not read it then
    // a is replaced by a new file under the same name, so its identity no longer matches the scan.
    // b has no identity to compare, so it can't be confirmed either, and both are left alone.
    QFile::remove(replaced);
    f.put(QStringLiteral(".local/share/Trash/files/a"), "second");

    const CleanResult r = f.cleaner.clean({{JunkKind::trash, a}, {JunkKind::trash, b}}, kNow);
    EXPECT_EQ(r.errors, (QStringList{changed(QStringLiteral("a")), changed(QStringLiteral("b"))}));
    EXPECT_EQ(r.emptiedBytes, 0);
    EXPECT_EQ(readAll(replaced), "second");
    EXPECT_TRUE(exists(unknown));
}

TEST(Cleaner, ItemsThatChangedAfterTheScanAreNotMoved)
{
    const QDateTime realNow = QDateTime::currentDateTimeUtc();
    const QDateTime later = realNow.addDays(200); // everything made now is old by this clock
    Fixture f;
    f.put(QStringLiteral(".cache/replaced/x"));
    f.put(QStringLiteral(".cache/vanished/x"));
    f.put(QStringLiteral(".cache/kept/x"));
    const QString inner = f.put(QStringLiteral("Downloads/unpacked/readme.txt"));
    // Dating the file and its folder 400 days back makes the folder old enough to be listed as a
    // download at the later clock.
    setModified(inner, realNow.addDays(-400));
    setModified(f.x.t.path(QStringLiteral("Downloads/unpacked")), realNow.addDays(-400));
    const JunkItem replaced = f.item(JunkKind::caches, QStringLiteral("replaced"));
    const JunkItem vanished = f.item(JunkKind::caches, QStringLiteral("vanished"));
    const JunkItem kept = f.item(JunkKind::caches, QStringLiteral("kept"));
    JunkItem unpacked;
    // The loop keeps the last item listed, and the assert confirms that it is the folder.
    for (const JunkItem& i : f.cleaner.scan(JunkKind::downloads, later).items)
        unpacked = i;
    ASSERT_EQ(unpacked.url.section(u'/', -1), QStringLiteral("unpacked"));

    // replaced comes back under the same name as a new folder, while vanished is simply gone.
    QDir(replaced.url).removeRecursively();
    f.put(QStringLiteral(".cache/replaced/y"));
    QDir(vanished.url).removeRecursively();
    // A file deep inside is modified again: the folder itself keeps its identity.
    setModified(inner, later.addDays(-1));

    const CleanResult r = f.cleaner.clean({{JunkKind::caches, replaced},
                                           {JunkKind::caches, vanished},
                                           {JunkKind::downloads, unpacked},
                                           {JunkKind::caches, kept}},
                                          later);
    // Errors follow pick order. unpacked is refused because the file inside was touched again,
    // although the folder's identity holds; only kept reaches the Trash.
    EXPECT_EQ(r.errors, (QStringList{changed(QStringLiteral("replaced")), changed(QStringLiteral("vanished")),
                                     changed(QStringLiteral("unpacked"))}));
    EXPECT_EQ(r.trashedCount, 1);
    EXPECT_TRUE(exists(replaced.url + QStringLiteral("/y")));
    EXPECT_TRUE(exists(inner));
    EXPECT_EQ(entriesOf(f.trashFiles()), QStringList{QStringLiteral("kept")});
}

TEST(Cleaner, RootSwappedForALinkAfterTheScan)
{
    Fixture f;
    f.put(QStringLiteral(".cache/app/x"));
    const JunkItem app = f.item(JunkKind::caches, QStringLiteral("app"));
    // The cache folder now leads to the documents; the entry there is even the same one.
    const QString docs = f.x.t.path(QStringLiteral("Documents"));
    // The same entry now sits under Documents, and .cache is a link leading there.
    QDir().rename(f.x.t.path(QStringLiteral(".cache")), docs);
    ASSERT_TRUE(makeLink(docs, f.x.t.path(QStringLiteral(".cache"))));

    const CleanResult r = f.cleaner.clean({{JunkKind::caches, app}}, kNow);
    // The pick is refused as out of area, not reported as changed: its path now resolves into
    // Documents.
    EXPECT_EQ(r.errors, QStringList{QStringLiteral("Từ chối (ngoài vùng cho phép): ") + app.url});
    EXPECT_TRUE(exists(docs + QStringLiteral("/app/x")));
    EXPECT_EQ(r.trashedCount, 0);
}

TEST(Cleaner, NameTakenInTheTrashAndThePurge)
{
    Fixture f;
    // The user already has an item named app in the Trash, so the moved cache folder must take
    // another name.
    f.put(QStringLiteral(".local/share/Trash/files/app"), "the user's own");
    f.put(QStringLiteral(".cache/app/x"));
    f.put(QStringLiteral(".cache/restored/x"));
    f.put(QStringLiteral(".cache/swapped/x"));
    const JunkItem app = f.item(JunkKind::caches, QStringLiteral("app"));
    const JunkItem restored = f.item(JunkKind::caches, QStringLiteral("restored"));
    const JunkItem swapped = f.item(JunkKind::caches, QStringLiteral("swapped"));
    const CleanResult r = f.cleaner.clean(
        {{JunkKind::caches, app}, {JunkKind::caches, restored}, {JunkKind::caches, swapped}}, kNow);
    ASSERT_EQ(r.trashedIDs.size(), 3);
    // The clash is settled with the suffix .2, and the user's item is not overwritten.
    EXPECT_EQ(r.trashedIDs[0].url, f.trashFiles() + QStringLiteral("/app.2"));

    // The user restores one item and puts another file in the place of the next.
    QDir().rename(r.trashedIDs[1].url, restored.url);
    QFile::remove(f.trashInfo() + QStringLiteral("/restored.trashinfo"));
    QDir(r.trashedIDs[2].url).removeRecursively();
    f.put(QStringLiteral(".local/share/Trash/files/swapped"), "new");
    // An ID from somewhere else is never followed.
    const QString elsewhere = f.put(QStringLiteral("Projects/app.2"), "project");
    QList<TrashedID> ids = r.trashedIDs;
    // An ID pointing outside the Trash, under a name that also exists in it.
    ids.append({elsewhere, fileStatus(elsewhere)->identity, 1});

    const PurgeResult p = purgeTrashed(ids, f.cleaner.layout);
    // Only app.2 is purged. restored is no longer in the Trash, swapped has a new identity, and
    // the foreign ID lies outside the Trash; errors come in ID order.
    EXPECT_EQ(p.count, 1);
    EXPECT_EQ(p.bytes, app.size);
    EXPECT_EQ(p.errors, (QStringList{QStringLiteral("restored: đã đổi/không còn trong Thùng rác — bỏ qua."),
                                     QStringLiteral("swapped: đã đổi/không còn trong Thùng rác — bỏ qua."),
                                     QStringLiteral("app.2: không nằm trong Thùng rác — bỏ qua.")}));
    // The user's app and the new swapped stay, and only the record of the untouched swapped
    // remains.
    EXPECT_EQ(entriesOf(f.trashFiles()), (QStringList{QStringLiteral("app"), QStringLiteral("swapped")}));
    EXPECT_EQ(entriesOf(f.trashInfo()), QStringList{QStringLiteral("swapped.trashinfo")});
    EXPECT_TRUE(exists(restored.url + QStringLiteral("/x")));
    EXPECT_EQ(readAll(elsewhere), "project");
}

TEST(Cleaner, PurgeAfterAFreedInodeWasReused)
{
    Fixture f;
    f.put(QStringLiteral(".cache/a"), "a");
    const CleanResult r =
        f.cleaner.clean({{JunkKind::caches, f.item(JunkKind::caches, QStringLiteral("a"))}}, kNow);
    ASSERT_EQ(r.trashedIDs.size(), 1);
    // Same name, and very often the same inode number: only the full identity tells them apart.
    const QString at = r.trashedIDs[0].url;
    QFile::remove(at);
    // Past one tick of a coarse file-time clock, as between a clean and a later purge.
    QThread::msleep(20);
    f.put(QStringLiteral(".local/share/Trash/files/a"), "someone else's");
    const PurgeResult p = purgeTrashed(r.trashedIDs, f.cleaner.layout);
    // The file now at that path is someone else's and survives the purge.
    EXPECT_EQ(p.count, 0);
    EXPECT_EQ(readAll(at), "someone else's");
}

TEST(Cleaner, MacLayoutTrashFolder)
{
    MacHome h;
    const Cleaner cleaner{h.layout};
    // Putting a into the Trash first makes the log's move take the name a.2.
    h.put(JunkKind::trash, QStringLiteral("a"));
    h.put(JunkKind::logs, QStringLiteral("a"), QByteArray(9000, 'l'));
    const JunkItem log = cleaner.scan(JunkKind::logs, kNow).items.value(0);
    const CleanResult r = cleaner.clean({{JunkKind::logs, log}}, kNow);
    ASSERT_EQ(r.trashedIDs.size(), 1);
    EXPECT_EQ(r.trashedIDs[0].url, h.layout.trash.files + QStringLiteral("/a.2"));
    const PurgeResult p = purgeTrashed(r.trashedIDs, h.layout);
    EXPECT_EQ(p.count, 1);
    EXPECT_EQ(p.bytes, log.size);
    // On this layout the Trash has no info folder, so the purge removes a.2 and leaves only the
    // user's a.
    EXPECT_EQ(entriesOf(h.layout.trash.files), QStringList{QStringLiteral("a")});
}

TEST(Cleaner, UnusableTrashLeavesItemsInPlace)
{
    Fixture f;
    f.put(QStringLiteral(".cache/app/x"));
    const JunkItem app = f.item(JunkKind::caches, QStringLiteral("app"));
    f.x.t.mkdir(QStringLiteral("elsewhere"));
    f.x.t.mkdir(QStringLiteral(".local/share"));
    // The Trash folder is a link to another folder, so it is not used and the cache stays where it
    // was.
    ASSERT_TRUE(
        makeLink(f.x.t.path(QStringLiteral("elsewhere")), f.x.t.path(QStringLiteral(".local/share/Trash"))));
    const CleanResult r = f.cleaner.clean({{JunkKind::caches, app}}, kNow);
    EXPECT_EQ(r.errors, QStringList{QStringLiteral("app: không tìm thấy Thùng rác dùng được — để nguyên.")});
    EXPECT_TRUE(exists(app.url));

    // A data folder inside Documents would put the Trash there: it is not used.
    XdgHome x;
    x.env.insert(QStringLiteral("XDG_DATA_HOME"), x.t.path(QStringLiteral("Documents/data")));
    const QString log = x.t.write(QStringLiteral(".cache/app"), "x");
    const Cleaner c{x.layout()};
    const CleanResult r2 =
        c.clean({{JunkKind::caches, JunkItem{log, 1, std::nullopt, fileStatus(log)->identity}}}, kNow);
    EXPECT_EQ(r2.errors, QStringList{QStringLiteral("app: không tìm thấy Thùng rác dùng được — để nguyên.")});
    // Documents is never created, so no Trash was made inside it.
    EXPECT_FALSE(exists(x.t.path(QStringLiteral("Documents"))));
}

TEST(Cleaner, FreeSpaceIsReadWhereTheTrashIs)
{
    Fixture f;
    // Before the Trash exists, the nearest existing folder on its way is measured.
    EXPECT_FALSE(exists(f.trashFiles()));
    EXPECT_GT(f.cleaner.trashVolumeFree(), 0);
    // volumeFree alone gives 0 for a path that does not exist; the walk up to an existing folder
    // belongs to trashVolumeFree.
    EXPECT_EQ(volumeFree(QStringLiteral("/nonexistent/folder")), 0);
}

TEST(Cleaner, BindMountInsideACache)
{
    // Bind mounts need root, so the test is skipped otherwise.
    if (geteuid() != 0)
        GTEST_SKIP() << "bind mounts need root";
    Fixture f;
    const QString precious = f.put(QStringLiteral("Documents/thesis.odt"), QByteArray(200000, 'p'));
    f.put(QStringLiteral(".cache/app/blob"), QByteArray(8000, 'b'));
    const QString mountPoint = f.x.t.mkdir(QStringLiteral(".cache/app/mnt"));
    // Documents is mounted inside the cache folder, so a careless move or delete would reach it.
    BindMount mount(f.x.t.path(QStringLiteral("Documents")), mountPoint);
    if (!mount.ok())
        GTEST_SKIP() << "mounting is not allowed here";
    const JunkItem app = f.item(JunkKind::caches, QStringLiteral("app"));
    // The scanned size counts only the blob and not the mounted folder.
    EXPECT_EQ(app.size, treeSize(f.x.t.path(QStringLiteral(".cache/app/blob"))));

    const CleanResult r = f.cleaner.clean({{JunkKind::caches, app}}, kNow);
    EXPECT_TRUE(r.errors.isEmpty());
    ASSERT_EQ(r.trashedIDs.size(), 1);
    // The mount moved along with its folder into the Trash.
    mount.movedTo(r.trashedIDs[0].url + QStringLiteral("/mnt"));
    const PurgeResult p = purgeTrashed(r.trashedIDs, f.cleaner.layout);
    // The purge deletes nothing of this item, reports the mount, and the thesis keeps all its
    // bytes.
    EXPECT_EQ(p.count, 0);
    EXPECT_EQ(p.errors,
              QStringList{QStringLiteral("app: bên trong có ổ đĩa khác được gắn vào — không xoá phần đó.")});
    EXPECT_EQ(readAll(precious).size(), 200000);
}

TEST(Cleaner, TrashOnAnotherFileSystem)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "mounts need root";
    Fixture f;
    f.put(QStringLiteral(".cache/app/x"));
    const JunkItem app = f.item(JunkKind::caches, QStringLiteral("app"));
    QTemporaryDir other(QStringLiteral("/dev/shm/kelvaro-test-XXXXXX"));
    const QString data = f.x.t.mkdir(QStringLiteral(".local/share"));
    BindMount mount(other.path(), data);
    struct stat a {
    }, b{};
    // The test is skipped unless the data folder ends up on a different device from the cache
    // item.
    if (!mount.ok() || stat(fsName(data).constData(), &a) != 0 ||
        stat(fsName(app.url).constData(), &b) != 0 || a.st_dev == b.st_dev)
        GTEST_SKIP() << "no second file system at hand";
    const CleanResult r = f.cleaner.clean({{JunkKind::caches, app}}, kNow);
    // An item on another file system than the Trash is left in place and reported.
    EXPECT_EQ(r.errors, QStringList{QStringLiteral("app: nằm trên ổ đĩa khác với Thùng rác — để nguyên.")});
    EXPECT_TRUE(exists(app.url + QStringLiteral("/x")));
}
