/*
 * Drives ToolsModel end to end over a temporary home and fixture root, with real file, application
 * and startup engines; only the outside world is scripted: dialog answers, the clock, which
 * applications run, quit requests and the command runners. Home builds the model lazily and owns
 * every object its callbacks point at, while Dialogs records each confirmation and answers it from
 * a queue. Tests either feed results in through the setters to check picks, thresholds and
 * counters, or start background scans and searches and poll with waitUntil until their `then`
 * callbacks have run. Messages are compared through L, so they follow the language chosen by
 * EnScope.
 */
#include "file_helpers.h"
#include "foundation/formatting.h"
#include "foundation/lang.h"
#include "platform/user_defaults.h"
#include "plist_fixtures.h"
#include "test_support.h"
#include "tools/tools_model.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QThread>

#include <functional>
#include <memory>

namespace {

// Deterministic filler: byte i is seed plus i mod 251, so two calls with the same size and seed
// give identical content, which is what makes the duplicate search pair files, while a different
// seed or size breaks the match.
QByteArray pattern(int size, char seed)
{
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char(seed + i % 251);
    return b;
}

// A file whose logical size is `size` with no data written (holes).
QString sparseFile(const TempTree& t, const QString& rel, qint64 size)
{
    // The empty write creates the file and any parent folders; resize then sets the length with no
    // data written, so files of hundreds of megabytes cost almost no disk. Calling it again on an
    // existing path changes its size, which LargeFilesMoveAsTheDialogNamedThem uses to make a file
    // differ from what the scan saw.
    QString path = t.write(rel, {});
    QFile f(path);
    f.open(QIODevice::ReadWrite);
    f.resize(size);
    return path;
}

// One dialog after the other: each question is recorded and answered from the script (no when
// the script has run out); `during` runs while the dialog is open.
struct Dialogs {
    struct Asked {
        QString title, text, button;
    };
    // One entry per confirmation, in the order asked, so tests can check both how many dialogs
    // appeared and their wording.
    QList<Asked> asked;
    // Consumed front to back, one per question; questions beyond the script are declined.
    QList<bool> answers;
    std::function<void()> during;

    // The returned callback captures this, so the Dialogs must outlive the model; Home holds both
    // and declares the model last, so the model is destroyed first.
    ToolsModel::Confirm confirmer()
    {
        return [this](const QString& title, const QString& text, const QString& button) {
            asked.append({title, text, button});
            // Runs before the answer is taken, letting a test change the model while the question
            // is still open, as the move and uninstall tests do to shrink a list mid-dialog.
            if (during)
                during();
            return !answers.isEmpty() && answers.takeFirst();
        };
    }
};

// A home with its own Trash, fixture application and system folders, and a model on them.
struct Home {
    TempTree t;
    // Members are initialised in declaration order: t exists before these folders are made, and
    // home exists before the Trash is placed under it.
    QString home = t.mkdir(QStringLiteral("home"));
    QString root = t.mkdir(QStringLiteral("root"));
    Trash trash = Trash::inDataHome(home + QStringLiteral("/.local/share"));
    MemoryDefaults defaults;
    Dialogs dialogs;
    QSet<QString> running;
    QStringList quitAsked;
    // Fixed clock handed to the model through sys.now; last-used ages in CountersAtTheirBounds are
    // measured back from it.
    QDateTime now = QDateTime(QDate(2026, 12, 14), QTime(10, 0));
    // Declared last so it is destroyed first, before running, quitAsked, now and dialogs, which
    // its callbacks reach through this.
    std::unique_ptr<ToolsModel> m;

    // Built on first call, not in the constructor, so a test can store defaults or lay out files
    // and fixture applications before the model reads them.
    ToolsModel& model()
    {
        if (!m) {
            AppTools::System apps;
            apps.root = root;
            // The same path app() gives a bundle made with this name, so a fixture created that
            // way is the program's own bundle, which unusedApps leaves out.
            apps.ownBundle = t.path(QStringLiteral("root/Applications/Kelvaro.app"));
            // Reads the set at call time, so a test can mark an application running or stopped
            // after the model exists.
            apps.running = [this](const AppEntry& a) { return running.contains(a.bundleId); };
            // Every command run through the application tools reports exit code -1 with no output.
            apps.run = [](const QString&, const QStringList&, double) { return ToolResult{-1, {}, {}}; };
            apps.trash = trash;
            ToolsModel::System sys;
            sys.confirm = dialogs.confirmer();
            sys.now = [this] { return now; };
            sys.askToQuit = [this](const AppEntry& a) {
                quitAsked.append(a.bundleId);
                return true;
            };
            StartupTools startup(
                home, false,
                StartupTools::System{root, [](const QString&, const QStringList&, double) {
                                         // The startup tools' runner answers every command with
                                         // exit 0 and a listing that holds only its header line.
                                         return ToolResult{0, QStringLiteral("PID\tStatus\tLabel\n"), {}};
                                     }});
            m = std::make_unique<ToolsModel>(FileTools(home, trash), AppTools(home, false, apps), startup,
                                             false, defaults, sys);
        }
        return *m;
    }
    QString put(const QString& rel, const QByteArray& bytes) const
    {
        return t.write(QStringLiteral("home/") + rel, bytes);
    }
    QString app(const QString& name, const char* id)
    {
        const QString rel = QStringLiteral("root/Applications/") + name + QStringLiteral(".app");
        t.write(rel + QStringLiteral("/Contents/Info.plist"),
                xmlPlist(QStringLiteral("<key>CFBundleIdentifier</key><string>%1</string>")
                             .arg(QString::fromUtf8(id))));
        // A 5000-byte executable, so the bundle has real content to measure and to move.
        t.write(rel + QStringLiteral("/Contents/MacOS/main"), QByteArray(5000, 'x'));
        return t.path(rel);
    }
    QString agent(const QString& label, const QString& program)
    {
        QString body = QStringLiteral("<key>Label</key><string>%1</string>").arg(label);
        // With an empty program no Program key is written; SwitchesAndPins expects two questions
        // for such an agent.
        if (!program.isEmpty())
            body += QStringLiteral("<key>Program</key><string>%1</string>").arg(program);
        return t.write(QStringLiteral("home/Library/LaunchAgents/") + label + QStringLiteral(".plist"),
                       xmlPlist(body));
    }
};

// A BigFile with only path and size set; the remaining three fields are value-initialised.
BigFile big(const QString& path, std::int64_t size)
{
    return BigFile{path, size, {}, {}, {}};
}

FileScanResult scanOf(const QList<BigFile>& large)
{
    FileScanResult r;
    r.large = large;
    // Reports exactly as many scanned files as large ones, which is all the state these tests
    // read.
    r.scannedFiles = int(large.size());
    return r;
}

// Every file in the group carries the group's size, so freeable and picked byte counts follow from
// size times the number of copies.
DupGroup group(const QString& hash, std::int64_t size, const QStringList& paths)
{
    DupGroup g{hash, size, {}};
    for (const QString& p : paths)
        g.files.append(big(p, size));
    return g;
}

} // namespace

