/*
 * Measures one sequential write and one read of a single file in a private folder, and deletes
 * test files left behind. run checks the folder once through openSafeDir and does every later
 * create, reopen and unlink relative to that held descriptor. FileCleanup records the file as in
 * flight under stateLock before it exists, so cleanFolder spares it and current() can report it;
 * its destructor removes the file on every return. Writes rotate over pre-filled random aligned
 * buffers with the flush inside the timed span, and Reporter throttles progress callbacks to one
 * per interval.
 */
#include "perf/speed_engine.h"

#include "foundation/dir_names.h"
#include "platform/disk_space.h"
#include "platform/uncached_io.h"
#include "platform/xdg_dirs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace SpeedEngine {
namespace {

using Clock = std::chrono::steady_clock;

// Buffers are allocated on this boundary, and run rejects file sizes that are not a multiple of
// it, so every chunk, including a short last one, stays aligned.
constexpr std::size_t kAlign = 4096;
// Consecutive chunks come from different buffers, picked as chunk % kWriteBuffers.
constexpr int kWriteBuffers = 4;

// The test file in flight: its folder and its name.
struct InFlight {
    QString dir;
    QString name;
    QString path() const { return dir + u'/' + name; }
};

// A function-local static, built on first use, so callers from any thread get the same mutex.
std::mutex& stateLock()
{
    static std::mutex lock;
    return lock;
}

// Guarded by stateLock(); no file operation is done while holding it.
std::optional<InFlight>& inFlight()
{
    static std::optional<InFlight> current;
    return current;
}

// aligned_alloc memory is released with free, so the unique_ptr needs this deleter.
struct FreeAligned {
    void operator()(std::byte* p) const { std::free(p); }
};
using Buffer = std::unique_ptr<std::byte, FreeAligned>;

// kChunk (8 MiB) is 2048 × 4096, a multiple of kAlign as aligned_alloc requires; a null result is
// turned into ENOMEM by the callers.
Buffer alignedBuffer()
{
    return Buffer(static_cast<std::byte*>(std::aligned_alloc(kAlign, kChunk)));
}

SpeedTestError ioError(int error)
{
    return SpeedTestError{SpeedTestError::Kind::io, 0, 0, error};
}

SpeedTestError cancelled()
{
    return SpeedTestError{SpeedTestError::Kind::cancelled, 0, 0, {}};
}

// A null flag pointer means the run cannot be cancelled.
bool isCancelled(const CancelFlagPtr& cancel)
{
    return cancel && cancel->isSet();
}

double secondsSince(Clock::time_point t)
{
    return std::chrono::duration<double>(Clock::now() - t).count();
}

// A folder that would not take what the test makes in it.
SpeedTestError notWritable(const QString& folder, int error)
{
    SpeedTestError e{SpeedTestError::Kind::notWritable, 0, 0, error};
    e.folder = folder;
    return e;
}

// Refusals that are about the folder rather than the file.
bool refusesWrites(int error)
{
    // Only these three errors are reported as the folder refusing writes; every other open failure
    // is a plain io error.
    return error == EACCES || error == EPERM || error == EROFS;
}

// The folder opened without following a link and checked on its descriptor, made first when it is
// missing; else why it cannot be used.
std::variant<UniqueFd, SpeedTestError> openSafeDir(const QString& dir, const FileSystemType& fileSystemType)
{
    // Only the lstat, mkdir and open use the path; every check after the open is made on the
    // descriptor, so what is checked is what is used.
    const QByteArray path = QFile::encodeName(dir);
    struct stat st {};
    // When lstat fails the parents are made with mkpath, whose result is ignored, and then the
    // folder with 0700; EEXIST passes because the folder may appear in between, and the checks
    // below still apply.
    if (::lstat(path.constData(), &st) != 0) {
        const QString parent = QFileInfo(dir).absolutePath();
        QDir().mkpath(parent);
        if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
            return notWritable(parent, errno);
    }
    SpeedTestError unsafe{SpeedTestError::Kind::unsafeFolder, 0, 0, 0};
    unsafe.folder = dir;
    // O_NOFOLLOW makes the open fail when the last component is a symbolic link, which is then
    // reported as unsafe.
    UniqueFd fd(::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0)
        return unsafe;
    // Mode 0755 gives 0755 & 077 = 055, so it is refused; only modes such as 0700 pass.
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid() || (st.st_mode & 077) != 0)
        return unsafe;
    // A folder whose type cannot be read is refused like one in memory.
    const auto type = fileSystemType ? fileSystemType(fd.get()) : UncachedIO::fileSystemType(fd.get());
    if (!type || UncachedIO::inMemory(*type))
        return unsafe;
    return fd;
}

