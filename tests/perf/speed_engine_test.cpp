/*
 * Tests SpeedEngine's disk speed test. `run` first checks free space, then prepares a private
 * folder: it creates the folder with its parents, requires mode 0700, ownership by the user, a
 * real directory and a disk file system. It creates a uniquely named file exclusively, writes and
 * then reads it in chunks while reporting phase 1 and phase 2 progress, and deletes it. Failures
 * are returned as a SpeedTestError alternative of SpeedResult. `current()` names the file in
 * flight so that `cleanupLeftovers` can delete stale files of the same naming scheme while sparing
 * it.
 */
#include "perf/speed_engine.h"

#include "file_helpers.h"
#include "foundation/lang.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <gtest/gtest.h>

#include <linux/magic.h>
#include <sys/stat.h>
#include <unistd.h>

#include <iostream>
#include <vector>

namespace {

constexpr std::int64_t kMebibyte = std::int64_t(1024) * 1024;
// Passed as the free space so that the space check always passes.
constexpr std::int64_t kPlenty = 1LL << 50;

// A disk file system whatever the scratch folder really lies on.
std::optional<std::uint32_t> onDisk(int)
{
    return EXT4_SUPER_MAGIC;
}

SpeedEngine::RunOptions small(std::int64_t bytes = 4 * kMebibyte)
{
    SpeedEngine::RunOptions o;
    o.sizeBytes = bytes;
    // The report counts that the tests expect are measured with this interval at 0.
    o.progressInterval = 0;
    o.fileSystemType = onDisk;
    return o;
}

mode_t modeOf(const QString& path)
{
    struct stat st {};
    // `lstat` does not follow a final link. A missing path yields 0.
    return ::lstat(fsName(path).constData(), &st) == 0 ? st.st_mode : 0;
}

QStringList entries(const QString& dir)
{
    // Includes hidden and system entries and sorts by name, so any leftover file shows up and
    // lists compare reliably.
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                               QDir::Name);
}

const SpeedTestError* errorOf(const SpeedResult& r)
{
    return std::get_if<SpeedTestError>(&r);
}

SpeedTestError io(int error)
{
    // The two zeros fill the free and needed byte fields, which only a space error carries.
    return SpeedTestError{SpeedTestError::Kind::io, 0, 0, error};
}

SpeedTestError cancelledError()
{
    return SpeedTestError{SpeedTestError::Kind::cancelled, 0, 0, {}};
}

} // namespace