// For each way the pinned key can be stored, a new Home and model check the pinned set read at
// construction plus every starting value: a 500,000,000-byte threshold, startup OK, no results and
// empty counters.
TEST(ToolsModelState, FreshModelAndPinnedSetFromTheStore)
{
    const struct {
        const char* name;
        QVariant stored;
        QSet<QString> pinned;
    } cases[] = {
        {"none", {}, {}},
        {"two labels",
         QStringList{QStringLiteral("b.two"), QStringLiteral("a.one")},
         {QStringLiteral("a.one"), QStringLiteral("b.two")}},
        {"repeated",
         QStringList{QStringLiteral("a.one"), QStringLiteral("a.one")},
         {QStringLiteral("a.one")}},
        {"not a list", QStringLiteral("a.one"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Home h;
        // The none case leaves the key unset rather than storing an empty value.
        if (c.stored.isValid())
            h.defaults.setValue(ToolsModel::kPinned.key(), c.stored);
        ToolsModel& m = h.model();
        // A stored list is read as a set, so order and repeats vanish; a single string is not
        // taken as a one-label list.
        EXPECT_EQ(m.pinned(), c.pinned);
        EXPECT_EQ(m.threshold(), 500'000'000);
        EXPECT_TRUE(m.startupOK());
        EXPECT_FALSE(m.fileScan() || m.dupGroups() || m.appList() || m.startupItems());
        EXPECT_EQ(m.over1GB(), 0);
        EXPECT_TRUE(m.unusedApps().isEmpty() && m.activeStartup().isEmpty() &&
                    m.activeUserStartup().isEmpty());
    }
}

TEST(ToolsModelState, ThresholdAndLargePicks)
{
    Home h;
    ToolsModel& m = h.model();
    m.setFileScan(
        scanOf({big(QStringLiteral("/h/c"), 1'000'000'000), big(QStringLiteral("/h/x"), 700'000'000),
                big(QStringLiteral("/h/b"), 500'000'000), big(QStringLiteral("/h/a"), 100'000'000)}));
    // With the 500,000,000 threshold three of four files are listed, so the limit is inclusive:
    // 1,000,000,000 + 700,000,000 + 500,000,000 = 2,200,000,000 bytes. Only the 1 GB file counts
    // for over1GB, so that limit is inclusive too.
    EXPECT_EQ(m.largeList().size(), 3);
    EXPECT_EQ(m.largeListBytes(), 2'200'000'000);
    EXPECT_EQ(m.over1GB(), 1);

    // Each step: a toggle (path) or a threshold, then the counted picks.
    const struct {
        const char* toggle;
        std::int64_t threshold;
        int count;
        std::int64_t bytes;
    } steps[] = {
        {"/h/x", 0, 1, 700'000'000},    {"/h/a", 0, 1, 700'000'000}, // not listed: kept, not counted
        {nullptr, 1'000'000'000, 0, 0}, {nullptr, 100'000'000, 2, 800'000'000},
        {"/h/a", 0, 1, 700'000'000},    {"/h/c", 0, 2, 1'700'000'000},
        {"/h/x", 0, 1, 1'000'000'000},
    };
    // Trace: ticking x counts 700 MB; ticking a, under the threshold, keeps the tick but adds
    // nothing; at 1 GB only c is listed and no tick counts; at 100 MB all four are listed, so x
    // and a give 800 MB; unticking a leaves 700 MB; ticking c gives 1.7 GB; unticking x leaves c's
    // 1 GB.
    for (const auto& s : steps) {
        if (s.toggle)
            m.toggleLarge(big(QString::fromUtf8(s.toggle), 0));
        else
            m.setThreshold(s.threshold);
        EXPECT_EQ(m.pickedLargeCount(), s.count) << (s.toggle ? s.toggle : "threshold");
        EXPECT_EQ(m.pickedLargeBytes(), s.bytes) << (s.toggle ? s.toggle : "threshold");
    }
    // over1GB stays 1 whatever the threshold or the ticks.
    EXPECT_EQ(m.over1GB(), 1);

    int changes = 0;
    QObject::connect(&m, &Observable::changed, [&] { ++changes; });
    // Setting the current threshold again must not emit changed.
    m.setThreshold(m.threshold());
    EXPECT_EQ(changes, 0);
}

TEST(ToolsModelState, DuplicatePicksKeepOneCopyPerGroup)
{
    Home h;
    ToolsModel& m = h.model();
    EXPECT_TRUE(m.fileMsg().isEmpty());
    const DupGroup three =
        group(QStringLiteral("aa"), 10, {QStringLiteral("/1"), QStringLiteral("/2"), QStringLiteral("/3")});
    m.setDupGroups(
        QList<DupGroup>{three, group(QStringLiteral("bb"), 4, {QStringLiteral("/4"), QStringLiteral("/5")})});
    // Freeable bytes keep one copy per group: (3 - 1) × 10 + (2 - 1) × 4 = 24.
    EXPECT_EQ(m.dupFreeable(), 24);

    const struct {
        const char* path;
        std::int64_t bytes;
        bool picked;
        bool refused;
    } steps[] = {
        {"/2", 10, true, false},  {"/3", 20, true, false}, {"/1", 20, false, true}, // the last unticked copy
        {"/2", 10, false, false}, {"/1", 20, true, false},
    };
    // Trace in group aa: /2 gives 10, /3 gives 20, /1 would leave no copy unticked so it is
    // refused with the keep-one line, unticking /2 drops to 10, and /1 can then be ticked, back to
    // 20 with /2 kept.
    for (const auto& s : steps) {
        m.toggleDup(three, big(QString::fromUtf8(s.path), 10));
        EXPECT_EQ(m.pickedDup().contains(QString::fromUtf8(s.path)), s.picked) << s.path;
        EXPECT_EQ(m.pickedDupBytes(), s.bytes) << s.path;
        if (s.refused) {
            EXPECT_EQ(m.dupMsg(), L("Phải giữ lại ít nhất 1 bản trong mỗi nhóm.")) << s.path;
        }
    }
    // New groups without a ticked path: it stays ticked and counts nothing.
    m.setDupGroups(
        QList<DupGroup>{group(QStringLiteral("cc"), 7, {QStringLiteral("/3"), QStringLiteral("/9")})});
    // Ticks survive a new set of groups: /1, now in no group, stays ticked but counts nothing,
    // while /3 in the size-7 group gives 7.
    EXPECT_TRUE(m.pickedDup().contains(QStringLiteral("/1")));
    EXPECT_EQ(m.pickedDupBytes(), 7);
}

TEST(ToolsModelState, CountersAtTheirBounds)
{
    Home h;
    const QString a = h.app(QStringLiteral("Alpha"), "dev.sample.alpha");
    const QString own = h.app(QStringLiteral("Kelvaro"), "net.dovrek.kelvaro");
    ToolsModel& m = h.model();
    // Builds an entry for the given bundle, last used secondsAgo before the fixed clock, or with
    // no date when none is given.
    const auto entry = [&](const QString& url, const char* id, std::optional<qint64> secondsAgo) {
        AppEntry e;
        e.url = url;
        e.name = QStringLiteral("x");
        e.bundleId = QString::fromUtf8(id);
        if (secondsAgo)
            e.lastUsed = h.now.addSecs(-*secondsAgo);
        return e;
    };
    const std::int64_t day = 86400;
    const struct {
        const char* name;
        AppEntry app;
        bool unused;
    } cases[] = {
        {"90 days 23 hours", entry(a, "dev.sample.alpha", 90 * day + std::int64_t(23) * 3600), false},
        {"91 days", entry(a, "dev.sample.alpha", 91 * day), true},
        {"no date", entry(a, "dev.sample.alpha", std::nullopt), false},
        {"the program itself", entry(own, "net.dovrek.kelvaro", 400 * day), false},
    };
    // The cut-off lies between 90 days 23 hours and 91 days; an entry with no date is not counted,
    // and the program's own bundle is left out even at 400 days.
    for (const auto& c : cases) {
        m.setAppList(QList<AppEntry>{c.app});
        EXPECT_EQ(m.unusedApps().size(), c.unused ? 1 : 0) << c.name;
    }

    // The count every screen shows: none where no listed application has a last-used date.
    const AppEntry old = entry(a, "dev.sample.alpha", 91 * day);
    const AppEntry recent = entry(a, "dev.sample.alpha", day);
    const AppEntry undated = entry(a, "dev.sample.alpha", std::nullopt);
    const struct {
        const char* name;
        std::optional<QList<AppEntry>> list;
        std::optional<int> count;
    } counts[] = {
        {"not listed", std::nullopt, std::nullopt},
        {"no application", QList<AppEntry>{}, std::nullopt},
        {"no last use read", QList<AppEntry>{undated, undated}, std::nullopt},
        {"one read, recent", QList<AppEntry>{undated, recent}, 0},
        {"one read, long ago", QList<AppEntry>{undated, old}, 1},
    };
    // unusedAppCount is empty when there is no list, an empty list, or no entry with a date; once
    // any date was read it is a number, 0 for a recent use and 1 for one past the cut-off.
    for (const auto& c : counts) {
        m.setAppList(c.list);
        EXPECT_EQ(m.unusedAppCount(), c.count) << c.name;
    }

    StartupItem apple;
    apple.label = QStringLiteral("com.apple.thing");
    StartupItem mine;
    mine.label = QStringLiteral("dev.sample.sync");
    StartupItem off = mine;
    off.enabled = false;
    StartupItem system = mine;
    system.scope = StartupScope::systemAgent;
    StartupItem autostart = mine;
    autostart.scope = StartupScope::userAutostart;
    autostart.label = QStringLiteral("sync");
    StartupItem everyones = autostart;
    everyones.scope = StartupScope::systemAutostart;
    // Of these six items five count as active and only two as the user's own: the user agent first
    // and the user autostart entry last.
    m.setStartupItems(QList<StartupItem>{apple, mine, off, system, autostart, everyones});
    EXPECT_EQ(m.activeStartup().size(), 5);
    ASSERT_EQ(m.activeUserStartup().size(), 2);
    EXPECT_EQ(m.activeUserStartup().first().label, mine.label);
    EXPECT_EQ(m.activeUserStartup().last().scope, StartupScope::userAutostart);
}

// Checks when a job's then callback runs and what starting one job does to another's results,
// using the real scanner and duplicate finder on two identical 1.5 MB movies and one 600 MB sparse
// file.
TEST(ToolsModelJobs, ThenContractWithRealEngines)
{
    Home h;
    h.put(QStringLiteral("Movies/a.mov"), pattern(1'500'000, 1));
    h.put(QStringLiteral("Movies/b.mov"), pattern(1'500'000, 1));
    sparseFile(h.t, QStringLiteral("home/Movies/big.mkv"), 600'000'000);
    ToolsModel& m = h.model();

    // Two scans in a row: one walk, only the first `then`.
    int first = 0, second = 0;
    m.scanFiles([&] {
        EXPECT_FALSE(m.fileScanning());
        EXPECT_TRUE(m.fileScan().has_value());
        ++first;
    });
    EXPECT_TRUE(m.fileScanning());
    // Started while the first scan runs: no second walk, and its callback is dropped, as second
    // stays 0.
    m.scanFiles([&] { ++second; });
    // A search asked while a scan without result runs does nothing at all.
    int ignored = 0;
    // No scan result exists yet and a scan is running, so the search neither starts nor calls
    // back.
    m.findDuplicates([&] { ++ignored; });
    EXPECT_FALSE(m.dupRunning());
    ASSERT_TRUE(waitUntil([&] { return first == 1 && !m.fileScanning(); }));
    EXPECT_EQ(second, 0);
    EXPECT_EQ(ignored, 0);
    ASSERT_EQ(m.largeList().size(), 1);
    // All three files are scanned, but only the 600 MB one passes the 500 MB threshold.
    EXPECT_EQ(m.fileScan()->scannedFiles, 3);

    // A search with a result; a scan started during it clears the groups at once, and the search
    // still assigns its own when it ends.
    int found = 0;
    // Ticked now so the scan below can be seen clearing the large picks.
    m.toggleLarge(m.largeList().first());
    m.findDuplicates([&] {
        EXPECT_FALSE(m.dupRunning());
        ++found;
    });
    EXPECT_TRUE(m.dupRunning());
    ASSERT_TRUE(waitUntil([&] { return found == 1; }));
    ASSERT_TRUE(m.dupGroups().has_value());
    EXPECT_EQ(m.dupGroups()->size(), 1);
    // A finished search leaves its progress at 1.0.
    EXPECT_DOUBLE_EQ(m.dupProgress(), 1.0);
    // Starting a scan drops the duplicate groups and the large ticks at once, before any new
    // result.
    m.scanFiles();
    EXPECT_FALSE(m.dupGroups().has_value());
    EXPECT_TRUE(m.pickedLarge().isEmpty());
    EXPECT_EQ(m.largeList().size(), 1); // the old list stays until the new result
    // Waits for the scan to end so no job is still running when the test returns.
    ASSERT_TRUE(waitUntil([&] { return !m.fileScanning(); }));
}

TEST(ToolsModelJobs, SearchWithoutScanScansFirst)
{
    Home h;
    h.put(QStringLiteral("a"), pattern(1'200'000, 3));
    h.put(QStringLiteral("b"), pattern(1'200'000, 3));
    ToolsModel& m = h.model();
    QStringList order;
    // Records which job was seen running first through the changed signal, to show the scan starts
    // before the search.
    QObject::connect(&m, &Observable::changed, [&] {
        if (m.fileScanning() && !order.contains(QStringLiteral("scan")))
            order.append(QStringLiteral("scan"));
        if (m.dupRunning() && !order.contains(QStringLiteral("search")))
            order.append(QStringLiteral("search"));
    });
    int done = 0;
    // With no scan result the search scans first, then searches the two identical 1.2 MB files.
    m.findDuplicates([&] { ++done; });
    ASSERT_TRUE(waitUntil([&] { return done == 1; }));
    EXPECT_EQ(order, QStringList({QStringLiteral("scan"), QStringLiteral("search")}));
    ASSERT_TRUE(m.dupGroups().has_value());
    EXPECT_EQ(m.dupGroups()->size(), 1);
}

TEST(ToolsModelJobs, CancelKeepsTheEarlierGroups)
{
    Home h;
    // Forty files in twenty identical pairs, i and i + 20 sharing size and seed, so the search has
    // enough work to still be running when it is cancelled.
    for (int i = 0; i < 40; ++i)
        h.put(QStringLiteral("f%1").arg(i), pattern(1'000'000 + (i % 20) * 1000, char(i % 20)));
    ToolsModel& m = h.model();
    const QList<DupGroup> before{
        group(QStringLiteral("aa"), 5, {QStringLiteral("/x"), QStringLiteral("/y")})};
    bool scanned = false;
    m.scanFiles([&] { scanned = true; });
    ASSERT_TRUE(waitUntil([&] { return scanned; }));
    // Groups set by hand after the scan, with one copy ticked, to see what a cancelled search
    // leaves.
    m.setDupGroups(before);
    m.toggleDup(before.first(), before.first().files[1]);
    int done = 0;
    m.findDuplicates([&] { ++done; });
    // Starting a search clears the duplicate ticks at once.
    EXPECT_TRUE(m.pickedDup().isEmpty());
    m.cancelDuplicates();
    // The then callback still runs once after a cancel.
    ASSERT_TRUE(waitUntil([&] { return done == 1; }));
    EXPECT_FALSE(m.dupRunning());
    EXPECT_EQ(m.dupMsg(), L("Đã huỷ tìm file trùng."));
    ASSERT_TRUE(m.dupGroups().has_value());
    // The earlier groups stay in place rather than an empty or partial result.
    EXPECT_EQ(m.dupGroups()->first().hash, QStringLiteral("aa"));
}

TEST(ToolsModelTrash, LargeFilesMoveAsTheDialogNamedThem)
{
    Home h;
    const QString a = sparseFile(h.t, QStringLiteral("home/Movies/a.mkv"), 900'000'000);
    const QString b = sparseFile(h.t, QStringLiteral("home/Movies/b.mkv"), 800'000'000);
    const QString c = sparseFile(h.t, QStringLiteral("home/Movies/c.mkv"), 700'000'000);
    ToolsModel& m = h.model();
    bool scanned = false;
    m.scanFiles([&] { scanned = true; });
    ASSERT_TRUE(waitUntil([&] { return scanned; }));
    // Three sparse files of 900, 800 and 700 MB, all above the 500 MB threshold.
    ASSERT_EQ(m.largeList().size(), 3);

    // Nothing ticked: no dialog. Declined: every tick stays.
    m.trashLarge();
    EXPECT_TRUE(h.dialogs.asked.isEmpty());
    for (const BigFile& f : m.largeList())
        m.toggleLarge(f);
    // Declined, because the script holds no answer.
    m.trashLarge();
    ASSERT_EQ(h.dialogs.asked.size(), 1);
    // The title names the count and the total, 900 + 800 + 700 MB = 2,400,000,000 bytes.
    EXPECT_EQ(h.dialogs.asked[0].title, L("Đưa %@ file (%@) vào Thùng rác?", 3, fmtGB(2'400'000'000)));
    EXPECT_EQ(m.pickedLargeCount(), 3);

    // Accepted, with one file changed since the scan, and a list that shrinks while the dialog is
    // open: the three named files are acted on, the changed one refused.
    QThread::msleep(25); // file times move in clock ticks, late ones on a busy machine
    // Growing c by one byte after the scan makes it differ from what the dialog named.
    sparseFile(h.t, QStringLiteral("home/Movies/c.mkv"), 700'000'001);
    h.dialogs.answers = {true};
    // Raised while the dialog is open, so only a stays listed; b is still moved, which shows the
    // move works on the files the dialog named, not on the current list.
    h.dialogs.during = [&] { m.setThreshold(850'000'000); };
    m.trashLarge();
    // Two moved and one error, c's, whose reason text is not compared.
    EXPECT_TRUE(
        m.fileMsg().startsWith(L("Đã đưa %@ file vào Thùng rác", 2) + L(" · %@ lỗi: %@", 1, QString())))
        << m.fileMsg().toStdString();
    EXPECT_FALSE(exists(a));
    EXPECT_FALSE(exists(b));
    EXPECT_TRUE(exists(c));
    EXPECT_TRUE(m.pickedLarge().isEmpty());
    // Lowering the threshold again lists what is left on disk: only c.
    m.setThreshold(100'000'000);
    ASSERT_EQ(m.largeList().size(), 1);
    EXPECT_EQ(m.largeList().first().url, c);
}

TEST(ToolsModelTrash, AMoveThatLeftAnyFileIsAWarningNamingTheTrashThatRefused)
{
    Home h;
    const QString a = sparseFile(h.t, QStringLiteral("home/Movies/a.mkv"), 900'000'000);
    sparseFile(h.t, QStringLiteral("home/Movies/b.mkv"), 800'000'000);
    // The Trash is made in advance so its files folder can be made read-only.
    h.t.mkdir(QStringLiteral("home/.local/share/Trash/info"));
    const QString files = h.t.mkdir(QStringLiteral("home/.local/share/Trash/files"));
    ToolsModel& m = h.model();
    bool scanned = false;
    m.scanFiles([&] { scanned = true; });
    ASSERT_TRUE(waitUntil([&] { return scanned; }));
    ASSERT_EQ(m.largeList().size(), 2);

    // The Trash refuses while the file's own folder would not: nothing moved, the Trash is named.
    m.toggleLarge(m.largeList().first());
    h.dialogs.answers = {true};
    // 0500 leaves the owner read and enter rights but no write, so putting a file into the Trash
    // fails while the file's own folder stays writable.
    ASSERT_EQ(chmod(fsName(files).constData(), 0500), 0);
    withoutAccessOverride([&] { m.trashLarge(); });
    // Restored at once so the second move below can write there.
    chmod(fsName(files).constData(), 0700);
    EXPECT_TRUE(exists(a));
    // Nothing moved, so the count is 0 and the error names a.mkv and the Trash folder that
    // refused; any error makes the level warn.
    EXPECT_EQ(m.fileMsg(),
              L("Đã đưa %@ file vào Thùng rác", 0) +
                  L(" · %@ lỗi: %@", 1,
                    QStringLiteral("a.mkv: ") + L("không có quyền ghi vào %@", L("Thùng rác (%@)", files))));
    EXPECT_EQ(m.fileMsgLevel(), Level::warn);

    // Everything moved: a plain success.
    m.toggleLarge(m.largeList().first());
    // This toggle ticks a again, which needs the failed move to have cleared the ticks; otherwise
    // it would untick a and no dialog would follow.
    h.dialogs.answers = {true};
    m.trashLarge();
    // With no error the line ends in a plain full stop and the level is ok.
    EXPECT_EQ(m.fileMsg(), L("Đã đưa %@ file vào Thùng rác", 1) + u'.');
    EXPECT_EQ(m.fileMsgLevel(), Level::ok);
}

TEST(ToolsModelTrash, DuplicatesMoveInTheBackground)
{
    Home h;
    // Three groups of identical content: a and b with two copies each, c with three.
    h.put(QStringLiteral("a/keep"), pattern(1'000'000, 1));
    const QString copy = h.put(QStringLiteral("a/copy"), pattern(1'000'000, 1));
    h.put(QStringLiteral("b/keep"), pattern(1'100'000, 2));
    const QString changed = h.put(QStringLiteral("b/copy"), pattern(1'100'000, 2));
    h.put(QStringLiteral("c/keep"), pattern(1'200'000, 3));
    h.put(QStringLiteral("c/one"), pattern(1'200'000, 3));
    h.put(QStringLiteral("c/two"), pattern(1'200'000, 3));
    ToolsModel& m = h.model();
    int done = 0;
    m.findDuplicates([&] { ++done; });
    ASSERT_TRUE(waitUntil([&] { return done == 1; }));
    ASSERT_EQ(m.dupGroups()->size(), 3);
    QStringList pickedPaths;
    // Ticks one copy in each group, leaving at least one unticked everywhere.
    for (const DupGroup& g : *m.dupGroups())
        for (const BigFile& f : g.files)
            if (f.url == copy || f.url == changed || f.url.endsWith(QStringLiteral("c/one"))) {
                m.toggleDup(g, f);
                pickedPaths.append(f.url);
            }
    ASSERT_EQ(m.pickedDup().size(), 3);
    // Overwriting b/copy with another seed makes it differ from what the search hashed.
    h.put(QStringLiteral("b/copy"), pattern(1'100'000, 9)); // changed since the search

    h.dialogs.answers = {true};
    // The move runs in the background, so dupMoving is already set on return.
    m.trashDuplicates();
    EXPECT_TRUE(m.dupMoving());
    // A second call while moving asks nothing, as the dialog count stays 1.
    m.trashDuplicates(); // ignored while moving
    EXPECT_EQ(h.dialogs.asked.size(), 1);
    ASSERT_TRUE(waitUntil([&] { return !m.dupMoving(); }));
    // Two moved, a/copy and c/one, followed by a separator and the note on b's group.
    EXPECT_TRUE(m.dupMsg().startsWith(L("Đã đưa %@ bản trùng vào Thùng rác", 2) + QStringLiteral(" · ")))
        << m.dupMsg().toStdString();
    // The duplicate tab must be shown for fileMsg and its level to speak of that tab.
    m.setFileTab(1);
    EXPECT_EQ(m.fileMsgLevel(), Level::warn) << "a group was left as it was";
    EXPECT_FALSE(exists(copy));
    EXPECT_TRUE(exists(changed));
    EXPECT_TRUE(m.pickedDup().isEmpty());
    // The group left with one file is gone; the changed group and the three-copy group stay.
    ASSERT_EQ(m.dupGroups()->size(), 2);
    // Group a, down to one file, is dropped; b keeps both files and c keeps keep and two.
    for (const DupGroup& g : *m.dupGroups())
        EXPECT_GE(g.files.size(), 2);
}

// A status line is shown on the tab it speaks of, and goes once a scan or search started after it
// has finished.
TEST(ToolsModelMessages, ALineBelongsToItsTabAndGoesWithNewerResults)
{
    Home h;
    sparseFile(h.t, QStringLiteral("home/Movies/a.mkv"), 900'000'000);
    sparseFile(h.t, QStringLiteral("home/Movies/b.mkv"), 800'000'000);
    h.put(QStringLiteral("one"), pattern(1'000'000, 1));
    h.put(QStringLiteral("two"), pattern(1'000'000, 1));
    ToolsModel& m = h.model();
    bool scanned = false;
    m.scanFiles([&] { scanned = true; });
    ASSERT_TRUE(waitUntil([&] { return scanned; }));
    // Two accepted moves for this test: one here and one during the second scan.
    h.dialogs.answers = {true, true};

    // Moved from the large-file tab: shown there, not on the duplicate tab.
    m.toggleLarge(m.largeList().first());
    m.trashLarge();
    const QString moved = L("Đã đưa %@ file vào Thùng rác", 1) + u'.';
    EXPECT_EQ(m.largeMsg(), moved);
    EXPECT_EQ(m.fileMsg(), moved);
    // Tab 1 is the duplicate tab, where the large-file line is not shown.
    m.setFileTab(1);
    EXPECT_TRUE(m.fileMsg().isEmpty()) << m.fileMsg().toStdString();
    m.setFileTab(0);

    // A scan that was running when the line was told leaves it; the next one takes it away.
    scanned = false;
    // The move below happens while this scan runs; because the scan began before the line,
    // finishing it does not clear the line.
    m.scanFiles([&] { scanned = true; });
    m.toggleLarge(m.largeList().first()); // the earlier list stays on screen while it runs
    m.trashLarge();
    ASSERT_TRUE(waitUntil([&] { return scanned; }));
    EXPECT_EQ(m.largeMsg(), moved);
    scanned = false;
    // A scan started after the line clears it, but only once its result arrives.
    m.scanFiles([&] { scanned = true; });
    EXPECT_EQ(m.largeMsg(), moved); // until the newer results are in
    ASSERT_TRUE(waitUntil([&] { return scanned; }));
    EXPECT_TRUE(m.largeMsg().isEmpty()) << m.largeMsg().toStdString();

    // The duplicate tab's refusal: on its own tab, gone with the next search.
    int searched = 0;
    m.findDuplicates([&] { ++searched; });
    ASSERT_TRUE(waitUntil([&] { return searched == 1; }));
    ASSERT_EQ(m.dupGroups()->size(), 1);
    const DupGroup g = m.dupGroups()->first();
    // Ticking files[1] and then files[0] of a two-file group would leave no copy, so the second
    // tick is refused with the keep-one line.
    m.toggleDup(g, g.files[1]);
    m.toggleDup(g, g.files[0]);
    m.setFileTab(1);
    EXPECT_EQ(m.fileMsg(), L("Phải giữ lại ít nhất 1 bản trong mỗi nhóm."));
    m.setFileTab(0);
    EXPECT_TRUE(m.fileMsg().isEmpty());
    // The scan result still exists, so this only searches, and the new search clears the refusal.
    m.findDuplicates([&] { ++searched; });
    ASSERT_TRUE(waitUntil([&] { return searched == 2; }));
    EXPECT_TRUE(m.dupMsg().isEmpty()) << m.dupMsg().toStdString();
}

TEST(ToolsModelApps, SelectAndUninstall)
{
    Home h;
    const QString app = h.app(QStringLiteral("Alpha"), "dev.sample.alpha");
    h.put(QStringLiteral("Library/Caches/dev.sample.alpha/c"), "cache");
    h.put(QStringLiteral("Library/Application Support/dev.sample.alpha/d"), "data");
    h.put(QStringLiteral("Library/Preferences/dev.sample.alpha.plist"), "prefs");
    ToolsModel& m = h.model();

    m.uninstallSelected(); // nothing chosen: no dialog
    EXPECT_TRUE(h.dialogs.asked.isEmpty());
    bool loaded = false;
    m.loadApps([&] { loaded = true; });
    ASSERT_TRUE(waitUntil([&] { return loaded; }));
    ASSERT_EQ(m.appList()->size(), 1);
    const AppEntry alpha = m.appList()->first();
    m.select(alpha);
    EXPECT_EQ(m.leftovers().size(), 3);
    EXPECT_EQ(m.pickedLeft().size(), 2); // Caches and Preferences, not Application Support

    // Running: the quit offer, and nothing removed.
    h.running = {QStringLiteral("dev.sample.alpha")};
    // Accepting the question for a running application asks the system to quit it; nothing is
    // removed yet.
    h.dialogs.answers = {true};
    m.uninstallSelected();
    ASSERT_EQ(h.dialogs.asked.size(), 1);
    EXPECT_EQ(h.dialogs.asked[0].button, L("Thoát app"));
    EXPECT_EQ(h.quitAsked, QStringList{QStringLiteral("dev.sample.alpha")});
    EXPECT_EQ(m.appMsg(), L("Đã yêu cầu thoát %@. Bấm Gỡ lại sau khi app đóng.", "Alpha"));
    EXPECT_EQ(m.appMsgLevel(), Level::warn);
    EXPECT_TRUE(exists(app));

    // Quit: removed with every leftover ticked; the list shrinking while the dialog is open does not
    // change what is removed.
    h.running.clear();
    // Ticks the Application Support leftover, found at index 0 or 1; the whole set is then picked
    // below anyway.
    m.toggleLeftover(m.leftovers()[0].url.contains(QStringLiteral("Application Support"))
                         ? m.leftovers()[0].url
                         : m.leftovers()[1].url);
    QSet<QString> all;
    for (const Leftover& l : m.leftovers())
        all.insert(l.url);
    m.setPickedLeft(all);
    h.dialogs.answers = {true};
    // Emptying the app list while the dialog is open must not change what is removed.
    h.dialogs.during = [&] { m.setAppList(QList<AppEntry>{}); };
    m.uninstallSelected();
    EXPECT_EQ(h.dialogs.asked.last().title, L("Gỡ %@?", "Alpha"));
    // Four items: the bundle plus its three leftovers.
    EXPECT_EQ(m.appMsg(), L("Đã gỡ %@: %@ mục vào Thùng rác", "Alpha", 4) + QStringLiteral("."));
    EXPECT_EQ(m.appMsgLevel(), Level::ok);
    EXPECT_FALSE(exists(app));
    // After the uninstall the selection and its leftovers are cleared.
    EXPECT_FALSE(m.selectedApp().has_value());
    EXPECT_TRUE(m.leftovers().isEmpty());
}

// What an uninstall left behind is named with the guard's reason, in the language of the moment:
// the line was made in Vietnamese and is read in English.
TEST(ToolsModelApps, AnUninstallNamesWhatStayedInTheLanguageShown)
{
    // With two items skipped, only the first is named and the rest are counted as more.
    const struct {
        QStringList readOnly; // Library folders the user may not write
        const char* line;
    } cases[] = {
        {{}, "Uninstalled Alpha: 4 items moved to the Trash."},
        {{QStringLiteral("Preferences")},
         "Uninstalled Alpha: 3 items moved to the Trash · 1 item skipped: "
         "dev.sample.alpha.plist: no permission to write there"},
        {{QStringLiteral("Caches"), QStringLiteral("Preferences")},
         "Uninstalled Alpha: 2 items moved to the Trash · 2 items skipped: "
         "dev.sample.alpha: no permission to write there (and 1 more)"},
    };
    for (const auto& c : cases) {
        // Each case runs in Vietnamese, so the line is made in one language and read in the other
        // below.
        const EnScope vi(false);
        Home h;
        h.app(QStringLiteral("Alpha"), "dev.sample.alpha");
        h.put(QStringLiteral("Library/Caches/dev.sample.alpha/c"), "cache");
        h.put(QStringLiteral("Library/Preferences/dev.sample.alpha.plist"), "prefs");
        h.put(QStringLiteral("Library/Logs/dev.sample.alpha/run.log"), "log");
        ToolsModel& m = h.model();
        // Lists applications synchronously through the application tools instead of the background
        // load.
        m.setAppList(m.apps().list(false));
        m.select(m.appList()->first());
        // Caches, Preferences and Logs are ticked by default, so with the bundle four items are to
        // move.
        ASSERT_EQ(m.pickedLeft().size(), 3);
        // 0555 makes the folder unwritable, so the leftover inside cannot be moved; the mode is
        // put back to 0755 before any check.
        for (const QString& dir : c.readOnly)
            chmod(fsName(h.home + QStringLiteral("/Library/") + dir).constData(), 0555);
        h.dialogs.answers = {true};
        withoutAccessOverride([&] { m.uninstallSelected(); });
        for (const QString& dir : c.readOnly)
            chmod(fsName(h.home + QStringLiteral("/Library/") + dir).constData(), 0755);
        // Read in English: the stored message is rendered when read, not when it was made.
        const EnScope en(true);
        EXPECT_EQ(m.appMsg(), QString::fromUtf8(c.line));
        // Any skipped item makes the level warn.
        EXPECT_EQ(m.appMsgLevel(), c.readOnly.isEmpty() ? Level::ok : Level::warn) << c.line;
    }
}

namespace {

// The listed startup item of that label.
StartupItem listedItem(const ToolsModel& m, const char* label)
{
    // Searches the current list by label; the caller must have listed startup items first, since
    // the optional is dereferenced.
    for (const StartupItem& s : *m.startupItems())
        if (s.label == QString::fromUtf8(label))
            return s;
    // Records a test failure and returns a default item when no label matches, so the test goes
    // on.
    ADD_FAILURE() << label;
    return StartupItem{};
}

} // namespace

TEST(ToolsModelStartup, SwitchesAndPins)
{
    Home h;
    h.agent(QStringLiteral("dev.sample.sync"), QStringLiteral("/opt/sync"));
    h.agent(QStringLiteral("dev.sample.wacom"),
            QStringLiteral("/Applications/Tablet.app/Contents/MacOS/wacomd"));
    h.agent(QStringLiteral("dev.sample.script"), QString());
    ToolsModel& m = h.model();
    // Lists the three fixture agents; item() looks each one up again, so every check sees the
    // current list.
    m.relistStartup();
    ASSERT_EQ(m.startupItems()->size(), 3);
    const auto item = [&m](const char* label) { return listedItem(m, label); };

    // Pinned: refused at once, no dialog.
    m.togglePin(item("dev.sample.sync"));
    m.togglePin(item("dev.sample.script"));
    // The stored pins come out sorted, script before sync, whatever order they were pinned in.
    EXPECT_EQ(h.defaults.stringListValue(ToolsModel::kPinned.key()),
              QStringList({QStringLiteral("dev.sample.script"), QStringLiteral("dev.sample.sync")}));
    // A pinned item is refused without any dialog and startupOK turns false.
    m.toggle(item("dev.sample.sync"));
    EXPECT_TRUE(h.dialogs.asked.isEmpty());
    EXPECT_FALSE(m.startupOK());
    m.togglePin(item("dev.sample.script"));
    EXPECT_EQ(h.defaults.stringListValue(ToolsModel::kPinned.key()),
              QStringList{QStringLiteral("dev.sample.sync")});

    // Unknown source: two questions; declining the second changes nothing.
    h.dialogs.answers = {true, false};
    // Script has no program, so it takes two questions; the second is declined and it stays
    // enabled.
    m.toggle(item("dev.sample.script"));
    EXPECT_EQ(h.dialogs.asked.size(), 2);
    EXPECT_TRUE(item("dev.sample.script").enabled);

    // A driver: one question with the warning paragraph, then off, then on again without asking.
    h.dialogs.asked.clear();
    h.dialogs.answers = {true};
    // The driver warning is appended as the question's last paragraph.
    m.toggle(item("dev.sample.wacom"));
    ASSERT_EQ(h.dialogs.asked.size(), 1);
    EXPECT_TRUE(h.dialogs.asked[0].text.endsWith(
        L("\n\n⚠️ Có vẻ là driver/phần mềm phần cứng — tắt có thể "
          "làm thiết bị ngừng hoạt động.")));
    EXPECT_TRUE(m.startupOK()) << m.startupMsg().toStdString();
    EXPECT_FALSE(item("dev.sample.wacom").enabled);
    // Turning it back on asks nothing and reports it as enabled again.
    m.toggle(item("dev.sample.wacom"));
    EXPECT_EQ(h.dialogs.asked.size(), 1);
    EXPECT_TRUE(item("dev.sample.wacom").enabled);
    EXPECT_EQ(m.startupMsg(), L("Đã bật lại %@.", item("dev.sample.wacom").displayName()));
}

// An autostart entry stops and starts with the next login: the question and the result say so, and
// its name follows the language.
TEST(ToolsModelStartup, AutostartEntriesTakeEffectAtTheNextLogin)
{
    Home h;
    // Sync has a localized Name for vi, which the dialog and result use while Vietnamese is on.
    h.t.write(QStringLiteral("home/.config/autostart/sync.desktop"),
              "[Desktop Entry]\nName=Sync\nName[vi]=Đồng bộ\nExec=/usr/bin/sync-client\n");
    h.t.write(QStringLiteral("home/.config/autostart/nightly.desktop"),
              "[Desktop Entry]\nName=Nightly\nExec=/home/u/bin/nightly.sh\n");
    ToolsModel& m = h.model();
    m.relistStartup();
    const auto item = [&m](const char* label) { return listedItem(m, label); };
    const EnScope vi(false);
    const QString later = L("Có hiệu lực từ lần đăng nhập tới — chương trình đang chạy không bị dừng.");

    h.dialogs.answers = {true};
    // Turning an autostart entry off asks once, with the next-login note as the last paragraph.
    m.toggle(item("sync"));
    ASSERT_EQ(h.dialogs.asked.size(), 1);
    EXPECT_EQ(h.dialogs.asked[0].title, L("Tắt %@?", "Đồng bộ"));
    EXPECT_TRUE(h.dialogs.asked[0].text.endsWith(QStringLiteral("\n\n") + later))
        << h.dialogs.asked[0].text.toStdString();
    EXPECT_TRUE(m.startupOK());
    EXPECT_EQ(m.startupMsg(), L("Đã tắt %@.", "Đồng bộ") + u' ' + later);
    {
        const EnScope en(true);
        // The same stored result read under English uses the plain Name and English text.
        EXPECT_EQ(m.startupMsg(),
                  L("Đã tắt %@.", "Sync") + u' ' +
                      L("Có hiệu lực từ lần đăng nhập tới — chương trình đang chạy không bị dừng."));
    }
    EXPECT_FALSE(item("sync").enabled);
    // Turning it off renames the entry with a .disabled suffix.
    EXPECT_TRUE(QFile::exists(h.home + QStringLiteral("/.config/autostart/sync.desktop.disabled")));

    m.toggle(item("sync"));
    EXPECT_TRUE(m.startupOK());
    // Turning it on again carries a shorter next-login note.
    EXPECT_EQ(m.startupMsg(), L("Đã bật lại %@.", "Đồng bộ") + u' ' + L("Có hiệu lực từ lần đăng nhập tới."));
    EXPECT_TRUE(item("sync").enabled);

    // Of unknown source: the second question says it stops at the next login, not at once.
    h.dialogs.asked.clear();
    h.dialogs.answers = {true, false};
    // Nightly runs a script from a home bin folder and is treated as of unknown source: two
    // questions, the second declined.
    m.toggle(item("nightly"));
    ASSERT_EQ(h.dialogs.asked.size(), 2);
    EXPECT_EQ(h.dialogs.asked[1].text,
              L("Mục này sẽ không tự chạy khi đăng nhập nữa. Không xoá gì — bật lại được trong {app}.") +
                  QStringLiteral("\n\n") + later);
    EXPECT_TRUE(item("nightly").enabled);
}

TEST(ToolsModelTexts, NamesWithMarkupAndBreaksStayOnOneLine)
{
    Home h;
    h.agent(QStringLiteral("dev.sample.sync"), QStringLiteral("/opt/sync"));
    ToolsModel& m = h.model();
    m.relistStartup();
    StartupItem s = m.startupItems()->first();
    // A label carrying markup, a line break and U+202E, the right-to-left override character.
    s.label = QStringLiteral("<b>evil</b>\n\u202Eeman");
    // The startup message made from this pin must contain neither the line break nor the override
    // character.
    m.togglePin(s);
    EXPECT_FALSE(m.startupMsg().contains(u'\n'));
    EXPECT_FALSE(m.startupMsg().contains(QChar(0x202E)));
}