// Moves all of want bytes through io (read or write); 0, or the errno of the failing call (an
// early end of file is EIO).
template <typename Io, typename Byte>
int transferAll(Io io, int fd, Byte* data, std::int64_t want, std::int64_t& done)
{
    // Short transfers resume at off, EINTR retries the same call, and done is the caller's running
    // total across calls.
    std::int64_t off = 0;
    while (off < want) {
        const ssize_t n = io(fd, data + off, static_cast<std::size_t>(want - off));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        // A zero return is treated as end of file and ends the transfer with EIO.
        if (n == 0)
            return EIO;
        off += n;
        done += n;
    }
    return 0;
}

int writeAll(int fd, const std::byte* data, std::int64_t want, std::int64_t& done)
{
    return transferAll(::write, fd, data, want, done);
}

int readAll(int fd, std::byte* data, std::int64_t want, std::int64_t& done)
{
    return transferAll(::read, fd, data, want, done);
}

// Reports at most once per interval, with the speed since the previous report.
class Reporter {
public:
    // progress is kept by reference, so the Progress must outlive the Reporter; in run it is the
    // caller's argument.
    Reporter(int phase, std::int64_t size, double interval, const Progress& progress)
        : phase_(phase), size_(size), interval_(interval), progress_(progress)
    {
    }
    void moved(std::int64_t done)
    {
        const double passed = secondsSince(last_);
        // With interval 0 any positive elapsed time reports; e.g. 16 MB moved in 0.2 s gives 80
        // MB/s, and done 1 GiB of a 2 GiB size gives fraction 0.5.
        if (!progress_ || passed <= interval_)
            return;
        progress_(SpeedProgress{phase_, static_cast<double>(done) / static_cast<double>(size_),
                                megabytesPerSecond(done - lastBytes_, passed)});
        restart(done);
    }
    // The next report measures from here.
    void restart(std::int64_t done)
    {
        last_ = Clock::now();
        lastBytes_ = done;
    }

private:
    int phase_;
    std::int64_t size_;
    double interval_;
    const Progress& progress_;
    Clock::time_point last_ = Clock::now();
    std::int64_t lastBytes_ = 0;
};

// The record is cleared only when it still names this path.
void clearCurrent(const QString& path)
{
    std::lock_guard guard(stateLock());
    if (inFlight() && inFlight()->path() == path)
        inFlight().reset();
}

// Every way out of a test once its name is taken: the file goes when our open created it, and the
// in-flight record is cleared when it is still ours.
class FileCleanup {
public:
    // The record is set before the file exists, so a concurrent cleanFolder already spares the
    // name.
    FileCleanup(int dirFd, QString dir, QString name)
        : dirFd_(dirFd), name_(QFile::encodeName(name)), path_(dir + u'/' + name)
    {
        std::lock_guard guard(stateLock());
        inFlight() = InFlight{std::move(dir), std::move(name)};
    }
    ~FileCleanup()
    {
        // Without created(), an O_EXCL failure means a file of that name was not made by this run,
        // so it is left alone.
        if (created_)
            ::unlinkat(dirFd_, name_.constData(), 0);
        clearCurrent(path_);
    }
    FileCleanup(const FileCleanup&) = delete;
    FileCleanup& operator=(const FileCleanup&) = delete;
    void created() { created_ = true; }
    const QByteArray& name() const { return name_; }

private:
    int dirFd_;
    QByteArray name_;
    QString path_;
    bool created_ = false;
};

bool isTestFileName(const QByteArray& name)
{
    return name.startsWith(kFilePrefix) && name.endsWith(kFileSuffix);
}

// An unopenable or missing folder counts 0; names are collected first and unlinked after, so the
// listing is not changed while read.
int cleanFolder(const QString& dir)
{
    UniqueFd fd(::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (fd.get() < 0)
        return 0;
    QList<QByteArray> names;
    const DirNames listing = DirNames::read(fd.get());
    for (std::size_t i = 0; i < listing.size(); ++i) {
        const QByteArray name(listing.at(i));
        if (isTestFileName(name))
            names.append(name);
    }
    int count = 0;
    for (const QByteArray& name : names) {
        {
            std::lock_guard guard(stateLock());
            // The match is by name only, whatever folder the in-flight file is in; the lock is
            // released before the unlink.
            if (inFlight() && QFile::encodeName(inFlight()->name) == name)
                continue;
        }
        // Only successful unlinks are counted.
        if (::unlinkat(fd.get(), name.constData(), 0) == 0)
            ++count;
    }
    return count;
}

} // namespace

