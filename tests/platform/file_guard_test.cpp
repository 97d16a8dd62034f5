/*
 * Tests FileGuard's guarded file actions: moving an item into a Trash, deleting a Trash entry with
 * its record, renaming in place, and the text that explains each result. Every test builds a
 * throwaway home whose cache folder is the allowed area and whose data home holds the Trash. An
 * action receives the identity the path had when it was scanned, so cases change things between
 * scan and action and expect outcomes such as refused, changed, failed or noTrash, with the
 * Trash's entries and records left exactly as before. Batch tests reuse one Batch across items to
 * check that folders kept open from one item are looked at again.
 */
#include "platform/file_guard.h"

#include "file_helpers.h"
#include "foundation/lang.h"
#include "platform/file_guard_text.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

using FileGuard::Outcome;

// A fixed local time, so the DeletionDate line in each record can be compared byte for byte.
const QDateTime kNow = QDateTime(QDate(2024, 3, 5), QTime(14, 30, 7), Qt::LocalTime);

// Member order matters: t must exist before trash and cache are built inside its tree.
struct Home {
    TempTree t;
    Trash trash = Trash::inDataHome(t.path(QStringLiteral(".local/share")));
    QString cache = t.mkdir(QStringLiteral(".cache"));

    FileGuard::AreaTest insideCache() const
    {
        // The appended slash keeps the cache folder itself and siblings such as .cache-x outside
        // the area.
        return [root = cache](const QString& p) { return p.startsWith(root + u'/'); };
    }
    // Requires the path to exist; the identity is what later actions compare against.
    FileIdentity idOf(const QString& path) const { return fileStatus(path).value().identity; }
    QStringList trashEntries() const
    {
        // Hidden and system entries are listed too, so nothing planted goes uncounted; QDir's
        // default name order is what the listing comparisons rely on.
        return QDir(trash.files)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
    }
    QStringList records() const
    {
        return QDir(trash.info)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
    }
};

// The identity is taken just before the move, so nothing can change between scan and action.
FileGuard::Result move(const Home& h, const QString& path)
{
    return FileGuard::moveToTrash(path, h.idOf(path), h.insideCache(), h.trash, kNow);
}

} // namespace

