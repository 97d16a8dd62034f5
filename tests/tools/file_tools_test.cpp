/*
 * Tests for FileTools, which walks a home folder, hashes files, groups copies and moves files to
 * the Trash. Each test builds a throwaway TempTree, runs `walk` to get the scan summary and the
 * candidate list, and where needed passes the candidates on to `duplicates` and the groups on to
 * `trash` or `trashDuplicates`. The helpers make files of a chosen size without writing their
 * bytes, and fill files with reproducible content. They also create files whose on-disk names are
 * not valid text, and cut result urls down to paths under the tree root so the results can be
 * compared as short literals. TrashHome gives the Trash tests a home with its own Trash under
 * `.local/share`.
 */
#include "file_helpers.h"
#include "foundation/lang.h"
#include "foundation/tree_walk.h"
#include "test_support.h"
#include "tools/file_tools.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QThread>

#include <unistd.h>

#include <algorithm>

namespace {

// A file of `size` bytes that takes no room: the walk reads sizes only.
QString sparse(const TempTree& t, const QString& rel, qint64 size)
{
    // Creates an empty file, then grows it by path with `resize`, without opening it.
    QString p = t.write(rel, QByteArray());
    QFile f(p);
    f.resize(size);
    return p;
}

// Each byte depends on its index and the seed. For example, with seed 3 the byte at index 2 is
// (262 + 3) & 0xff = 9. Two calls with the same size and seed give equal bytes, and different
// seeds give different content.
QByteArray pattern(qint64 size, char seed)
{
    QByteArray b(size, '\0');
    for (qint64 i = 0; i < size; ++i)
        b[i] = static_cast<char>((i * 131 + seed) & 0xff);
    return b;
}

// A file named by the bytes the disk holds, with `bytes` in it, then grown to `size` when given.
void rawFile(const QByteArray& folder, const QByteArray& name, const QByteArray& bytes, qint64 size = -1)
{
    // `::open` takes the raw bytes, so a name such as "big\xff.mkv" reaches the disk unchanged,
    // which a QString path could not guarantee. `O_EXCL` makes a name that already exists fail the
    // assertion instead of overwriting a file.
    const int fd = ::open((folder + '/' + name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    QFile f;
    // `AutoCloseHandle` hands the descriptor to `f`, so it is closed when `f` is destroyed.
    ASSERT_TRUE(f.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
    ASSERT_EQ(f.write(bytes), bytes.size());
    // The default of -1 keeps the file at the length written. A larger size pads the file past
    // `bytes` with zeros.
    if (size >= 0) {
        ASSERT_TRUE(f.resize(size));
    }
}

// Cuts off the root and the slash after it. With root "/tmp/x", the url "/tmp/x/a/big" becomes
// "a/big". The order of `files` is kept, so order checks still work.
QStringList relPaths(const TempTree& t, const QList<BigFile>& files)
{
    QStringList out;
    for (const BigFile& f : files)
        out.append(f.url.mid(t.root().size() + 1));
    return out;
}

// Keeps both the group order and the file order inside each group, because several tests check
// both.
QList<QStringList> groupPaths(const TempTree& t, const QList<DupGroup>& groups)
{
    QList<QStringList> out;
    for (const DupGroup& g : groups)
        out.append(relPaths(t, g.files));
    return out;
}

} // namespace

// Both floors are inclusive: 1,000,000 bytes makes a file a candidate and 100,000,000 makes it
// large. `scannedFiles` counts every file, including those under the floor.
TEST(FileToolsWalk, SizeFloors)
{
    TempTree t;
    const struct {
        const char* rel;
        qint64 size;
        bool candidate;
        bool large;
    } cases[] = {
        {"a/under-candidate", 999'999, false, false}, {"a/candidate", 1'000'000, true, false},
        {"a/under-large", 99'999'999, true, false},   {"a/large", 100'000'000, true, true},
        {"a/huge", 5'000'000'000, true, true},
    };
    for (const auto& c : cases)
        sparse(t, QString::fromUtf8(c.rel), c.size);
    // `walk` returns a pair of the scan summary and the candidate list, unpacked here by a
    // structured binding.
    const auto [scan, candidates] = FileTools(t.root()).walk();
    EXPECT_EQ(scan.scannedFiles, 5);
    QStringList wantCandidates;
    for (const auto& c : cases) {
        if (c.candidate)
            wantCandidates.append(QString::fromUtf8(c.rel));
    }
    // The candidates are expected in path order, so the wanted list is sorted the same way.
    wantCandidates.sort();
    EXPECT_EQ(relPaths(t, candidates), wantCandidates);
    // Large files are expected biggest first: the 5,000,000,000-byte "a/huge" comes before the
    // 100,000,000-byte "a/large".
    EXPECT_EQ(relPaths(t, scan.large), QStringList({QStringLiteral("a/huge"), QStringLiteral("a/large")}));
    EXPECT_EQ(scan.large.first().size, 5'000'000'000);
    EXPECT_TRUE(scan.large.first().created.has_value());
    // The test expects a creation time and no last-opened time on a file that was only created and
    // resized.
    EXPECT_FALSE(scan.large.first().lastOpened.has_value());
}

// Every file is 2,000,000 bytes, so each visited file is also a candidate. `scannedFiles` must
// then equal the visited count, which shows that files in skipped folders are not counted at all.
// Only a top-level Library is skipped, not Documents/Library. A name that merely contains ".app",
// such as Foo.app.txt, is still walked. Hidden files are left out as well as hidden folders.
TEST(FileToolsWalk, SkippedFolders)
{
    TempTree t;
    const struct {
        const char* rel;
        bool visited;
    } cases[] = {
        {"Library/Caches/big", false},
        {".Trash/big", false},
        {".cache/big", false},
        {"Documents/.git/big", false},
        {"Pictures/Photos Library.photoslibrary/originals/big", false},
        {"Applications/Foo.app/Contents/big", false},
        {"Documents/Report.rtfd/big", false},
        {"Documents/Mobile Documents/big", false},
        {".hidden-file", false},
        {"Documents/Library/big", true},
        {"Documents/Foo.app.txt", true},
        {"Downloads/movie.mkv", true},
        // The Trash this tool moves to, in a data folder that is not hidden.
        {"data/Trash/files/old-movie.mkv", false},
        {"data/Trash/info/old-movie.mkv.trashinfo", false},
        {"data/Trash/kept/big", true},
    };
    QStringList want;
    for (const auto& c : cases) {
        sparse(t, QString::fromUtf8(c.rel), 2'000'000);
        if (c.visited)
            want.append(QString::fromUtf8(c.rel));
    }
    want.sort();
    const auto [scan, candidates] =
        FileTools(t.root(), Trash::inDataHome(t.path(QStringLiteral("data")))).walk();
    EXPECT_EQ(relPaths(t, candidates), want);
    EXPECT_EQ(scan.scannedFiles, want.size());
}

TEST(FileToolsWalk, HardAndSymbolicLinks)
{
    TempTree t;
    const QString big = sparse(t, QStringLiteral("a/big"), 200'000'000);
    t.mkdir(QStringLiteral("b"));
    // `b/big-again` is a second hard link to the same file, while `b/big-link` and `c` are
    // symbolic links to a file and to a folder. The expected counts of 1 show that the shared file
    // is counted once, under its first path "a/big", and that neither symbolic link is followed.
    ASSERT_EQ(link(fsName(big).constData(), fsName(t.path(QStringLiteral("b/big-again"))).constData()), 0);
    ASSERT_TRUE(makeLink(big, t.path(QStringLiteral("b/big-link"))));
    ASSERT_TRUE(makeLink(t.path(QStringLiteral("a")), t.path(QStringLiteral("c"))));
    const auto [scan, candidates] = FileTools(t.root()).walk();
    EXPECT_EQ(relPaths(t, scan.large), QStringList{QStringLiteral("a/big")});
    EXPECT_EQ(candidates.size(), 1);
    EXPECT_EQ(scan.scannedFiles, 1);
}

// Two equal large files are written b-first, yet "a/first-equal" is expected before
// "b/second-equal". So ties in size are ordered by path, not by creation order.
TEST(FileToolsWalk, OrderProgressAndCancel)
{
    TempTree t;
    sparse(t, QStringLiteral("b/second-equal"), 200'000'000);
    sparse(t, QStringLiteral("a/first-equal"), 200'000'000);
    sparse(t, QStringLiteral("c/biggest"), 300'000'000);
    // 3,998 one-byte files plus the 3 large ones make 4,001. `control.done()` must match
    // `scannedFiles`, so progress counts every file walked, not only candidates.
    for (int i = 0; i < 3998; ++i)
        t.write(QStringLiteral("d/%1").arg(i, 4, 10, QLatin1Char('0')), "x");

    JobControl control(1);
    const auto [scan, candidates] = FileTools(t.root()).walk(&control);
    EXPECT_EQ(scan.scannedFiles, 4001);
    EXPECT_EQ(control.done(), 4001);
    EXPECT_EQ(relPaths(t, scan.large),
              QStringList({QStringLiteral("c/biggest"), QStringLiteral("a/first-equal"),
                           QStringLiteral("b/second-equal")}));

    // Cancelled before it began: nothing is visited, and what it had (nothing) comes back.
    JobControl cancelled(2);
    // Cancelling before `walk` starts must give empty results, not a partial walk.
    cancelled.cancel();
    const auto [cut, cutCandidates] = FileTools(t.root()).walk(&cancelled);
    EXPECT_EQ(cut.scannedFiles, 0);
    EXPECT_TRUE(cut.large.isEmpty());
    EXPECT_TRUE(cutCandidates.isEmpty());
}

// "view" shows "docs" a second time, and "loop" shows the whole root inside itself, which would
// recurse without end if folders already seen were not recognised. Each file must still be counted
// once. Otherwise `duplicates` would pair a file with itself seen through the mount.
TEST(FileToolsWalk, AFolderShownAgainByAMountIsWalkedOnce)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "bind mounts need root";
    TempTree t;
    t.write(QStringLiteral("docs/report"), pattern(1'000'000, 7));
    t.write(QStringLiteral("docs/inner/other"), pattern(1'000'001, 8));
    BindMount again(t.path(QStringLiteral("docs")), t.mkdir(QStringLiteral("view")));
    if (!again.ok())
        GTEST_SKIP() << "mounting is not allowed here";
    // The home itself shown again inside it.
    BindMount loop(t.root(), t.mkdir(QStringLiteral("loop")));
    const FileTools tools(t.root());
    const auto [scan, candidates] = tools.walk();
    EXPECT_EQ(relPaths(t, candidates),
              QStringList({QStringLiteral("docs/inner/other"), QStringLiteral("docs/report")}));
    EXPECT_EQ(scan.scannedFiles, 2);
    // So no file is a copy of itself.
    EXPECT_TRUE(tools.duplicates(candidates).isEmpty());
}

TEST(FileToolsWalk, UnreadableFolderIsReportedAndSiblingsWalked)
{
    TempTree t;
    sparse(t, QStringLiteral("locked/big"), 2'000'000);
    sparse(t, QStringLiteral("open/big"), 2'000'000);
    // Declared outside the lambda so the result outlives the call made inside
    // `withoutAccessOverride`.
    std::pair<FileScanResult, QList<BigFile>> r;
    // Mode 0 on "locked" means its entries cannot be listed. The test expects its absolute path in
    // `deniedDirs` and expects the sibling "open" to be walked anyway.
    ASSERT_EQ(chmod(fsName(t.path(QStringLiteral("locked"))).constData(), 0), 0);
    withoutAccessOverride([&] { r = FileTools(t.root()).walk(); });
    EXPECT_EQ(r.first.deniedDirs, QStringList{t.path(QStringLiteral("locked"))});
    EXPECT_EQ(relPaths(t, r.second), QStringList{QStringLiteral("open/big")});

    // A root that does not exist gives empty results and is not reported as a denied folder.
    const auto [none, noCandidates] = FileTools(t.path(QStringLiteral("missing"))).walk();
    EXPECT_EQ(none.scannedFiles, 0);
    EXPECT_TRUE(none.deniedDirs.isEmpty());
    EXPECT_TRUE(noCandidates.isEmpty());
}

TEST(FileToolsWalk, NamesThatAreNotTextAreLeftOutAndCounted)
{
    // "big\xff.mkv" is read as "big\uFFFD.mkv", the name of its neighbour: a path made of it names
    // the neighbour. Such files, and folders with everything in them, are left out and counted; the
    // neighbour is listed once, and a copy with such a name joins no group.
    TempTree t;
    const QByteArray movies = fsName(t.mkdir(QStringLiteral("Movies")));
    const QByteArray song = pattern(2'000'000, 3);
    sparse(t, QString::fromUtf8("Movies/big\uFFFD.mkv"), 120'000'000);
    rawFile(movies, "big\xff.mkv", {}, 150'000'000);
    // A folder with a raw name, holding a 200,000,000-byte file. The expected count of 3
    // unreadable names is "big\xff.mkv", this folder and "song\xfe.bin". So the folder counts once
    // and nothing inside it is counted or listed.
    ASSERT_EQ(::mkdir((movies + "/bad\xff").constData(), 0755), 0);
    rawFile(movies + "/bad\xff", "inside.mkv", {}, 200'000'000);
    t.write(QStringLiteral("Music/song.bin"), song);
    t.write(QStringLiteral("Music/copy.bin"), song);
    // Same bytes as song.bin and copy.bin, so this file would join their group if its name were
    // read. The expected group has only the two readable files.
    rawFile(fsName(t.path(QStringLiteral("Music"))), "song\xfe.bin", song);

    const FileTools tools(t.root());
    const auto [scan, candidates] = tools.walk();
    EXPECT_EQ(relPaths(t, scan.large), QStringList{QString::fromUtf8("Movies/big\uFFFD.mkv")});
    ASSERT_EQ(scan.large.size(), 1);
    EXPECT_EQ(scan.large.first().size, 120'000'000);
    EXPECT_EQ(scan.unreadableNames, 3);
    EXPECT_EQ(scan.scannedFiles, 3);
    EXPECT_EQ(relPaths(t, candidates),
              QStringList({QString::fromUtf8("Movies/big\uFFFD.mkv"), QStringLiteral("Music/copy.bin"),
                           QStringLiteral("Music/song.bin")}));
    // The two copies were written within the same clock tick, so their order in the group is open.
    QList<QStringList> groups = groupPaths(t, tools.duplicates(candidates));
    // Sorting inside each group makes the comparison independent of the open order between
    // same-tick copies.
    for (QStringList& g : groups)
        g.sort();
    const QList<QStringList> copies{{QStringLiteral("Music/copy.bin"), QStringLiteral("Music/song.bin")}};
    EXPECT_EQ(groups, copies);
}

TEST(FileToolsHash, PartialKeyCoversBothEnds)
{
    TempTree t;
    // All three files are 2,000,000 bytes. "b" differs from "a" only at byte 1,000,000 and "c"
    // only 10 bytes from the end. The partial hash must ignore the middle but cover the end, while
    // `contentDigest` reads everything and tells "a" and "b" apart.
    QByteArray base = pattern(2'000'000, 1);
    QByteArray middle = base;
    middle[1'000'000] = static_cast<char>(middle[1'000'000] ^ 0xff);
    QByteArray end = base;
    end[end.size() - 10] = static_cast<char>(end[end.size() - 10] ^ 0xff);
    const QString a = t.write(QStringLiteral("a"), base);
    const QString b = t.write(QStringLiteral("b"), middle);
    const QString c = t.write(QStringLiteral("c"), end);
    EXPECT_EQ(FileTools::partialHash(a), FileTools::partialHash(b));
    EXPECT_NE(FileTools::partialHash(a), FileTools::partialHash(c));
    EXPECT_NE(FileTools::contentDigest(a, base.size()), FileTools::contentDigest(b, base.size()));

    // A short file contributes its first bytes only, once.
    const QString small = t.write(QStringLiteral("small"), "abc");
    // For a 3-byte file the partial key equals the full digest, so the head and tail reads are not
    // both fed in when they cover the same bytes.
    EXPECT_EQ(FileTools::partialHash(small),
              QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    EXPECT_EQ(FileTools::contentDigest(small, 3),
              QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
}

TEST(FileToolsHash, NoDigestWithoutAWholeRead)
{
    TempTree t;
    const QString file = t.write(QStringLiteral("file"), pattern(5'000'000, 2));
    const QString empty = t.write(QStringLiteral("empty"), QByteArray());
    // An empty file read as size 0 does produce a digest, so the failures below are not caused by
    // having no bytes.
    ASSERT_TRUE(FileTools::contentDigest(empty, 0).has_value());
    const QString link = t.path(QStringLiteral("link"));
    ASSERT_TRUE(makeLink(file, link));
    CancelFlag cancel;
    cancel.set();

    const struct {
        const char* name;
        QString path;
        qint64 size;
        const CancelFlag* cancel;
    } cases[] = {
        // Opens as a regular file, yet every read fails: never the digest of no bytes.
        {"read error", QStringLiteral("/proc/self/mem"), 0, nullptr},
        {"size changed since the scan", file, 4'999'999, nullptr},
        {"missing", t.path(QStringLiteral("missing")), 5'000'000, nullptr},
        {"folder", t.mkdir(QStringLiteral("dir")), 0, nullptr},
        {"link", link, 5'000'000, nullptr},
        {"cancelled", file, 5'000'000, &cancel},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(FileTools::contentDigest(c.path, c.size, c.cancel).has_value()) << c.name;
    EXPECT_FALSE(FileTools::partialHash(QStringLiteral("/proc/self/mem")).has_value());

    // Mode 0 removes read permission. Inside `withoutAccessOverride` both hashes must fail.
    // Outside it the test expects a digest from the same file with the mode still 0.
    ASSERT_EQ(chmod(fsName(file).constData(), 0), 0);
    withoutAccessOverride([&] {
        EXPECT_FALSE(FileTools::partialHash(file).has_value());
        EXPECT_FALSE(FileTools::contentDigest(file, 5'000'000).has_value());
    });
    EXPECT_TRUE(FileTools::contentDigest(file, 5'000'000).has_value());
}

TEST(FileToolsDuplicates, Groups)
{
    TempTree t;
    const QByteArray one = pattern(1'000'000, 3);
    const QByteArray big = pattern(1'500'000, 4);
    QByteArray nearBig = big;
    // Changes a byte in the middle of the 1,500,000-byte content, so "big-near" shares size and
    // edges with "big-1" and "big-2", and only a full read sets it apart.
    nearBig[700'000] = 'x';
    // The oldest copy comes first whatever its name.
    t.write(QStringLiteral("z/one-oldest"), one);
    // The pause gives "z/one-oldest" an earlier file time than the later copies. That time, not
    // the name, must put it first in its group.
    QThread::msleep(25); // file times move in clock ticks, late ones on a busy machine
    t.write(QStringLiteral("a/one"), one);
    t.write(QStringLiteral("b/one"), one);
    t.write(QStringLiteral("big-1"), big);
    t.write(QStringLiteral("big-2"), big);
    t.write(QStringLiteral("big-near"), nearBig);
    t.write(QStringLiteral("lonely"), pattern(1'200'000, 5));
    t.mkdir(QStringLiteral("gone"));
    const auto [scan, candidates] = FileTools(t.root()).walk();
    // The seven candidates are the three "one" copies, three 1,500,000-byte files and "lonely".
    // "gone" is an empty folder and is not counted.
    ASSERT_EQ(candidates.size(), 7);

    JobControl control(1);
    const QList<DupGroup> groups = FileTools(t.root()).duplicates(candidates, &control);
    // Three copies of 1,000,000 bytes waste more than two of 1,500,000.
    EXPECT_EQ(groupPaths(t, groups),
              QList<QStringList>(
                  {{QStringLiteral("z/one-oldest"), QStringLiteral("a/one"), QStringLiteral("b/one")},
                   {QStringLiteral("big-1"), QStringLiteral("big-2")}}));
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[0].hash, *FileTools::contentDigest(t.path(QStringLiteral("a/one")), 1'000'000));
    EXPECT_EQ(groups[0].size, 1'000'000);
    // `wasted` here is size × (copies − 1): 1,000,000 × 2 = 2,000,000. That beats the big group's
    // 1,500,000 × 1, which is why this group comes first.
    EXPECT_EQ(groups[0].wasted(), 2'000'000);
    // Two size classes of three files each, all done.
    EXPECT_EQ(control.total(), 6);
    EXPECT_EQ(control.done(), 6);

    // A copy that became something else, or vanished, joins nothing; its twins still group.
    QList<BigFile> changed = candidates;
    // "b/one" now points at a folder and "big-2" at nothing. "big-1" is left without a twin, so
    // its group disappears.
    for (BigFile& f : changed) {
        if (f.url.endsWith(QStringLiteral("b/one")))
            f.url = t.path(QStringLiteral("gone"));
        if (f.url.endsWith(QStringLiteral("big-2")))
            f.url = t.path(QStringLiteral("missing"));
    }
    EXPECT_EQ(groupPaths(t, FileTools(t.root()).duplicates(changed)),
              QList<QStringList>({{QStringLiteral("z/one-oldest"), QStringLiteral("a/one")}}));

    // So does a copy that cannot be read.
    ASSERT_EQ(chmod(fsName(t.path(QStringLiteral("a/one"))).constData(), 0), 0);
    QList<DupGroup> unreadable;
    // The init-capture binds `found` as a plain reference to the structured binding `candidates`,
    // which lambdas cannot capture directly in language versions before C++20.
    withoutAccessOverride([&, &found = candidates] { unreadable = FileTools(t.root()).duplicates(found); });
    // With "a/one" unreadable, the ones group wastes 1,000,000 × 1. That falls below the big
    // group's 1,500,000, so the order of the two groups flips.
    EXPECT_EQ(groupPaths(t, unreadable),
              QList<QStringList>({{QStringLiteral("big-1"), QStringLiteral("big-2")},
                                  {QStringLiteral("z/one-oldest"), QStringLiteral("b/one")}}));
}

TEST(FileToolsDuplicates, CopiesThatAgreeOnTheEdgesAreSortedOutWhole)
{
    // Files of one size and the same edges, two kinds of middle: read side by side when few, hashed
    // one by one when too many to hold open; either way the same groups.
    const QByteArray base = pattern(1'100'000, 9);
    // The one changed byte sits at 550,000 of 1,100,000 bytes, the middle, so both kinds share a
    // partial key and only whole reads split them.
    QByteArray other = base;
    other[550'000] = 'x';
    const struct {
        const char* name;
        int copies; // of each kind
    } cases[] = {{"few", 2}, {"side by side", 3}, {"too many to hold open", 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempTree t;
        QStringList first;
        QStringList second;
        for (int i = 0; i < c.copies; ++i) {
            first.append(QStringLiteral("a%1").arg(i, 2, 10, QLatin1Char('0')));
            second.append(QStringLiteral("b%1").arg(i, 2, 10, QLatin1Char('0')));
            // The kinds interleaved in walk order, so that the first file met has twins later on.
            t.write(QStringLiteral("d%1/%2").arg(2 * i, 2, 10, QLatin1Char('0')).arg(first.last()), base);
            t.write(QStringLiteral("d%1/%2").arg(2 * i + 1, 2, 10, QLatin1Char('0')).arg(second.last()),
                    other);
        }
        const FileTools tools(t.root());
        const QList<DupGroup> groups = tools.duplicates(tools.walk().second);
        ASSERT_EQ(groups.size(), 2);
        QList<QStringList> names;
        for (const DupGroup& g : groups) {
            QStringList n;
            for (const BigFile& f : g.files)
                n.append(f.url.section(u'/', -1));
            n.sort();
            names.append(n);
            EXPECT_EQ(g.hash, *FileTools::contentDigest(g.files.first().url, g.size));
        }
        // Groups are sorted by their names so the check does not depend on which group comes
        // first.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, QList<QStringList>({first, second}));
    }
}

TEST(FileToolsDuplicates, NothingToCompareAndCancel)
{
    TempTree t;
    // "a" and "b" share their first million bytes but differ in size by one byte, so no size holds
    // two files. Nothing is compared and `total()` stays 0.
    t.write(QStringLiteral("a"), pattern(1'000'000, 1));
    t.write(QStringLiteral("b"), pattern(1'000'001, 1));
    const FileTools tools(t.root());
    JobControl control(1);
    EXPECT_TRUE(tools.duplicates({}, &control).isEmpty());
    EXPECT_TRUE(tools.duplicates(tools.walk().second, &control).isEmpty());
    EXPECT_EQ(control.total(), 0);

    // Same size and seed as "a", so "c" is a true copy. A cancelled search must return no groups,
    // while the uncancelled search finds one.
    t.write(QStringLiteral("c"), pattern(1'000'000, 1));
    JobControl cancelled(2);
    cancelled.cancel();
    EXPECT_TRUE(tools.duplicates(tools.walk().second, &cancelled).isEmpty());
    EXPECT_EQ(tools.duplicates(tools.walk().second).size(), 1);
}

TEST(FileToolsRules, Allowed)
{
    const struct {
        const char* path;
        bool allowed;
        // The default member initializer lets most cases give only two values and still use
        // "/home/u".
        const char* home = "/home/u";
    } cases[] = {
        {"/home/u/Downloads/movie.mkv", true},
        {"/home/u/Movies/a/b/c.mov", true},
        {"/home/u/file", true},
        {"/home/u//Movies//x", true},
        {"/home/u/Movies/./x", false},
        {"/home/u", false},
        {"/home/u/", false},
        {"/home/other/file", false},
        {"/home/uu/file", false},
        {"/home/u/Downloads/../../other/file", false},
        {"/home/u/Library/Caches/x", false},
        {"/home/u/.Trash/x", false},
        {"/home/u/.local/share/Trash/files/x", false},
        {"/home/u/Projects/.git/objects/x", false},
        {"/home/u/Downloads/.hidden", false},
        {"/home/u/Applications/Some.app/Contents/x", false},
        {"/home/u/Pictures/Photos Library.photoslibrary/x", false},
        {"/home/u/Documents/Library/x", true},
        // A home that is the root folder itself holds nothing.
        {"/Downloads/movie.mkv", false, "/"},
        {"/home/u/Downloads/movie.mkv", false, "/"},
        {"/", false, "/"},
        {"/Library/Caches/x", false, "/"},
        {"/.cache/x", false, "/"},
        {"/Downloads/.hidden", false, "/"},
        {"/Applications/Some.app/Contents/x", false, "/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileTools(QString::fromUtf8(c.home)).allowed(QString::fromUtf8(c.path)), c.allowed)
            << c.path;

    // The Trash it moves to, wherever the data folder lies.
    const FileTools withTrash(QStringLiteral("/home/u"), Trash::inDataHome(QStringLiteral("/home/u/data")));
    // Only the Trash's "files" and "info" folders are refused. Another entry directly under Trash
    // stays allowed.
    EXPECT_FALSE(withTrash.allowed(QStringLiteral("/home/u/data/Trash/files/x")));
    EXPECT_FALSE(withTrash.allowed(QStringLiteral("/home/u/data/Trash/info/x.trashinfo")));
    EXPECT_TRUE(withTrash.allowed(QStringLiteral("/home/u/data/Trash/x")));
}

TEST(FileToolsRules, HomeAtTheRootFolderIsRefused)
{
    // Selects the interface language whose refusal text is compared below.
    Lang::setEn(false);
    const FileTools atRoot(QStringLiteral("/"), Trash::inDataHome(QStringLiteral("/.local/share")));
    EXPECT_EQ(
        atRoot.refusal(),
        QStringLiteral("Thư mục nhà là thư mục gốc (/) — để an toàn, không quét và không xoá gì ở đây."));
    // With a refused home, `walk` does nothing: no files, no candidates, no denied folders.
    const auto [scan, candidates] = atRoot.walk();
    EXPECT_EQ(scan.scannedFiles, 0);
    EXPECT_TRUE(scan.large.isEmpty() && candidates.isEmpty() && scan.deniedDirs.isEmpty());

    TempTree t;
    EXPECT_EQ(FileTools(t.root()).refusal(), std::nullopt);
}

namespace {

// A home with its own Trash in its data folder, as on this system.
struct TrashHome {
    TempTree t;
    // These members are initialised in declaration order. `home` uses `t`, `trash` uses `home`,
    // and `tools` uses both, so moving a member above the ones it uses would read it before it is
    // built.
    QString home = t.mkdir(QStringLiteral("home"));
    Trash trash = Trash::inDataHome(home + QStringLiteral("/.local/share"));
    FileTools tools{home, trash};
    QDateTime now = QDateTime::currentDateTime();

    QString put(const QString& rel, const QByteArray& bytes) const
    {
        return t.write(QStringLiteral("home/") + rel, bytes);
    }
    // Walks the home again on each call, so it reflects the files as they are at that moment.
    QList<BigFile> candidates() const { return tools.walk().second; }
    QStringList inTrash() const { return folderEntries(trash.files, true); }
};

} // namespace

TEST(FileToolsTrash, MovesWhatIsAllowedAndStillTheSame)
{
    TrashHome h;
    h.put(QStringLiteral("Movies/movie.mkv"), pattern(1'000'000, 1));
    h.put(QStringLiteral("Downloads/movie.mkv"), pattern(1'000'000, 2));
    h.put(QStringLiteral("Downloads/edited.mov"), pattern(1'000'000, 3));
    const QList<BigFile> found = h.candidates();
    ASSERT_EQ(found.size(), 3);
    // Changed after the walk: rewritten in place.
    QThread::msleep(25); // file times move in clock ticks, late ones on a busy machine
    // Rewritten with the same size but different bytes after a pause. The scan's record no longer
    // matches, so this file must be refused as changed.
    h.put(QStringLiteral("Downloads/edited.mov"), pattern(1'000'000, 4));

    QList<BigFile> asked = found;
    for (const char* rel : {"Library/Caches/x", ".config/x", "Applications/A.app/x"})
        asked.append(BigFile{h.put(QString::fromUtf8(rel), "x"), 1, {}, {}, {}});
    asked.append(BigFile{h.t.write(QStringLiteral("outside"), "x"), 1, {}, {}, {}});

    const TrashOutcome r = h.tools.trash(asked, h.now);
    // Both files are named movie.mkv, so the second to arrive in the Trash gets the ".2" suffix,
    // and its info file carries the same name.
    EXPECT_EQ(r.ok, QStringList({h.trash.files + QStringLiteral("/movie.mkv"),
                                 h.trash.files + QStringLiteral("/movie.mkv.2")}));
    // Errors follow the order of `asked`: the changed file from the walk first, then the refusals
    // as appended.
    EXPECT_EQ(texts(r.errors),
              QStringList({
                  L("%@: đã thay đổi từ lúc quét — bỏ qua, hãy quét lại.", "edited.mov"),
                  L("Từ chối (ngoài vùng cho phép): %@", h.home + QStringLiteral("/Library/Caches/x")),
                  L("Từ chối (ngoài vùng cho phép): %@", h.home + QStringLiteral("/.config/x")),
                  L("Từ chối (ngoài vùng cho phép): %@", h.home + QStringLiteral("/Applications/A.app/x")),
                  L("Từ chối (ngoài vùng cho phép): %@", h.t.path(QStringLiteral("outside"))),
              }));
    EXPECT_TRUE(QFile::exists(h.home + QStringLiteral("/Downloads/edited.mov")));
    EXPECT_FALSE(QFile::exists(h.home + QStringLiteral("/Movies/movie.mkv")));
    EXPECT_TRUE(QFile::exists(h.trash.info + QStringLiteral("/movie.mkv.2.trashinfo")));
    // A file without a recorded identity is taken as it is now.
    const TrashOutcome late =
        h.tools.trash({BigFile{h.home + QStringLiteral("/Downloads/edited.mov"), 1, {}, {}, {}}}, h.now);
    EXPECT_EQ(late.ok.size(), 1);
    EXPECT_TRUE(late.errors.isEmpty());
}

// Why a file stayed, made before a switch of the interface language, reads in the new one.
TEST(FileToolsTrash, ErrorsFollowTheLanguage)
{
    // Both outcomes are produced under this language setting. The English scope below is entered
    // only before their texts are read.
    const EnScope vi(false);
    TrashHome h;
    const QString outside = h.t.write(QStringLiteral("outside"), "x");
    const QByteArray bytes = pattern(1'000'000, 1);
    h.put(QStringLiteral("a/one"), bytes);
    h.put(QStringLiteral("a/two"), bytes);
    const QList<DupGroup> groups = h.tools.duplicates(h.candidates());
    ASSERT_EQ(groups.size(), 1);
    QSet<QString> picked;
    for (const BigFile& f : groups.first().files)
        picked.insert(f.url);

    const TrashOutcome refused = h.tools.trash({BigFile{outside, 1, {}, {}, {}}}, h.now);
    // Every copy of the only group is picked, so the group must be skipped with an error naming
    // its first file.
    const TrashOutcome all = h.tools.trashDuplicates(groups, picked, h.now);
    const EnScope en(true);
    EXPECT_EQ(texts(refused.errors),
              QStringList{QStringLiteral("Refused (outside the allowed area): ") + outside});
    // The texts read in English although the outcomes were made under the other language, so an
    // error must be turned into text when it is read.
    EXPECT_EQ(texts(all.errors),
              QStringList{
                  QStringLiteral("Group %1: every copy was picked — skipped; at least 1 copy is always kept.")
                      .arg(groups.first().files.first().url.section(u'/', -1))});
}

TEST(FileToolsTrash, DuplicatesAreCheckedAgainBeforeAnyMove)
{
    TrashHome h;
    const QByteArray a = pattern(1'000'000, 1);
    const QByteArray b = pattern(1'200'000, 2);
    const QByteArray c = pattern(1'400'000, 3);
    const QByteArray d = pattern(1'600'000, 4);
    for (const char* rel : {"a/keep", "a/copy", "b/keep", "b/copy", "c/keep", "c/copy", "d/keep", "d/copy",
                            "e/one", "e/two", "f/kept/same", "f/picked/same"}) {
        const char g = rel[0];
        // Files in the same top-level folder get equal bytes. Folders "e" and "f" call `pattern`
        // once per file, which still gives matching copies because the same size and seed give the
        // same bytes.
        h.put(QString::fromUtf8(rel), g == 'a'   ? a
                                      : g == 'b' ? b
                                      : g == 'c' ? c
                                      : g == 'd' ? d
                                      : g == 'e' ? pattern(1'800'000, 5)
                                                 : pattern(2'000'000, 6));
    }
    const QList<DupGroup> groups = h.tools.duplicates(h.candidates());
    // Six groups with sizes rising from "a" to "f". The groups come back in the order of the
    // errors expected below.
    ASSERT_EQ(groups.size(), 6);

    // After the search: a kept copy grows by a byte; a picked copy is rewritten with other bytes of
    // the same size (changed between hashing and removal); another picked copy is deleted.
    QFile grow(h.home + QStringLiteral("/b/keep"));
    ASSERT_TRUE(grow.open(QIODevice::Append));
    grow.write("!");
    grow.close();
    QByteArray other = c;
    // Flips one bit at byte 500,000 of 1,400,000, keeping the size. Only a new full read before
    // the move can show that this picked copy no longer matches.
    other[500'000] = static_cast<char>(other[500'000] ^ 1);
    h.put(QStringLiteral("c/copy"), other);
    QFile::remove(h.home + QStringLiteral("/d/copy"));
    // The folder of a kept copy is replaced by a link to the picked copy's folder: the kept path
    // now reads the picked file itself, which is no second copy.
    ASSERT_TRUE(QDir(h.home + QStringLiteral("/f/kept")).removeRecursively());
    ASSERT_TRUE(makeLink(h.home + QStringLiteral("/f/picked"), h.home + QStringLiteral("/f/kept")));

    QSet<QString> picked;
    for (const char* rel : {"a/copy", "b/copy", "c/copy", "d/copy", "e/one", "e/two", "f/picked/same"})
        picked.insert(h.home + u'/' + QString::fromUtf8(rel));
    // Groups "b", "c", "d" and "f" each had a file change and must be skipped whole; "e" had every
    // copy picked. Only "a/copy" may move.
    const TrashOutcome r = h.tools.trashDuplicates(groups, picked, h.now);

    EXPECT_EQ(r.ok, QStringList{h.trash.files + QStringLiteral("/copy")});
    QStringList want;
    // Builds the expected errors in the same order as `groups`. The folder before the first file's
    // name decides which message each group gets, and "a" gets none.
    for (const DupGroup& g : groups) {
        const QString first = g.files.first().url.section(u'/', -1);
        const QString dir = g.files.first().url.section(u'/', -2, -2);
        if (dir == u"e")
            want.append(L("Nhóm %@: đã chọn tất cả bản sao — bỏ qua, luôn giữ ít nhất 1 bản.", first));
        else if (dir != u"a")
            want.append(L("Nhóm %@: file đã thay đổi từ lúc quét — bỏ qua cả nhóm, hãy tìm lại.", first));
    }
    EXPECT_EQ(texts(r.errors), want);
    // "b/copy" and "c/copy" were picked but still exist, so a skipped group moves none of its
    // files.
    for (const char* rel :
         {"a/keep", "b/keep", "b/copy", "c/keep", "c/copy", "d/keep", "e/one", "e/two", "f/picked/same"})
        EXPECT_TRUE(QFile::exists(h.home + u'/' + QString::fromUtf8(rel))) << rel;
    EXPECT_FALSE(QFile::exists(h.home + QStringLiteral("/a/copy")));
    EXPECT_EQ(h.inTrash(), QStringList{QStringLiteral("copy")});
}