QString temporaryBase(const QString& tmpdir, const std::function<bool(const QString&)>& inMemory)
{
    // An empty or relative TMPDIR falls back to /tmp; e.g. "/tmp/" is cleaned to "/tmp". /var/tmp
    // is returned without being checked itself.
    QString base = QDir::isAbsolutePath(tmpdir) ? QDir::cleanPath(tmpdir) : QStringLiteral("/tmp");
    if (inMemory && inMemory(base))
        return QStringLiteral("/var/tmp");
    return base;
}

QString temporaryBase()
{
    // A path whose type cannot be read counts as not in memory, so the base is kept.
    return temporaryBase(qEnvironmentVariable("TMPDIR"), [](const QString& path) {
        const auto type = UncachedIO::fileSystemTypeAt(path);
        return type && UncachedIO::inMemory(*type);
    });
}

QString defaultDir()
{
    return temporaryBase() + QStringLiteral("/net.dovrek.kelvaro.SpeedTest-") + QString::number(::getuid());
}

QString legacyDir()
{
    return XdgDirs::forThisUser().cacheHome + QStringLiteral("/Kelvaro/SpeedTest");
}

// The descriptor is discarded, closing the folder again.
bool prepareDir(const QString& dir, const FileSystemType& fileSystemType)
{
    return std::holds_alternative<UniqueFd>(openSafeDir(dir, fileSystemType));
}

namespace {

std::optional<DiskSpace> spaceOf(const QString& dir)
{
    struct stat st {};
    const bool present = ::lstat(QFile::encodeName(dir).constData(), &st) == 0;
    // When dir does not exist yet, the volume of the temporary base is measured instead.
    return diskSpace(present ? dir : temporaryBase());
}

} // namespace

std::int64_t freeBytes(const QString& dir)
{
    const auto space = spaceOf(dir);
    // In run a 0 here is always below need, giving notEnoughSpace.
    return space ? space->available : 0;
}

std::int64_t totalBytes(const QString& dir)
{
    const auto space = spaceOf(dir);
    return space ? space->total : 0;
}

// Example: size 2 GiB (2,147,483,648) on a 10^12-byte volume: fixed is 12,147,483,648 and size
// plus a tenth is 102,147,483,648, so the latter is needed; with an override only fixed is.
std::int64_t needBytes(std::int64_t size, std::int64_t total, bool freeOverridden)
{
    const std::int64_t fixed = size + kReserve;
    return freeOverridden ? fixed : std::max(fixed, size + total / 10);
}

double megabytesPerSecond(std::int64_t bytes, double seconds)
{
    // Non-positive durations give 0 rather than dividing by zero; 2 GiB in 4 s gives about 536.9
    // MB/s.
    if (seconds <= 0)
        return 0;
    return (static_cast<double>(bytes) / 1'000'000.0) / seconds;
}

