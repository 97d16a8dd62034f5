/*
 * Exercises walkTree, folderEntries and SeenFiles on temporary trees built with TempTree. The
 * record helper walks a tree on a chosen number of threads and collects one line per entry plus
 * each refused folder, each paired with its WalkPos. It sorts both lists by position, so walks
 * with different thread counts can be compared as equal. The tests cover one-thread visit order,
 * the skip and stop steps, unreadable folders, hard and symbolic links, and a parallel walk
 * matching a one-thread walk over several tree shapes with few descriptors. They also check that a
 * cancelled walk ends promptly and leaves no threads behind.
 */
#include "file_helpers.h"
#include "foundation/tree_walk.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace {

// What one walk met, in the order of the entries' positions.
struct WalkRecord {
    // Each line reads path, kind mark, size, then depth, e.g. "/b/z:1:" followed by the depth; the
    // path keeps its leading slash.
    QStringList entries; // relative path, kind, size and depth of each entry
    // Refused folders as paths relative to the root, in position order.
    QStringList denied;
    // Kept so that equality also compares each entry's position, not only the sorted lines.
    std::vector<WalkPos> positions;
    bool operator==(const WalkRecord&) const = default;
};

// Google Test uses this to print a WalkRecord on failure; the entries are cut to 400 characters so
// deep or wide trees stay readable.
void PrintTo(const WalkRecord& r, std::ostream* os)
{
    *os << r.entries.size() << " entries: " << r.entries.join(u' ').left(400).toStdString() << " | denied "
        << r.denied.join(u' ').toStdString();
}

// Walks `root` on `threads` threads, entering every folder; `enter` may change the tree as it goes.
WalkRecord record(const QString& root, int threads, const std::function<void(const TreeEntry&)>& enter = {})
{
    // The callbacks can run at the same time on several walk threads, so both lists are appended
    // only under this mutex.
    std::mutex lock;
    std::vector<std::pair<WalkPos, QString>> met;
    std::vector<std::pair<WalkPos, QString>> denied;
    WalkOptions options;
    options.threads = threads;
    // Cuts only the root's length, so "/locked" keeps its slash, as the expected denied lists do.
    const auto rel = [&](const QString& p) { return p.mid(root.size()); };
    walkTree(
        root,
        [&](const TreeEntry& e) {
            if (enter)
                enter(e);
            // The link mark is checked first, so a link to a folder is marked "@", not "/".
            const char* kind = e.isLink() ? "@" : e.isDir() ? "/" : "";
            const QString line = QStringLiteral("%1%2:%3:%4")
                                     .arg(rel(e.path()), QString::fromLatin1(kind))
                                     .arg(e.isFile() ? e.st.stx_size : 0)
                                     .arg(e.depth);
            std::lock_guard guard(lock);
            met.emplace_back(e.position(), line);
            // Entering every folder makes the record cover the whole reachable tree.
            return TreeStep::enter;
        },
        [&](const QString& p, const WalkPos& at) {
            std::lock_guard guard(lock);
            denied.emplace_back(at, rel(p));
        },
        options);
    // On one thread the entries come in position order already.
    if (threads == 1) {
        // On one thread the callback order must already equal position order; this ties positions
        // to the real walk order.
        EXPECT_TRUE(std::is_sorted(met.begin(), met.end(),
                                   [](const auto& a, const auto& b) { return a.first < b.first; }));
    }
    // Sorting by position restores the walk order whatever thread met each entry, which is what
    // lets records from 1, 2 and 8 threads compare equal.
    std::sort(met.begin(), met.end());
    std::sort(denied.begin(), denied.end());
    WalkRecord r;
    for (const auto& [pos, line] : met) {
        r.entries.append(line);
        r.positions.push_back(pos);
    }
    for (const auto& [pos, line] : denied)
        r.denied.append(line);
    return r;
}

} // namespace