TEST(FileGuardMove, MovesByRenameWithItsRecord)
{
    Home h;
    const QString item = h.t.write(QStringLiteral(".cache/app one/data"), "abc");
    const QString folder = h.cache + QStringLiteral("/app one");
    const ino_t inode = inodeOf(folder);

    // The same inode in the Trash proves a rename rather than a copy; the record's Path is the
    // cache path percent-encoded with slashes kept, so the space becomes %20.
    const FileGuard::Result r = move(h, folder);
    ASSERT_EQ(r.outcome, Outcome::done) << r.error.toStdString();
    EXPECT_FALSE(exists(folder));
    EXPECT_EQ(r.newPath, h.trash.files + QStringLiteral("/app one"));
    EXPECT_EQ(inodeOf(r.newPath), inode);
    EXPECT_EQ(readAll(r.newPath + QStringLiteral("/data")), "abc");
    ASSERT_TRUE(r.newIdentity.has_value());
    EXPECT_EQ(*r.newIdentity, h.idOf(r.newPath));
    EXPECT_EQ(readAll(h.trash.info + QStringLiteral("/app one.trashinfo")),
              "[Trash Info]\nPath=" + QFile::encodeName(h.cache).toPercentEncoding("/") +
                  "/app%20one\nDeletionDate=2024-03-05T14:30:07\n");
    // The Trash is made private when the program creates it.
    struct stat st {};
    // The Trash folders are created by this move, so their mode must be 0700.
    ASSERT_EQ(stat(fsName(h.trash.files).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    Q_UNUSED(item);
}

TEST(FileGuardMove, TakesAFreeNameAndNeverReplaces)
{
    Home h;
    h.t.write(QStringLiteral(".local/share/Trash/files/log"), "older entry");
    // A record without its entry still holds the name.
    h.t.write(QStringLiteral(".local/share/Trash/info/log.2.trashinfo"), "orphan");
    const QString item = h.t.write(QStringLiteral(".cache/log"), "new");

    // The bare name is held by an entry and the .2 suffix by a lone record, so the next free name
    // is log.3; neither older file is touched.
    const FileGuard::Result r = move(h, item);
    ASSERT_EQ(r.outcome, Outcome::done);
    EXPECT_EQ(r.newPath, h.trash.files + QStringLiteral("/log.3"));
    EXPECT_EQ(readAll(h.trash.files + QStringLiteral("/log")), "older entry");
    EXPECT_EQ(readAll(h.trash.info + QStringLiteral("/log.2.trashinfo")), "orphan");
    EXPECT_TRUE(exists(h.trash.info + QStringLiteral("/log.3.trashinfo")));
}

TEST(FileGuardMove, BareTrashFolderTakesEntriesWithoutRecords)
{
    Home h;
    const Trash bare = Trash::bareFolder(h.t.path(QStringLiteral(".Trash")));
    const QString item = h.t.write(QStringLiteral(".cache/a"), "x");
    // A bare folder takes entries only, so no record is written anywhere.
    const FileGuard::Result r = FileGuard::moveToTrash(item, h.idOf(item), h.insideCache(), bare, kNow);
    ASSERT_EQ(r.outcome, Outcome::done);
    EXPECT_EQ(r.newPath, bare.files + QStringLiteral("/a"));
    EXPECT_TRUE(h.records().isEmpty());
}

TEST(FileGuardMove, RefusesAndChangesLeaveEverythingInPlace)
{
    struct Case {
        const char* name;
        std::function<QString(Home&)> plant; // returns the path to move; identity is taken first
        std::function<void(Home&)> after;    // what happens between the scan and the action
        Outcome expected;
    };
    // Each case plants the item, takes its identity, snapshots the Trash, applies the change, then
    // expects the outcome with entries and records unchanged.
    const Case cases[] = {
        {"outside the allowed area", [](Home& h) { return h.t.write(QStringLiteral("Documents/a"), "keep"); },
         [](Home&) {}, Outcome::refused},
        {"replaced by another of the same name",
         [](Home& h) { return h.t.write(QStringLiteral(".cache/a"), "first"); },
         [](Home& h) {
             QFile::remove(h.cache + QStringLiteral("/a"));
             h.t.write(QStringLiteral(".cache/a"), "second");
         },
         Outcome::changed},
        {"vanished", [](Home& h) { return h.t.write(QStringLiteral(".cache/a"), "x"); },
         [](Home& h) { QFile::remove(h.cache + QStringLiteral("/a")); }, Outcome::changed},
        {"a file where a folder was",
         [](Home& h) {
             h.t.mkdir(QStringLiteral(".cache/a"));
             return h.cache + QStringLiteral("/a");
         },
         [](Home& h) {
             QDir(h.cache + QStringLiteral("/a")).removeRecursively();
             h.t.write(QStringLiteral(".cache/a"), "x");
         },
         Outcome::changed},
        {"parent swapped for a link to the same folder",
         [](Home& h) { return h.t.write(QStringLiteral(".cache/a"), "x"); },
         [](Home& h) {
             // The old path now reaches the same folder through a link, which is refused even
             // though the contents match.
             QDir().rename(h.cache, h.t.path(QStringLiteral("real-cache")));
             makeLink(h.t.path(QStringLiteral("real-cache")), h.cache);
         },
         Outcome::refused},
        {"a path with a dot-dot piece",
         [](Home& h) {
             h.t.write(QStringLiteral("Documents/a"), "keep");
             // Textually the path starts with the cache prefix, so the area test alone would
             // accept it; the dot-dot piece must still be refused.
             return h.cache + QStringLiteral("/../Documents/a");
         },
         [](Home&) {}, Outcome::refused},
        // A Trash inside the allowed area: its entries and the folders holding it never move.
        {"already in the Trash",
         [](Home& h) {
             // The Trash now lies inside the allowed area, so only the Trash check can refuse
             // these three cases.
             h.trash = Trash::inDataHome(h.cache + QStringLiteral("/data"));
             return h.t.write(QStringLiteral(".cache/data/Trash/files/letter.odt"), "precious");
         },
         [](Home&) {}, Outcome::refused},
        {"a record of the Trash",
         [](Home& h) {
             h.trash = Trash::inDataHome(h.cache + QStringLiteral("/data"));
             return h.t.write(QStringLiteral(".cache/data/Trash/info/letter.odt.trashinfo"), "[Trash Info]");
         },
         [](Home&) {}, Outcome::refused},
        {"a folder holding the Trash",
         [](Home& h) {
             h.trash = Trash::inDataHome(h.cache + QStringLiteral("/data"));
             h.t.write(QStringLiteral(".cache/data/Trash/files/letter.odt"), "precious");
             return h.cache + QStringLiteral("/data");
         },
         [](Home&) {}, Outcome::refused},
    };
    for (const Case& c : cases) {
        // A fresh home per case, so no case sees what an earlier one left behind.
        Home h;
        const QString path = c.plant(h);
        // Taken before after() runs, like a scan that later finds things changed.
        const FileIdentity id = fileStatus(path).value().identity;
        const QStringList entries = h.trashEntries();
        const QStringList records = h.records();
        c.after(h);
        const FileGuard::Result r = FileGuard::moveToTrash(path, id, h.insideCache(), h.trash, kNow);
        EXPECT_EQ(r.outcome, c.expected) << c.name;
        EXPECT_EQ(h.trashEntries(), entries) << c.name;
        EXPECT_EQ(h.records(), records) << c.name;
    }
}

TEST(FileGuardMove, AFailedMoveTakesItsRecordBackAndNamesTheTrashWhenItRefused)
{
    // One folder refuses at a time: the Trash's entries, its records, or the item's own folder. A
    // reason about a Trash folder names it; the item's own folder is the one its line is about.
    struct {
        const char* locked; // below the home
        bool trashFolder;
    } cases[] = {
        {".local/share/Trash/files", true},
        {".local/share/Trash/info", true},
        {".cache", false},
    };
    for (const auto& c : cases) {
        // Each case locks one folder: the Trash's entries, its records, or the item's own folder.
        SCOPED_TRACE(c.locked);
        Home h;
        const QString item = h.t.write(QStringLiteral(".cache/a"), "x");
        h.t.mkdir(QStringLiteral(".local/share/Trash/files"));
        h.t.mkdir(QStringLiteral(".local/share/Trash/info"));
        const QString locked = h.t.path(QString::fromUtf8(c.locked));
        // 0500 removes write permission; it is set back to 0700 right after the move, before any
        // expectation can stop the loop.
        ASSERT_EQ(chmod(fsName(locked).constData(), 0500), 0);
        FileGuard::Result r;
        withoutAccessOverride([&] { r = move(h, item); });
        chmod(fsName(locked).constData(), 0700);
        EXPECT_EQ(r.outcome, Outcome::failed);
        EXPECT_EQ(r.code, EACCES);
        EXPECT_FALSE(r.error.isEmpty());
        EXPECT_TRUE(exists(item));
        // The record is written before the rename, so a failed rename must leave neither record
        // nor entry behind.
        EXPECT_TRUE(h.records().isEmpty());
        EXPECT_TRUE(h.trashEntries().isEmpty());
        // Only a refusing Trash folder is named; a refusing cache folder leaves refusingTrash
        // empty.
        EXPECT_EQ(r.refusingTrash, c.trashFolder ? locked : QString());
        // English text for the comparison below.
        const EnScope en(true);
        EXPECT_EQ(FileGuard::resultLine(r, item),
                  c.trashFolder ? QStringLiteral("a: no permission to write in the Trash (%1)").arg(locked)
                                : QStringLiteral("a: no permission to write there"));
    }
}

TEST(FileGuardMove, TrashThatIsALinkIsNotUsed)
{
    Home h;
    const QString item = h.t.write(QStringLiteral(".cache/a"), "x");
    h.t.mkdir(QStringLiteral("elsewhere"));
    h.t.mkdir(QStringLiteral(".local/share"));
    ASSERT_TRUE(
        makeLink(h.t.path(QStringLiteral("elsewhere")), h.t.path(QStringLiteral(".local/share/Trash"))));
    // A Trash that is a link is not used at all, and nothing is written into the link's target.
    EXPECT_EQ(move(h, item).outcome, Outcome::noTrash);
    EXPECT_TRUE(exists(item));
    EXPECT_TRUE(QDir(h.t.path(QStringLiteral("elsewhere"))).isEmpty());
}

TEST(FileGuardMove, NeverCopiesAcrossFileSystems)
{
    QTemporaryDir other(QStringLiteral("/dev/shm/kelvaro-test-XXXXXX"));
    Home h;
    struct stat a {
    }, b{};
    // Skips unless /dev/shm is on a different device than the temporary home.
    if (!other.isValid() || stat(fsName(other.path()).constData(), &a) != 0 ||
        stat(fsName(h.t.root()).constData(), &b) != 0 || a.st_dev == b.st_dev)
        GTEST_SKIP() << "no second file system at hand";
    const QString item = other.filePath(QStringLiteral("a"));
    QFile f(item);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // The area test accepts everything, so only the device check can stop this move.
    const FileGuard::Result r = FileGuard::moveToTrash(
        item, h.idOf(item), [](const QString&) { return true; }, h.trash, kNow);
    EXPECT_EQ(r.outcome, Outcome::otherDevice);
    EXPECT_TRUE(exists(item));
    EXPECT_TRUE(h.records().isEmpty());
}

TEST(FileGuardDelete, DeletesTheEntryAndItsRecordOnly)
{
    Home h;
    const QString outside = h.t.write(QStringLiteral("Documents/keep"), "precious");
    h.t.write(QStringLiteral(".cache/dir/sub/file"), "x");
    h.t.write(QStringLiteral(".cache/other"), "stays");
    // Links inside the entry point outside the Trash; deleting must remove the links, not what
    // they point to.
    ASSERT_TRUE(
        makeLink(h.t.path(QStringLiteral("Documents")), h.cache + QStringLiteral("/dir/sub/to-docs")));
    ASSERT_TRUE(makeLink(outside, h.cache + QStringLiteral("/dir/to-file")));
    const FileGuard::Result moved = move(h, h.cache + QStringLiteral("/dir"));
    ASSERT_EQ(moved.outcome, Outcome::done);
    const FileGuard::Result other = move(h, h.cache + QStringLiteral("/other"));
    ASSERT_EQ(other.outcome, Outcome::done);

    // The identity returned by the move is the one delete checks against.
    const FileGuard::Result r = FileGuard::deleteFromTrash(moved.newPath, *moved.newIdentity, h.trash);
    EXPECT_EQ(r.outcome, Outcome::done) << r.error.toStdString();
    EXPECT_EQ(h.trashEntries(), QStringList{QStringLiteral("other")});
    EXPECT_EQ(h.records(), QStringList{QStringLiteral("other.trashinfo")});
    EXPECT_EQ(readAll(outside), "precious");
}

TEST(FileGuardDelete, TheRecordGoesWithItsEntryOrBothStay)
{
    struct Case {
        const char* name;
        QString locked; // a folder that refuses changes: "files" or "info"
        Outcome outcome;
        bool withRecord; // the entry was moved there with its record
    };
    const Case cases[] = {
        {"both folders writable", QString(), Outcome::done, true},
        {"an entry without a record", QString(), Outcome::done, false},
        {"the records folder refuses", QStringLiteral("info"), Outcome::failed, true},
        {"the files folder refuses", QStringLiteral("files"), Outcome::failed, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Home h;
        QString entry = h.t.write(QStringLiteral(".local/share/Trash/files/a"), "x");
        h.t.mkdir(QStringLiteral(".local/share/Trash/info"));
        // The planted entry is swapped for one moved from the cache, so both the entry and its
        // a.trashinfo record exist.
        if (c.withRecord) {
            QFile::remove(entry);
            const FileGuard::Result moved = move(h, h.t.write(QStringLiteral(".cache/a"), "x"));
            ASSERT_EQ(moved.outcome, Outcome::done);
            entry = moved.newPath;
        }
        // Snapshot of the record, compared afterwards to show a failed delete left it exactly as
        // it was.
        const QByteArray record = readAll(h.trash.info + QStringLiteral("/a.trashinfo"));
        const QString locked =
            c.locked.isEmpty() ? QString() : h.t.path(QStringLiteral(".local/share/Trash/") + c.locked);
        if (!locked.isEmpty()) {
            ASSERT_EQ(chmod(fsName(locked).constData(), 0500), 0);
        }
        FileGuard::Result r;
        withoutAccessOverride([&] { r = FileGuard::deleteFromTrash(entry, h.idOf(entry), h.trash); });
        if (!locked.isEmpty())
            chmod(fsName(locked).constData(), 0700);
        EXPECT_EQ(r.outcome, c.outcome) << r.error.toStdString();
        if (c.outcome == Outcome::done) {
            EXPECT_TRUE(h.trashEntries().isEmpty());
            EXPECT_TRUE(h.records().isEmpty());
            continue;
        }
        EXPECT_FALSE(r.error.isEmpty());
        // The entry's own folder is the files folder; the records folder is named.
        EXPECT_EQ(r.refusingTrash, c.locked == u"info" ? locked : QString());
        EXPECT_EQ(h.trashEntries(), QStringList{QStringLiteral("a")});
        EXPECT_EQ(h.records(), QStringList{QStringLiteral("a.trashinfo")});
        EXPECT_EQ(readAll(h.trash.info + QStringLiteral("/a.trashinfo")), record);
    }
}

TEST(FileGuardDelete, OnlyUnchangedEntriesLyingDirectlyInTheTrash)
{
    Home h;
    const QString nested = h.t.write(QStringLiteral(".local/share/Trash/files/dir/inner"), "x");
    // Only entries lying directly in the files folder may be deleted; a nested path or one outside
    // the Trash is refused.
    EXPECT_EQ(FileGuard::deleteFromTrash(nested, h.idOf(nested), h.trash).outcome, Outcome::refused);
    const QString outside = h.t.write(QStringLiteral(".cache/a"), "x");
    EXPECT_EQ(FileGuard::deleteFromTrash(outside, h.idOf(outside), h.trash).outcome, Outcome::refused);

    const QString entry = h.t.write(QStringLiteral(".local/share/Trash/files/e"), "first");
    const FileIdentity before = h.idOf(entry);
    QFile::remove(entry);
    h.t.write(QStringLiteral(".local/share/Trash/files/e"), "second");
    // A new file under the same name has another identity, so the delete reports changed and the
    // newer file stays.
    EXPECT_EQ(FileGuard::deleteFromTrash(entry, before, h.trash).outcome, Outcome::changed);
    EXPECT_EQ(readAll(entry), "second");

    // The files folder swapped for a link to a look-alike: refused, even with a matching entry.
    const QString lookAlike = h.t.path(QStringLiteral("look-alike"));
    // Renaming the files folder away and linking to it must be refused before the entry is
    // compared.
    QDir().rename(h.trash.files, lookAlike);
    ASSERT_TRUE(makeLink(lookAlike, h.trash.files));
    EXPECT_EQ(FileGuard::deleteFromTrash(entry, h.idOf(entry), h.trash).outcome, Outcome::refused);
    EXPECT_EQ(readAll(lookAlike + QStringLiteral("/e")), "second");
}

TEST(FileGuardDelete, NeverCrossesIntoAnotherMount)
{
    // Bind mounts need root, and the test is skipped without it or when mounting is not allowed.
    if (geteuid() != 0)
        GTEST_SKIP() << "bind mounts need root";
    Home h;
    const QString precious = h.t.write(QStringLiteral("Documents/precious"), "keep");
    h.t.write(QStringLiteral(".local/share/Trash/files/entry/own"), "x");
    const QString mountPoint = h.t.mkdir(QStringLiteral(".local/share/Trash/files/entry/mnt"));
    BindMount mount(h.t.path(QStringLiteral("Documents")), mountPoint);
    if (!mount.ok())
        GTEST_SKIP() << "mounting is not allowed here";
    const QString entry = h.trash.files + QStringLiteral("/entry");
    const FileGuard::Result r = FileGuard::deleteFromTrash(entry, h.idOf(entry), h.trash);
    // A mount inside the entry stops the whole delete; the mounted folder's files and the entry
    // stay.
    EXPECT_EQ(r.outcome, Outcome::mountInside);
    EXPECT_EQ(readAll(precious), "keep");
    EXPECT_TRUE(exists(entry));

    // An entry that is itself a mount point is never emptied either.
    const QString point = h.t.mkdir(QStringLiteral(".local/share/Trash/files/point"));
    BindMount whole(h.t.path(QStringLiteral("Documents")), point);
    ASSERT_TRUE(whole.ok());
    EXPECT_EQ(FileGuard::deleteFromTrash(point, h.idOf(point), h.trash).outcome, Outcome::mountInside);
    EXPECT_EQ(readAll(precious), "keep");
}

TEST(FileGuardDelete, DeepTreeNeedsFewDescriptors)
{
    Home h;
    const QString entry = h.t.mkdir(QStringLiteral(".local/share/Trash/files/deep"));
    // Far deeper than the descriptors allowed below.
    ASSERT_TRUE(makeDeepTree(entry, 400));
    const FileIdentity id = h.idOf(entry);
    FileGuard::Result r;
    {
        FewDescriptors few(128);
        ASSERT_TRUE(few.ok());
        r = FileGuard::deleteFromTrash(entry, id, h.trash);
    }
    EXPECT_EQ(r.outcome, Outcome::done) << r.error.toStdString();
    EXPECT_FALSE(exists(entry));
}

TEST(FileGuardDelete, RunningOutOfDescriptorsIsAFailureNotAChange)
{
    Home h;
    const QString entry = h.t.write(QStringLiteral(".local/share/Trash/files/e"), "x");
    const FileIdentity id = h.idOf(entry);
    // Room for exactly one more descriptor: "/" opens, the next folder on the way does not.
    const int lowest = dup(0);
    ASSERT_GE(lowest, 0);
    close(lowest);
    FileGuard::Result r;
    {
        FewDescriptors few(static_cast<rlim_t>(lowest) + 1);
        ASSERT_TRUE(few.ok());
        r = FileGuard::deleteFromTrash(entry, id, h.trash);
    }
    // Running out of descriptors must read as failed, not changed, and the entry must stay.
    EXPECT_EQ(r.outcome, Outcome::failed);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_TRUE(exists(entry));
}

TEST(FileGuardBatch, MovesAndDeletesItemsFromSeveralFolders)
{
    Home h;
    // Two items share .cache/a, so the batch reuses a folder it already opened.
    const QStringList items = {
        h.t.write(QStringLiteral(".cache/a/one"), "1"), h.t.write(QStringLiteral(".cache/b/two"), "2"),
        h.t.write(QStringLiteral(".cache/three"), "3"), h.t.write(QStringLiteral(".cache/a/four"), "4")};
    FileGuard::Batch batch;
    QList<FileGuard::Result> moved;
    for (const QString& item : items) {
        moved.append(batch.moveToTrash(item, h.idOf(item), h.insideCache(), h.trash, kNow));
        ASSERT_EQ(moved.last().outcome, Outcome::done) << item.toStdString();
        EXPECT_FALSE(exists(item));
    }
    // Each entry keeps its own name in the Trash, listed in name order.
    EXPECT_EQ(h.trashEntries(), (QStringList{QStringLiteral("four"), QStringLiteral("one"),
                                             QStringLiteral("three"), QStringLiteral("two")}));
    // The record holds the item's full former path, including its b folder.
    EXPECT_EQ(readAll(h.trash.info + QStringLiteral("/two.trashinfo")),
              "[Trash Info]\nPath=" + QFile::encodeName(h.cache).toPercentEncoding("/") +
                  "/b/two\nDeletionDate=2024-03-05T14:30:07\n");
    // Deleting through the same batch removes every entry together with its record.
    for (const FileGuard::Result& r : moved)
        EXPECT_EQ(batch.deleteFromTrash(r.newPath, *r.newIdentity, h.trash).outcome, Outcome::done);
    EXPECT_TRUE(h.trashEntries().isEmpty());
    EXPECT_TRUE(h.records().isEmpty());
}

// A folder kept open from one item is looked at again before the next item uses it.
TEST(FileGuardBatch, FolderChangedBetweenTwoItemsIsNotTrusted)
{
    struct Case {
        const char* name;
        std::function<QString(Home&)> between; // returns where the second item lies afterwards
        Outcome expected;
    };
    // Renames the folder under the tree root to the given name and leaves a link at its old path.
    const auto swapForLink = [](Home& h, const QString& folder, const QString& to) {
        QDir().rename(folder, h.t.path(to));
        makeLink(h.t.path(to), folder);
    };
    const Case cases[] = {
        {"nothing changed", [](Home& h) { return h.cache + QStringLiteral("/p/two"); }, Outcome::done},
        {"parent swapped for a link to the same folder",
         [&](Home& h) {
             swapForLink(h, h.cache + QStringLiteral("/p"), QStringLiteral(".cache/p-real"));
             return h.cache + QStringLiteral("/p-real/two");
         },
         Outcome::refused},
        {"an upper folder swapped for a link to the same folder",
         [&](Home& h) {
             swapForLink(h, h.cache, QStringLiteral("real-cache"));
             return h.t.path(QStringLiteral("real-cache/p/two"));
         },
         Outcome::refused},
        {"parent moved out of the allowed area",
         [](Home& h) {
             h.t.mkdir(QStringLiteral("Documents"));
             QDir().rename(h.cache + QStringLiteral("/p"), h.t.path(QStringLiteral("Documents/p")));
             return h.t.path(QStringLiteral("Documents/p/two"));
         },
         Outcome::changed},
        {"Trash folder swapped for a link to a look-alike",
         [&](Home& h) {
             swapForLink(h, h.trash.files, QStringLiteral("look-alike"));
             return h.cache + QStringLiteral("/p/two");
         },
         Outcome::noTrash},
        {"records folder swapped for a link to a look-alike",
         [&](Home& h) {
             swapForLink(h, h.trash.info, QStringLiteral("look-alike"));
             return h.cache + QStringLiteral("/p/two");
         },
         Outcome::noTrash},
    };
    for (const Case& c : cases) {
        Home h;
        const QString first = h.t.write(QStringLiteral(".cache/p/one"), "1");
        const QString second = h.t.write(QStringLiteral(".cache/p/two"), "2");
        const FileIdentity id = h.idOf(second);
        // One batch moves the first item, then the change happens while its folders may still be
        // open.
        FileGuard::Batch batch;
        ASSERT_EQ(batch.moveToTrash(first, h.idOf(first), h.insideCache(), h.trash, kNow).outcome,
                  Outcome::done)
            << c.name;
        const QString lies = c.between(h);
        const FileGuard::Result r = batch.moveToTrash(second, id, h.insideCache(), h.trash, kNow);
        EXPECT_EQ(r.outcome, c.expected) << c.name;
        // When the move does not happen, the item stays where it now lies and no record for it is
        // written.
        EXPECT_EQ(exists(lies), c.expected != Outcome::done) << c.name;
        EXPECT_EQ(exists(h.trash.info + QStringLiteral("/two.trashinfo")), c.expected == Outcome::done)
            << c.name;
    }
}

TEST(FileGuardBatch, TrashSwappedBetweenTwoDeletionsIsRefused)
{
    Home h;
    const QString one = h.t.write(QStringLiteral(".local/share/Trash/files/one"), "1");
    const QString two = h.t.write(QStringLiteral(".local/share/Trash/files/two"), "2");
    FileGuard::Batch batch;
    ASSERT_EQ(batch.deleteFromTrash(one, h.idOf(one), h.trash).outcome, Outcome::done);
    const FileIdentity id = h.idOf(two);
    const QString lookAlike = h.t.path(QStringLiteral("look-alike"));
    QDir().rename(h.trash.files, lookAlike);
    ASSERT_TRUE(makeLink(lookAlike, h.trash.files));
    // The files folder opened for the first deletion is checked again, so the look-alike entry
    // survives.
    EXPECT_EQ(batch.deleteFromTrash(two, id, h.trash).outcome, Outcome::refused);
    EXPECT_EQ(readAll(lookAlike + QStringLiteral("/two")), "2");
}

TEST(FileGuardRename, RenamesInPlaceWithoutReplacing)
{
    Home h;
    const QString plist = h.t.write(QStringLiteral(".cache/agent.plist"), "p");
    h.t.write(QStringLiteral(".cache/taken.plist.disabled"), "other");
    const QString taken = h.t.write(QStringLiteral(".cache/taken.plist"), "t");

    // The new name stays in the same folder, and the renamed file keeps its contents.
    const FileGuard::Result r = FileGuard::renameInPlace(plist, QStringLiteral("agent.plist.disabled"),
                                                         h.idOf(plist), h.insideCache());
    ASSERT_EQ(r.outcome, Outcome::done);
    EXPECT_EQ(r.newPath, h.cache + QStringLiteral("/agent.plist.disabled"));
    EXPECT_EQ(readAll(r.newPath), "p");

    // An existing target name fails the rename instead of being overwritten.
    EXPECT_EQ(FileGuard::renameInPlace(taken, QStringLiteral("taken.plist.disabled"), h.idOf(taken),
                                       h.insideCache())
                  .outcome,
              Outcome::failed);
    EXPECT_EQ(readAll(h.cache + QStringLiteral("/taken.plist.disabled")), "other");
    // A new name that climbs out of the folder is refused, and the file stays.
    EXPECT_EQ(
        FileGuard::renameInPlace(taken, QStringLiteral("../escape"), h.idOf(taken), h.insideCache()).outcome,
        Outcome::refused);
    EXPECT_TRUE(exists(taken));
}

// Why the system refused an action, as the clean, the uninstall, the file tools and the Trash purge
// show it: in the language of the line, the system's text only for an error we have no words for.
TEST(FileGuardText, AFailureSaysWhyInOurWords)
{
    // Null texts mean there are no words of our own for that code, so the system's text is
    // expected instead.
    struct Case {
        int code;
        const char *vi, *en;
    };
    const Case cases[] = {
        {EACCES, "không có quyền ghi vào đây", "no permission to write there"},
        {EPERM, "không có quyền ghi vào đây", "no permission to write there"},
        {EROFS, "ổ đĩa chỉ cho đọc", "the drive is read-only"},
        {EBUSY, "file đang được dùng", "the file is in use"},
        {EIO, "ổ đĩa gặp lỗi khi đọc hoặc ghi", "the drive failed to read or write"},
        {EEXIST, "đã có file hoặc thư mục trùng tên", "a file or folder of that name exists"},
        {EMFILE, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        FileGuard::Result r;
        r.outcome = Outcome::failed;
        r.code = c.code;
        r.error = QString::fromLocal8Bit(std::strerror(c.code));
        // Checked in both languages, since the reason follows the current language setting.
        for (const bool english : {false, true}) {
            Lang::setEn(english);
            const QString reason = c.vi ? u8(english ? c.en : c.vi) : r.error;
            EXPECT_EQ(FileGuard::reason(r), reason) << c.code;
            // The line starts with the item's last path part and a colon before the reason.
            EXPECT_EQ(FileGuard::resultLine(r, QStringLiteral("/home/an/.cache/x.db")),
                      QStringLiteral("x.db: ") + reason)
                << c.code;
        }
    }
    // Resets the language so later tests start from the same setting.
    Lang::setEn(false);
}