SpeedResult run(int sizeGB, const QString& dir, std::optional<std::int64_t> freeOverride,
                const CancelFlagPtr& cancel, const Progress& progress, const RunOptions& options)
{
    // 1. The folder, held open from here on.
    auto opened = openSafeDir(dir, options.fileSystemType);
    // A refused folder returns before any name is taken, so nothing is made.
    if (auto* refused = std::get_if<SpeedTestError>(&opened))
        return *refused;
    const UniqueFd dirFd = std::move(std::get<UniqueFd>(opened));

    // 2–3. Room for the file and the reserve.
    const std::int64_t size = options.sizeBytes > 0 ? options.sizeBytes : std::int64_t(sizeGB) * kGiB;
    // sizeGB is widened before multiplying, so large values do not overflow int; zero or negative
    // sizes give EINVAL.
    if (size <= 0 || size % std::int64_t(kAlign) != 0)
        return ioError(EINVAL);
    const std::int64_t free = freeOverride ? *freeOverride : freeBytes(dir);
    const std::int64_t need = needBytes(size, freeOverride ? 0 : totalBytes(dir), freeOverride.has_value());
    if (free < need)
        return SpeedTestError{SpeedTestError::Kind::notEnoughSpace, free, need, {}};

    // 4. A fresh name; from here every way out runs the clean-up.
    const QString name = !options.fileName.isEmpty()
                             ? options.fileName
                             : QString::fromLatin1(kFilePrefix) +
                                   QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() +
                                   QString::fromLatin1(kFileSuffix);
    // From here every return, including the early ones below, runs the destructor that unlinks the
    // file and clears the in-flight record.
    FileCleanup cleanup(dirFd.get(), dir, name);

    // 5. Random data, made before any timing.
    std::array<Buffer, kWriteBuffers> buffers;
    for (Buffer& b : buffers) {
        b = alignedBuffer();
        if (!b)
            return ioError(ENOMEM);
        // Filling happens before t0, so generating the data is not timed.
        if (!UncachedIO::fillRandom(b.get(), kChunk))
            return ioError(errno);
    }

    // 6–7. Exclusive create, never through a link; page cache off where the file system allows.
    UniqueFd file(::openat(dirFd.get(), cleanup.name().constData(),
                           O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (file.get() < 0) {
        // errno is saved before notWritable or ioError can change it.
        const int error = errno;
        return refusesWrites(error) ? notWritable(dir, error) : ioError(error);
    }
    cleanup.created();
    // Whether uncached mode took on the writer decides how the read phase avoids the cache.
    const bool direct = UncachedIO::setUncached(file.get());

    // 8–9. Write phase, the flush to the medium inside the timed span.
    const auto t0 = Clock::now();
    {
        Reporter reporter(1, size, options.progressInterval, progress);
        std::int64_t written = 0;
        // The last chunk may be shorter: a 12 MiB size writes 8 MiB, then 4 MiB.
        for (std::int64_t chunk = 0; written < size; ++chunk) {
            if (isCancelled(cancel))
                return cancelled();
            const std::int64_t want = std::min(kChunk, size - written);
            if (const int error = writeAll(file.get(), buffers[chunk % kWriteBuffers].get(), want, written))
                return ioError(error);
            if (chunk > 0) {
                reporter.moved(written);
                continue;
            }
            // The live figure starts once the first chunk is on the medium: a cache that takes the
            // first burst would show a speed that the result then takes back.
            if (!UncachedIO::flushToMedium(file.get()))
                return ioError(errno);
            reporter.restart(written);
        }
    }
    if (!UncachedIO::flushToMedium(file.get()))
        return ioError(errno);
    // The file is closed before the clock is read, so the close is part of the write time.
    file.reset();
    const double writeSeconds = secondsSince(t0);

    // 10–13. Read phase.
    file.reset(::openat(dirFd.get(), cleanup.name().constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (file.get() < 0)
        return ioError(errno);
    // When the writer was not uncached, setUncached is not tried on the reader and the cache is
    // dropped instead; the same happens when the reader cannot be made uncached.
    if (!direct || !UncachedIO::setUncached(file.get()))
        UncachedIO::dropCache(file.get());
    Buffer readBuffer = alignedBuffer();
    if (!readBuffer)
        return ioError(ENOMEM);
    // The four write buffers are freed before the read timing starts.
    buffers = {};
    const auto t1 = Clock::now();
    {
        Reporter reporter(2, size, options.progressInterval, progress);
        std::int64_t read = 0;
        while (read < size) {
            if (isCancelled(cancel))
                return cancelled();
            // The data read back is not compared with what was written.
            if (const int error = readAll(file.get(), readBuffer.get(), std::min(kChunk, size - read), read))
                return ioError(error);
            reporter.moved(read);
        }
    }
    file.reset();
    const double readSeconds = secondsSince(t1);

    // 14. Figures on the nominal size.
    return SpeedFigures{megabytesPerSecond(size, writeSeconds), megabytesPerSecond(size, readSeconds)};
}

int cleanupLeftovers(const QString& dir)
{
    QStringList folders{dir};
    // The legacy folder is swept only when dir equals defaultDir() exactly as a string.
    if (dir == defaultDir())
        folders.append(legacyDir());
    int count = 0;
    for (const QString& folder : folders)
        count += cleanFolder(folder);
    return count;
}

QString current()
{
    std::lock_guard guard(stateLock());
    // An empty QString when no test is in flight.
    return inFlight() ? inFlight()->path() : QString();
}

} // namespace SpeedEngine