TEST(TreeWalk, VisitsDepthFirstInNameOrderWithoutFollowingLinks)
{
    TempTree t;
    t.write(QStringLiteral("b/z"), "z");
    t.write(QStringLiteral("b/a"), "a");
    t.write(QStringLiteral("a"), "a");
    t.write(QStringLiteral(".hidden/x"), "x");
    t.write(QStringLiteral("c/d/e"), "e");
    // b/link points to c; it is met as a link ("b/link@") and is not entered.
    ASSERT_TRUE(makeLink(t.path(QStringLiteral("c")), t.path(QStringLiteral("b/link"))));

    // On one thread the visits come in walk order (on several, positions give it back: below).
    WalkOptions one;
    one.threads = 1;
    QStringList seen;
    ASSERT_TRUE(walkTree(
        t.root(),
        [&](const TreeEntry& e) {
            seen.append(e.path().mid(t.root().size() + 1) + QString::fromUtf8(e.isLink()  ? "@"
                                                                              : e.isDir() ? "/"
                                                                                          : ""));
            // Skipping c lists "c/" but not c/d or c/d/e. The expected order is depth first by
            // name, with ".hidden" before "a", and b's children before "c/".
            return QByteArray(e.name) == "c" ? TreeStep::skip : TreeStep::enter;
        },
        {}, one));
    EXPECT_EQ(seen, QStringList({QStringLiteral(".hidden/"), QStringLiteral(".hidden/x"), QStringLiteral("a"),
                                 QStringLiteral("b/"), QStringLiteral("b/a"), QStringLiteral("b/link@"),
                                 QStringLiteral("b/z"), QStringLiteral("c/")}));

    // Returning stop on the second visit must end the walk there, with no further callbacks.
    int visits = 0;
    walkTree(
        t.root(), [&](const TreeEntry&) { return ++visits == 2 ? TreeStep::stop : TreeStep::enter; }, {},
        one);
    EXPECT_EQ(visits, 2);

    // walkTree returns false both for a missing root and for a root that is itself a symbolic
    // link.
    EXPECT_FALSE(
        walkTree(t.path(QStringLiteral("missing")), [](const TreeEntry&) { return TreeStep::enter; }));
    EXPECT_FALSE(
        walkTree(t.path(QStringLiteral("b/link")), [](const TreeEntry&) { return TreeStep::enter; }));
}

TEST(TreeWalk, ReportsUnreadableFoldersAndGoesOn)
{
    TempTree t;
    t.write(QStringLiteral("locked/secret"), "s");
    t.write(QStringLiteral("open/file"), "f");
    QStringList files;
    QStringList denied;
    // Mode 0 makes locked unreadable, so the walk must report it rather than list locked/secret.
    ASSERT_EQ(chmod(fsName(t.path(QStringLiteral("locked"))).constData(), 0), 0);
    withoutAccessOverride([&] {
        walkTree(
            t.root(),
            [&](const TreeEntry& e) {
                if (e.isFile())
                    files.append(QString::fromUtf8(e.name));
                return TreeStep::enter;
            },
            [&](const QString& p, const WalkPos&) { denied.append(p); });
    });
    // Only open/file is met: the refusal of locked does not end the walk.
    EXPECT_EQ(files, QStringList{QStringLiteral("file")});
    // The denied callback receives the full path, built from the root as given.
    EXPECT_EQ(denied, QStringList{t.path(QStringLiteral("locked"))});
}