TEST(SpeedEngine, FreeSpaceRule)
{
    const std::int64_t twoGiB = 2 * SpeedEngine::kGiB;
    struct {
        std::int64_t total;
        bool overridden;
        std::int64_t need;
    } cases[] = {
        {1'000'000'000'000, false, twoGiB + 100'000'000'000}, // a tenth of the volume is larger
        {50'000'000'000, false, twoGiB + 10'000'000'000},     // the fixed reserve is larger
        {1'000'000'000'000, true, twoGiB + 10'000'000'000},   // given free space: fixed reserve only
        {0, false, twoGiB + 10'000'000'000},                  // unreadable total
    };
    for (const auto& c : cases)
        EXPECT_EQ(SpeedEngine::needBytes(twoGiB, c.total, c.overridden), c.need) << c.total;

    // Megabytes are decimal: 1,073,741,824 bytes over 2 s is 536.870912 MB/s. Zero seconds yields
    // 0 instead of dividing by zero.
    EXPECT_DOUBLE_EQ(SpeedEngine::megabytesPerSecond(SpeedEngine::kGiB, 2.0), 536.870912);
    EXPECT_DOUBLE_EQ(SpeedEngine::megabytesPerSecond(SpeedEngine::kGiB, 1.0), 1073.741824);
    EXPECT_EQ(SpeedEngine::megabytesPerSecond(SpeedEngine::kGiB, 0), 0);
}

TEST(SpeedEngine, FreeSpaceIsCheckedBeforeAnythingIsMade)
{
    TempTree t;
    const QString dir = t.path(QStringLiteral("speed"));
    const auto cancel = std::make_shared<CancelFlag>();
    // With `sizeBytes` set in the options, the first argument to `run` does not change the file
    // size, so the need is 4 MiB plus the reserve.
    const std::int64_t need = 4 * kMebibyte + SpeedEngine::kReserve;

    const SpeedResult refused = SpeedEngine::run(2, dir, need - 1, cancel, {}, small());
    ASSERT_TRUE(errorOf(refused));
    // The error carries both the given free space and the need. The folder must still be empty, so
    // the check runs before anything is created.
    EXPECT_EQ(*errorOf(refused), (SpeedTestError{SpeedTestError::Kind::notEnoughSpace, need - 1, need, {}}));
    EXPECT_TRUE(entries(dir).isEmpty());

    const SpeedResult ran = SpeedEngine::run(2, dir, need, cancel, {}, small());
    EXPECT_TRUE(std::holds_alternative<SpeedFigures>(ran));

    // The measured free space of this volume is far below a 2^40-GiB file and its reserve.
    SpeedEngine::RunOptions measured = small();
    // A size of 0 lets the first argument set the file size, and passing no free space makes the
    // engine measure the volume itself.
    measured.sizeBytes = 0;
    const SpeedResult huge = SpeedEngine::run(1 << 30, dir, std::nullopt, cancel, {}, measured);
    ASSERT_TRUE(errorOf(huge));
    EXPECT_EQ(errorOf(huge)->kind, SpeedTestError::Kind::notEnoughSpace);
    EXPECT_TRUE(entries(dir).isEmpty());
}

TEST(SpeedEngine, SuccessReportsBothPhasesAndLeavesNoFile)
{
    TempTree t;
    const QString dir = t.path(QStringLiteral("a/b/speed")); // parents are made too
    std::vector<SpeedProgress> reports;
    QString inFlight;
    const SpeedResult r = SpeedEngine::run(
        1, dir, kPlenty, std::make_shared<CancelFlag>(),
        [&](const SpeedProgress& p) {
            reports.push_back(p);
            // `current()` is sampled while the file exists, since afterwards it is empty again.
            inFlight = SpeedEngine::current();
        },
        small(8 * kMebibyte + 4096)); // two chunks, the last shorter than 8 MiB

    const auto* figures = std::get_if<SpeedFigures>(&r);
    ASSERT_TRUE(figures);
    EXPECT_GT(figures->write, 0);
    EXPECT_GT(figures->read, 0);
    // The write figure starts once the first chunk is on the medium, so it measures the second;
    // reading reports after each chunk.
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0].phase, 1);
    EXPECT_DOUBLE_EQ(reports[0].fraction, 1.0);
    EXPECT_EQ(reports[1].phase, 2);
    EXPECT_DOUBLE_EQ(reports[1].fraction, double(8 * kMebibyte) / double(8 * kMebibyte + 4096));
    EXPECT_EQ(reports[2].phase, 2);
    EXPECT_DOUBLE_EQ(reports[2].fraction, 1.0);
    EXPECT_TRUE(inFlight.startsWith(dir + QStringLiteral("/kelvaro-speed-"))) << inFlight.toStdString();
    EXPECT_TRUE(inFlight.endsWith(QStringLiteral(".tmp")));
    // `mid(14)` skips the 14 characters of "kelvaro-speed-" and `chopped(4)` drops ".tmp", leaving
    // the UUID.
    const QString uuid = QFileInfo(inFlight).fileName().mid(14).chopped(4);
    EXPECT_EQ(uuid, uuid.toUpper());
    EXPECT_FALSE(QUuid::fromString(uuid).isNull()) << uuid.toStdString();

    EXPECT_TRUE(entries(dir).isEmpty());
    // The engine creates the folder with mode 0700 only, whatever the process umask allows.
    EXPECT_EQ(modeOf(dir) & 07777, 0700u);
    EXPECT_TRUE(SpeedEngine::current().isEmpty());
}

TEST(SpeedEngine, UnsafeFoldersAreRefusedAndLeftAsTheyAre)
{
    struct Case {
        const char* name;
        // Each case builds one kind of folder the engine must refuse. `run` must then report
        // `unsafeFolder` naming that path, and change no entry or mode bits.
        std::function<QString(TempTree&)> make; // the folder handed to the engine
        SpeedEngine::FileSystemType type;
    };
    const Case cases[] = {
        {"link to a folder",
         [](TempTree& t) {
             t.mkdir(QStringLiteral("real"));
             ::chmod(fsName(t.path(QStringLiteral("real"))).constData(), 0700);
             makeLink(t.path(QStringLiteral("real")), t.path(QStringLiteral("speed")));
             return t.path(QStringLiteral("speed"));
         },
         onDisk},
        {"mode 0755",
         [](TempTree& t) {
             QString d = t.mkdir(QStringLiteral("speed"));
             ::chmod(fsName(d).constData(), 0755);
             return d;
         },
         onDisk},
        {"a file", [](TempTree& t) { return t.write(QStringLiteral("speed"), "x"); }, onDisk},
        {"tmpfs",
         [](TempTree& t) {
             QString d = t.mkdir(QStringLiteral("speed"));
             ::chmod(fsName(d).constData(), 0700);
             return d;
         },
         [](int) { return std::optional<std::uint32_t>(TMPFS_MAGIC); }},
        {"ramfs",
         [](TempTree& t) {
             QString d = t.mkdir(QStringLiteral("speed"));
             ::chmod(fsName(d).constData(), 0700);
             return d;
         },
         [](int) { return std::optional<std::uint32_t>(RAMFS_MAGIC); }},
        {"another owner",
         [](TempTree& t) {
             QString d = t.mkdir(QStringLiteral("speed"));
             ::chmod(fsName(d).constData(), 0700);
             // A non-root user cannot give the folder to root, and root gives it to uid 65534. The
             // gid of −1 leaves the group unchanged. When chown fails, the empty path marks the
             // case as skipped.
             if (::chown(fsName(d).constData(), ::getuid() == 0 ? 65534 : 0, static_cast<gid_t>(-1)) != 0)
                 return QString();
             return d;
         },
         onDisk},
    };
    for (const Case& c : cases) {
        TempTree t;
        const QString dir = c.make(t);
        if (dir.isEmpty()) {
            std::cout << "skipped (needs root): " << c.name << "\n";
            continue;
        }
        const QStringList before = entries(t.root());
        const mode_t mode = modeOf(dir);
        SpeedEngine::RunOptions o = small();
        o.fileSystemType = c.type;
        EXPECT_FALSE(SpeedEngine::prepareDir(dir, c.type)) << c.name;
        const SpeedResult r = SpeedEngine::run(1, dir, kPlenty, std::make_shared<CancelFlag>(), {}, o);
        ASSERT_TRUE(errorOf(r)) << c.name;
        EXPECT_EQ(errorOf(r)->kind, SpeedTestError::Kind::unsafeFolder) << c.name;
        EXPECT_EQ(errorOf(r)->folder, dir) << c.name;
        EXPECT_EQ(entries(t.root()), before) << c.name;
        EXPECT_EQ(modeOf(dir), mode) << c.name;
        if (QFileInfo(dir).isDir()) {
            EXPECT_TRUE(entries(dir).isEmpty()) << c.name;
        }
    }
}

TEST(SpeedEngine, AFolderThatRefusesWritesIsNamedNotCalledUnsafe)
{
    // The temporary folder read-only with the test's folder still to be made, or the test's own
    // folder read-only: the folder that refused is named, and nothing is made anywhere.
    struct {
        const char* name;
        mode_t parentMode;
        // When the test's folder does not exist, the engine must create it in the read-only
        // parent, and the error names the parent. When it does exist, the error names the folder
        // itself.
        std::optional<mode_t> dirMode; // the test's folder exists with this mode
        bool parentRefuses;
    } cases[] = {
        {"read-only temporary folder", 0555, std::nullopt, true},
        {"read-only test folder", 0755, 0500, false},
    };
    for (const auto& c : cases) {
        TempTree t;
        const QString parent = t.mkdir(QStringLiteral("tmp"));
        const QString dir = parent + QStringLiteral("/speed");
        if (c.dirMode) {
            t.mkdir(QStringLiteral("tmp/speed"));
            ::chmod(fsName(dir).constData(), *c.dirMode);
        }
        ::chmod(fsName(parent).constData(), c.parentMode);
        const QStringList before = entries(parent);
        SpeedResult r = SpeedFigures{};
        // The run is wrapped in this helper because the expected EACCES must come from the mode
        // bits set above.
        withoutAccessOverride(
            [&] { r = SpeedEngine::run(1, dir, kPlenty, std::make_shared<CancelFlag>(), {}, small()); });
        ASSERT_TRUE(errorOf(r)) << c.name;
        EXPECT_EQ(errorOf(r)->kind, SpeedTestError::Kind::notWritable) << c.name;
        EXPECT_EQ(errorOf(r)->error, EACCES) << c.name;
        EXPECT_EQ(errorOf(r)->folder, c.parentRefuses ? parent : dir) << c.name;
        EXPECT_EQ(entries(parent), before) << c.name;
        if (c.dirMode) {
            EXPECT_TRUE(entries(dir).isEmpty()) << c.name;
        }
        EXPECT_TRUE(SpeedEngine::current().isEmpty()) << c.name;
        ::chmod(fsName(parent).constData(), 0700);
        ::chmod(fsName(dir).constData(), 0700);
    }
}

TEST(SpeedEngine, ExclusiveCreateNeverWritesThroughOrDeletesWhatWasThere)
{
    TempTree t;
    const QString dir = t.mkdir(QStringLiteral("speed"));
    ::chmod(fsName(dir).constData(), 0700);
    const QString target = t.write(QStringLiteral("target"), "keep");
    const QString name = QStringLiteral("kelvaro-speed-FIXED.tmp");
    // The first round meets a regular file and the second a link to `target` at the fixed name.
    // Both must fail with EEXIST rather than writing through, truncating or deleting what is
    // there.
    for (const bool link : {false, true}) {
        if (link)
            makeLink(target, dir + u'/' + name);
        else
            t.write(QStringLiteral("speed/") + name, "someone's");
        SpeedEngine::RunOptions o = small();
        o.fileName = name;
        const SpeedResult r = SpeedEngine::run(1, dir, kPlenty, std::make_shared<CancelFlag>(), {}, o);
        ASSERT_TRUE(errorOf(r));
        EXPECT_EQ(*errorOf(r), io(EEXIST));
        EXPECT_TRUE(exists(dir + u'/' + name)) << "what was at the path stays";
        EXPECT_EQ(readAll(target), "keep");
        EXPECT_TRUE(SpeedEngine::current().isEmpty());
        // Removing the entry after each round means the second round meets only the link.
        QFile::remove(dir + u'/' + name);
    }
}

TEST(SpeedEngine, CancelOrQuitMidTestLeavesNoFile)
{
    // The quit drains the test by cancelling it: either way the engine deletes its own file.
    TempTree t;
    const QString dir = t.path(QStringLiteral("speed"));
    for (const int phase : {1, 2}) {
        const auto cancel = std::make_shared<CancelFlag>();
        bool sawFile = false;
        const SpeedResult r = SpeedEngine::run(
            1, dir, kPlenty, cancel,
            [&](const SpeedProgress& p) {
                // Cancels once, at the first report of the chosen phase. The `isSet` check keeps
                // later reports from changing `sawFile`.
                if (p.phase != phase || cancel->isSet())
                    return;
                sawFile = exists(SpeedEngine::current());
                cancel->set();
            },
            small(24 * kMebibyte));
        ASSERT_TRUE(errorOf(r));
        EXPECT_EQ(*errorOf(r), cancelledError()) << phase;
        EXPECT_TRUE(sawFile);
        // The file existed when the test was cancelled, and the engine removed it on the way out.
        EXPECT_TRUE(entries(dir).isEmpty()) << phase;
        EXPECT_TRUE(SpeedEngine::current().isEmpty());
    }
}

TEST(SpeedEngine, CleanupLeftoversSparesTheFileInFlight)
{
    TempTree t;
    const QString dir = t.path(QStringLiteral("speed"));
    const QString linked = t.mkdir(QStringLiteral("elsewhere"));
    t.write(QStringLiteral("elsewhere/kelvaro-speed-9.tmp"), "x");
    makeLink(linked, t.path(QStringLiteral("linked")));

    int deleted = -1;
    int throughLink = -1;
    QStringList left;
    const SpeedResult r = SpeedEngine::run(
        1, dir, kPlenty, std::make_shared<CancelFlag>(),
        [&](const SpeedProgress& p) {
            if (p.phase != 1 || deleted >= 0)
                return;
            for (const char* name :
                 {"kelvaro-speed-1.tmp", "kelvaro-speed-X.tmp", "kelvaro-speed-1.dat", "other.tmp"})
                t.write(QStringLiteral("speed/") + QString::fromLatin1(name), "old");
            deleted = SpeedEngine::cleanupLeftovers(dir);
            // A folder reached through a link is not cleaned, so the file in `elsewhere` survives
            // and the count is 0.
            throughLink = SpeedEngine::cleanupLeftovers(t.path(QStringLiteral("linked")));
            left = entries(dir);
        },
        small(16 * kMebibyte));
    EXPECT_TRUE(std::holds_alternative<SpeedFigures>(r)) << "the test in flight kept its file";
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(throughLink, 0);
    // Three entries remain: the two non-matching files and the engine's own in-flight file, which
    // the cleanup spared.
    ASSERT_EQ(left.size(), 3);
    EXPECT_TRUE(left.contains(QStringLiteral("kelvaro-speed-1.dat")));
    EXPECT_TRUE(left.contains(QStringLiteral("other.tmp")));
    left.removeAll(QStringLiteral("kelvaro-speed-1.dat"));
    left.removeAll(QStringLiteral("other.tmp"));
    EXPECT_TRUE(left.value(0).startsWith(QStringLiteral("kelvaro-speed-"))) << left.value(0).toStdString();
    // After the run the engine deleted its own file, leaving only the two non-matching files.
    EXPECT_EQ(entries(dir),
              (QStringList{QStringLiteral("kelvaro-speed-1.dat"), QStringLiteral("other.tmp")}));
    EXPECT_TRUE(exists(t.path(QStringLiteral("elsewhere/kelvaro-speed-9.tmp"))));
    EXPECT_EQ(SpeedEngine::cleanupLeftovers(t.path(QStringLiteral("missing"))), 0);
}

TEST(SpeedEngine, TemporaryFolderIsPerUserAndOnDisk)
{
    const auto never = [](const QString&) { return false; };
    const auto always = [](const QString&) { return true; };
    struct {
        const char* tmpdir;
        bool inMemory;
        const char* base;
    } cases[] = {
        {"", false, "/tmp"},    {"/scratch/", false, "/scratch"}, {"relative", false, "/tmp"},
        {"", true, "/var/tmp"}, {"/scratch", true, "/var/tmp"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SpeedEngine::temporaryBase(QString::fromLatin1(c.tmpdir),
                                             c.inMemory ? std::function(always) : std::function(never)),
                  QString::fromLatin1(c.base))
            << c.tmpdir;
    }
    // The default folder is per user: its name ends with the current uid.
    EXPECT_TRUE(SpeedEngine::defaultDir().endsWith(QStringLiteral("/net.dovrek.kelvaro.SpeedTest-") +
                                                   QString::number(::getuid())));
}

TEST(SpeedEngine, LaunchCleanupAlsoEmptiesTheLegacyFolder)
{
    TempTree t;
    const QByteArray oldTmp = qgetenv("TMPDIR");
    const QByteArray oldCache = qgetenv("XDG_CACHE_HOME");
    qputenv("TMPDIR", fsName(t.mkdir(QStringLiteral("tmp"))));
    qputenv("XDG_CACHE_HOME", fsName(t.mkdir(QStringLiteral("cache"))));
    const QString dir = SpeedEngine::defaultDir();
    // If the chosen TMPDIR lies in memory, the default folder is placed outside the tree and the
    // planted files would not be reached, so the case is skipped.
    if (dir.startsWith(t.root())) {
        t.write(QStringLiteral("tmp/") + QFileInfo(dir).fileName() + QStringLiteral("/kelvaro-speed-a.tmp"),
                "x");
        t.write(QStringLiteral("cache/Kelvaro/SpeedTest/kelvaro-speed-b.tmp"), "x");
        t.write(QStringLiteral("cache/Kelvaro/SpeedTest/keep.tmp"), "x");
        // One match in the default folder and one in the cache's legacy folder give 2. `keep.tmp`
        // lacks the prefix and stays.
        EXPECT_EQ(SpeedEngine::cleanupLeftovers(dir), 2);
        EXPECT_TRUE(exists(t.path(QStringLiteral("cache/Kelvaro/SpeedTest/keep.tmp"))));
        // Another folder than the default one leaves the legacy folder alone.
        t.write(QStringLiteral("cache/Kelvaro/SpeedTest/kelvaro-speed-c.tmp"), "x");
        EXPECT_EQ(SpeedEngine::cleanupLeftovers(t.mkdir(QStringLiteral("other"))), 0);
    } else {
        std::cout << "skipped: the scratch folder lies in memory\n";
    }
    // Restores the old values. A variable that was unset before reads as a null array and is
    // removed again instead of being left set and empty.
    qputenv("TMPDIR", oldTmp);
    qputenv("XDG_CACHE_HOME", oldCache);
    if (oldTmp.isNull())
        qunsetenv("TMPDIR");
    if (oldCache.isNull())
        qunsetenv("XDG_CACHE_HOME");
}