TEST(TreeWalk, FolderEntriesAndHardLinks)
{
    TempTree t;
    const QString one = t.write(QStringLiteral("d/one"), "1");
    t.write(QStringLiteral("d/.dot"), "2");
    t.mkdir(QStringLiteral("d/Sub"));
    // d/two is a hard link to d/one, and dl is a symbolic link to d.
    ASSERT_EQ(link(fsName(one).constData(), fsName(t.path(QStringLiteral("d/two"))).constData()), 0);
    ASSERT_TRUE(makeLink(t.path(QStringLiteral("d")), t.path(QStringLiteral("dl"))));

    // With false, names starting with a dot are left out, and "Sub" sorts before "one" because
    // capitals come first.
    EXPECT_EQ(folderEntries(t.path(QStringLiteral("d")), false),
              QStringList({QStringLiteral("Sub"), QStringLiteral("one"), QStringLiteral("two")}));
    EXPECT_EQ(folderEntries(t.path(QStringLiteral("d")), true).first(), QStringLiteral(".dot"));
    // Both a link to a folder and a plain file give an empty list.
    EXPECT_TRUE(folderEntries(t.path(QStringLiteral("dl")), true).isEmpty());
    EXPECT_TRUE(folderEntries(one, true).isEmpty());

    // first is expected to be true only the first time a file's stat identity is met, so the two
    // names of one file count once.
    SeenFiles seen;
    int firsts = 0;
    walkTree(t.root(), [&](const TreeEntry& e) {
        if (e.isFile() && seen.first(e.st))
            ++firsts;
        return TreeStep::enter;
    });
    EXPECT_EQ(firsts, 2); // .dot, and one of the two links
}

TEST(TreeWalk, ParallelWalkMeetsWhatOneThreadMeets)
{
    struct Case {
        const char* name;
        std::function<void(TempTree&)> make;
        // Run at each entry met, on the walking threads.
        std::function<void(const TempTree&, const TreeEntry&)> during;
        bool locked = false; // "locked" is made unreadable for the walk
        QStringList denied;  // expected
    };
    // One chain of folders 300 levels deep.
    const auto deep = [](TempTree& t) { ASSERT_TRUE(makeDeepTree(t.mkdir(QStringLiteral("deep")), 300)); };
    const Case cases[] = {
        {"deep", deep, {}, false, {}},
        {"wide",
         [](TempTree& t) {
             // 1500 files of 0 to 6 bytes, so the size column varies, followed by 150 folders of
             // four files each.
             for (int i = 0; i < 1500; ++i)
                 t.write(QStringLiteral("wide/f%1").arg(i), QByteArray(i % 7, 'x'));
             for (int d = 0; d < 150; ++d) {
                 for (int i = 0; i < 4; ++i)
                     t.write(QStringLiteral("wide/d%1/f%2").arg(d).arg(i), "y");
             }
         },
         {},
         false,
         {}},
        {"hard links across folders",
         [](TempTree& t) {
             const QString one = t.write(QStringLiteral("a/one"), "1234");
             t.mkdir(QStringLiteral("b/c"));
             // Three names for one 4-byte file in different folders; each must appear in every
             // walk.
             ASSERT_EQ(link(fsName(one).constData(), fsName(t.path(QStringLiteral("b/c/two"))).constData()),
                       0);
             ASSERT_EQ(link(fsName(one).constData(), fsName(t.path(QStringLiteral("z"))).constData()), 0);
         },
         {},
         false,
         {}},
        {"links to folders",
         [](TempTree& t) {
             t.write(QStringLiteral("real/inside"), "x");
             t.mkdir(QStringLiteral("in"));
             ASSERT_TRUE(makeLink(t.path(QStringLiteral("real")), t.path(QStringLiteral("in/near"))));
             // Links to a sibling folder, to / and back to the root; since links are not entered,
             // the walk neither leaves the tree nor loops.
             ASSERT_TRUE(makeLink(QStringLiteral("/"), t.path(QStringLiteral("top"))));
             ASSERT_TRUE(makeLink(t.root(), t.path(QStringLiteral("real/loop"))));
         },
         {},
         false,
         {}},
        {"unreadable folder",
         [](TempTree& t) {
             t.write(QStringLiteral("locked/secret"), "s");
             t.write(QStringLiteral("locked/sub/deeper"), "s");
             t.write(QStringLiteral("open/file"), "f");
         },
         {},
         true,
         {QStringLiteral("/locked")}},
        {"folder that vanishes during the walk",
         [](TempTree& t) {
             t.write(QStringLiteral("a/keep"), "k");
             t.write(QStringLiteral("gone/x/y"), "g");
             t.write(QStringLiteral("gone/z"), "g");
             t.write(QStringLiteral("m/n"), "n");
         },
         [](const TempTree& t, const TreeEntry& e) {
             // Removed between being listed and being opened: passed over, not refused.
             if (qstrcmp(e.name, "gone") == 0)
                 QDir(t.path(QStringLiteral("gone"))).removeRecursively();
         },
         false,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Builds a fresh tree for each run, so a case that changes the tree during the walk starts
        // from the same state for every thread count.
        const auto walkWith = [&](int threads) {
            TempTree t;
            c.make(t);
            const QString locked = t.path(QStringLiteral("locked"));
            if (c.locked)
                chmod(fsName(locked).constData(), 0);
            WalkRecord r;
            withoutAccessOverride([&] {
                // Runs each walk with FewDescriptors(128), a limit below the 300 levels of the
                // deep case.
                FewDescriptors few(128);
                EXPECT_TRUE(few.ok());
                r = record(t.root(), threads, [&](const TreeEntry& e) {
                    if (c.during)
                        c.during(t, e);
                });
            });
            // The mode is given back after the walk so the folder can be read again.
            if (c.locked)
                chmod(fsName(locked).constData(), 0755);
            return r;
        };
        // The one-thread record is the reference; the 2- and 8-thread walks must match its
        // entries, positions and denied list exactly.
        const WalkRecord one = walkWith(1);
        EXPECT_FALSE(one.entries.isEmpty());
        EXPECT_EQ(one.denied, c.denied);
        for (int threads : {2, 8})
            EXPECT_EQ(walkWith(threads), one) << threads << " threads";
    }
}

TEST(TreeWalk, CancelledWalkEndsSoonAndLeavesNoThread)
{
    TempTree t;
    // The tree holds 100 folders f<d>, each with a folder g of 100 empty files; a full walk meets
    // 100 × (100 + 2) = 10200 entries.
    constexpr int kFolders = 100;
    constexpr int kFiles = 100;
    for (int d = 0; d < kFolders; ++d) {
        const QString folder = t.mkdir(QStringLiteral("f%1/g").arg(d));
        for (int i = 0; i < kFiles; ++i)
            QFile(folder + QStringLiteral("/%1").arg(i)).open(QIODevice::WriteOnly);
    }
    // Taken before the walk, so the last check can tell whether walk threads outlived the call.
    const int before = processThreads();
    CancelFlag cancel;
    WalkOptions options;
    options.cancel = &cancel;
    WalkCounters counters;
    options.counters = &counters;
    std::atomic<int> visited{0};
    std::atomic<qint64> cancelledAt{-1};
    QElapsedTimer clock;
    clock.start();
    // Waits until the walk has counted 500 entries, or 5 seconds have passed, then notes the time
    // and sets the flag.
    std::thread canceller([&] {
        // Once the walk is well under way.
        while (counters.entries.load() < 500 && clock.elapsed() < 5000)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        cancelledAt = clock.elapsed();
        cancel.set();
    });
    walkTree(
        t.root(),
        [&](const TreeEntry&) {
            ++visited;
            // Done one after another, 10200 visits at 200 µs each would take about 2 seconds, far
            // longer than the cancel allows.
            std::this_thread::sleep_for(std::chrono::microseconds(200)); // a slow disk
            return TreeStep::enter;
        },
        {}, options);
    const qint64 ended = clock.elapsed();
    canceller.join();
    // Fewer visits than the 10200 of a full walk show that the cancel cut the walk short.
    EXPECT_LT(visited.load(), kFolders * (kFiles + 2));
    EXPECT_GT(counters.folders.load(), 0u);
    // walkTree must return within 500 ms of the flag being set.
    EXPECT_LT(ended - cancelledAt.load(), 500) << "the walk went on after it was cancelled";
    // After the walk returns, the process must have exactly as many threads as before it began.
    EXPECT_EQ(processThreads(), before);
}
