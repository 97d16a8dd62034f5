/*
 * Exercises PhotoTools end to end. read and fromBytes turn a path or bytes into either a Source or
 * a Reject, process makes an upright, shrunk, metadata-free JPEG and thumbnail, and decode and
 * decodeApart turn a Source into an image. Cases use real and hand-built files, libheif-made HEIC
 * from heic_fixture.h and fuzzed HEIF fixtures, and check which Reject each one gets. holdsWithin
 * forks a child under an address-space limit to show that an oversized HEIF is refused without
 * large allocations.
 */
#include "test_support.h"

#include "file_helpers.h"
#include "heic_fixture.h"
#include "photo_fixtures.h"
#include "valuation/photo_tools.h"

#include <QColor>
#include <QColorSpace>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

using namespace PhotoFixtures;
using PhotoTools::Reject;

namespace {

// Collapses a read result to its Reject, or to nullopt when a Source came back, so cases can
// compare against an optional.
std::optional<Reject> rejectOf(const std::variant<PhotoTools::Source, Reject>& r)
{
    if (const auto* reject = std::get_if<Reject>(&r))
        return *reject;
    return std::nullopt;
}

// Writes a small real JPEG and then truncate()s it to exactly size bytes, zero-filling it when
// growing, so that only the file size decides the outcome.
QString sized(const TempTree& tree, const QString& name, qint64 size)
{
    QString path = tree.write(name, encode(halves(64, 48), "jpeg"));
    EXPECT_EQ(::truncate(QFile::encodeName(path).constData(), size), 0);
    return path;
}

} // namespace

// Every file is refused on its kind, size or header before it is decoded.
TEST(PhotoTools, ReadRefusesWhatIsNoPhoto)
{
    TempTree tree;
    const QByteArray jpg = encode(halves(64, 48), "jpeg");
    // Entries named like photos that are no regular files: a directory, a symlink to /dev/zero and
    // a FIFO. Reading the last two could never end or could block, so each must be refused as
    // notImage.
    tree.mkdir(QStringLiteral("folder.jpg"));
    makeLink(QStringLiteral("/dev/zero"), tree.path(QStringLiteral("zero.jpg")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(tree.path(QStringLiteral("pipe.jpg"))).constData(), 0600), 0);
    struct Case {
        QString path;
        std::optional<Reject> want;
    };
    // The extension decides whether a name is accepted, while the bytes decide the format.
    // 50,000,000 bytes is the largest accepted size, and a 10,000 × 10,000 PNG header (100
    // megapixels) the largest accepted picture; 10,001 × 10,000 is over.
    const Case cases[] = {
        {tree.write(QStringLiteral("ok.jpg"), jpg), std::nullopt},
        {tree.write(QStringLiteral("PNG inside.JPG"), encode(halves(64, 48), "png")), std::nullopt},
        {tree.write(QStringLiteral("photo.heif"), jpg), std::nullopt}, // HEIF by name, JPEG by bytes
        {tree.write(QStringLiteral("notes.jpg"), "just some text\n"), Reject::unreadable},
        {tree.write(QStringLiteral("photo.gif"), jpg), Reject::notImage},
        {tree.write(QStringLiteral("noname"), jpg), Reject::notImage},
        {tree.path(QStringLiteral("folder.jpg")), Reject::notImage},
        {tree.path(QStringLiteral("zero.jpg")), Reject::notImage},
        {tree.path(QStringLiteral("pipe.jpg")), Reject::notImage},
        {tree.path(QStringLiteral("missing.jpg")), Reject::notImage},
        {sized(tree, QStringLiteral("limit.jpg"), 50'000'000), std::nullopt},
        {sized(tree, QStringLiteral("over.jpg"), 50'000'001), Reject::tooLarge},
        {tree.write(QStringLiteral("huge.png"), pngHeader(10'001, 10'000)), Reject::tooManyPixels},
        {tree.write(QStringLiteral("edge.png"), pngHeader(10'000, 10'000)), std::nullopt},
        {tree.write(QStringLiteral("wide.png"), pngHeader(0xFFFFFFF0u, 0xFFFFFFF0u)), Reject::unreadable},
        {tree.write(QStringLiteral("fake.heic"), QByteArray("\0\0\0\x18"
                                                            "ftypheic",
                                                            12) +
                                                     QByteArray(64, 'x')),
         Reject::unreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(rejectOf(PhotoTools::read(c.path)), c.want);
    }
}

// A sideways-stored photo comes out upright, within 1600 pixels, with none of its metadata.
TEST(PhotoTools, ProcessTurnsShrinksAndStrips)
{
    // Stored 3200 × 2000, tagged "rotate 90° clockwise": shown 2000 wide and 3200 high.
    const auto read = PhotoTools::fromBytes(taggedJpeg(3200, 2000, 6));
    const auto* source = std::get_if<PhotoTools::Source>(&read);
    ASSERT_TRUE(source);
    const std::optional<ValPhoto> photo = PhotoTools::process(*source);
    ASSERT_TRUE(photo);
    // Shown 2000 × 3200, scaled so the long side is 1600: the factor 0.5 gives 1000 × 1600.
    EXPECT_EQ(photo->thumb.size(), QSize(1000, 1600));

    QImage out;
    ASSERT_TRUE(out.loadFromData(photo->jpeg, "jpeg"));
    EXPECT_EQ(out.size(), QSize(1000, 1600));
    // The red half was on the left; after the turn it is on top.
    EXPECT_GT(QColor(out.pixel(500, 100)).red(), 200);
    EXPECT_GT(QColor(out.pixel(500, 1500)).blue(), 200);

    // Markers of the output in order: scan data (0xDA) must come last, and no APP1, APP2 or
    // comment segment may appear, so the source's EXIF and colour profile are gone.
    const QList<int> markers = jpegMarkers(photo->jpeg);
    ASSERT_FALSE(markers.isEmpty());
    EXPECT_EQ(markers.last(), 0xDA);
    for (int m : markers) {
        EXPECT_NE(m, 0xE1) << "EXIF";
        EXPECT_NE(m, 0xE2) << "colour profile";
        EXPECT_NE(m, 0xFE) << "comment";
    }
    EXPECT_FALSE(photo->jpeg.contains("secret place"));
    // Ending on the end-of-image marker shows the JPEG was written out in full.
    EXPECT_TRUE(photo->jpeg.endsWith("\xFF\xD9"));
}

TEST(PhotoTools, DamagedPicturesAreNotPhotos)
{
    const QByteArray good = encode(halves(640, 480), "jpeg");
    const QByteArray png = encode(halves(640, 480), "png");
    const QByteArray cases[] = {
        good.left(good.size() / 2),
        good.left(300),
        png.left(png.size() / 2),
        pngHeader(10'000, 10'000),
    };
    // Truncated files, and a PNG that is only a header, may still pass fromBytes on their headers;
    // whenever they do, process must return nothing.
    for (const QByteArray& bytes : cases) {
        const auto read = PhotoTools::fromBytes(bytes);
        const auto* source = std::get_if<PhotoTools::Source>(&read);
        if (source) {
            EXPECT_FALSE(PhotoTools::process(*source)) << bytes.size();
        }
    }
}

// nameFits accepts jpg, jpeg, png, heic and heif in any case, and only as the last extension.
// sniff takes the ftyp brand mif1 as HEIF but avif as no supported format.
TEST(PhotoTools, NamesAndSignatures)
{
    for (const char* name : {"a.jpg", "a.JPEG", "a.png", "a.heic", "a.HEIF"})
        EXPECT_TRUE(PhotoTools::nameFits(QString::fromLatin1(name))) << name;
    for (const char* name : {"a.gif", "a.txt", "a", "a.jpg.exe"})
        EXPECT_FALSE(PhotoTools::nameFits(QString::fromLatin1(name))) << name;
    EXPECT_EQ(PhotoTools::sniff(QByteArray("\0\0\0\x18"
                                           "ftypmif1",
                                           12)),
              PhotoTools::Format::heif);
    EXPECT_EQ(PhotoTools::sniff(QByteArray("\0\0\0\x18"
                                           "ftypavif",
                                           12)),
              std::nullopt);
    EXPECT_EQ(PhotoTools::sniff(QByteArray("GIF89a")), std::nullopt);
}

TEST(PhotoTools, HeicIsDecodedByTheDecoderAlone)
{
    // Empty when libheif has no HEVC encoder, so the test skips instead of failing.
    const QByteArray bytes = heic(1800, 900);
    if (bytes.isEmpty())
        GTEST_SKIP() << "no HEVC encoder to make the file";
    TempTree tree;
    const auto read = PhotoTools::read(tree.write(QStringLiteral("photo.HEIC"), bytes));
    const auto* source = std::get_if<PhotoTools::Source>(&read);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->format, PhotoTools::Format::heif);
    EXPECT_EQ(source->size, QSize(1800, 900));
    // decode refuses HEIF in this process and gives a null image; only decodeApart decodes it.
    EXPECT_TRUE(PhotoTools::decode(*source).isNull()); // never in this process
    const auto decoded = PhotoTools::decodeApart(*source, {});
    const auto* image = std::get_if<QImage>(&decoded);
    ASSERT_TRUE(image);
    // 1800 × 900 scaled to a long side of 1600 gives 1600 × 800, with red on the left and blue on
    // the right.
    EXPECT_EQ(image->size(), QSize(1600, 800));
    EXPECT_GT(QColor(image->pixel(100, 400)).red(), 200);
    EXPECT_GT(QColor(image->pixel(1500, 400)).blue(), 200);
    // A HEIC cut short is refused, not decoded.
    const auto cut = PhotoTools::fromBytes(bytes.left(bytes.size() / 2));
    // Half a file may already be refused by fromBytes; decodeApart is checked only when it gets
    // through.
    if (const auto* s = std::get_if<PhotoTools::Source>(&cut)) {
        EXPECT_TRUE(std::holds_alternative<Reject>(PhotoTools::decodeApart(*s, {})));
    }
}

// The decoder answers with the picture: upright, shrunk, in sRGB.
TEST(PhotoTools, TheDecoderAnswersWithThePicture)
{
    const QColor colour(200, 100, 50);
    QImage p3(800, 600, QImage::Format_RGB32);
    p3.fill(colour);
    p3.setColorSpace(QColorSpace(QColorSpace::DisplayP3));
    // The expected sRGB colour comes from the same Qt transform, so the check only needs the
    // decoder to convert the picture into sRGB.
    const QColor inSrgb =
        QColorSpace(QColorSpace::DisplayP3).transformationToColorSpace(QColorSpace::SRgb).map(colour);
    // A 2000 × 500 PNG scales by 0.8 to 1600 × 400, while the 800 × 600 P3 image is already within
    // bounds and keeps its size.
    const struct {
        const char* name;
        QByteArray bytes;
        QSize size;
        QPoint at;
        QColor want;
    } cases[] = {
        // Stored 3200 × 2000 and tagged "rotate 90° clockwise": the red half comes out on top.
        {"sideways JPEG", taggedJpeg(3200, 2000, 6), QSize(1000, 1600), QPoint(500, 100), Qt::red},
        {"PNG", encode(halves(2000, 500), "png"), QSize(1600, 400), QPoint(1500, 200), Qt::blue},
        {"Display P3 PNG", encode(p3, "png"), QSize(800, 600), QPoint(400, 300), inSrgb},
    };
    for (const auto& c : cases) {
        const auto read = PhotoTools::fromBytes(c.bytes);
        const auto* source = std::get_if<PhotoTools::Source>(&read);
        ASSERT_TRUE(source) << c.name;
        const auto decoded = PhotoTools::decodeApart(*source, {});
        const auto* image = std::get_if<QImage>(&decoded);
        ASSERT_TRUE(image) << c.name;
        EXPECT_EQ(image->size(), c.size) << c.name;
        const QColor got = image->pixelColor(c.at);
        // The channel differences may sum to at most 12, leaving room for JPEG loss and rounding
        // in the colour conversion.
        EXPECT_LE(std::abs(got.red() - c.want.red()) + std::abs(got.green() - c.want.green()) +
                      std::abs(got.blue() - c.want.blue()),
                  12)
            << c.name << ": " << got.name().toStdString() << " for " << c.want.name().toStdString();
    }
}

// A HEIF that makes libheif abort ends the decoder, never this process: the file is unreadable.
TEST(PhotoTools, ADecoderThatAbortsGivesUnreadable)
{
    for (const char* name : {"photos/heic-iden-missing-item-383.heic", "photos/heic-imginfo-513.heic"}) {
        const QByteArray bytes = readAll(fixturePath(QString::fromLatin1(name)));
        ASSERT_FALSE(bytes.isEmpty()) << name;
        // Refused here on its boxes; handed to the decoder anyway, it is contained there.
        EXPECT_EQ(rejectOf(PhotoTools::fromBytes(bytes)), Reject::unreadable) << name;
        // A hand-built Source skips the box checks of fromBytes so the file does reach the
        // decoder. It must come back unreadable while this process keeps running.
        const PhotoTools::Source handMade{bytes, PhotoTools::Format::heif, QSize(8, 8)};
        const auto decoded = PhotoTools::decodeApart(handMade, {});
        ASSERT_TRUE(std::holds_alternative<Reject>(decoded)) << name;
        EXPECT_EQ(std::get<Reject>(decoded), Reject::unreadable) << name;
    }
}

namespace {

// Whether check() holds in a child process whose address space may grow by at most room bytes
// (unbounded under the address sanitizer, which reserves its shadow memory up front).
bool holdsWithin(std::size_t room, const std::function<bool()>& check)
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return false;
    // The first field of statm is the total program size in pages; multiplied by the page size it
    // gives the current address space in bytes, the base that room is added to.
    const std::size_t now = statm.readLine().split(' ').value(0).toULongLong() * std::size_t(getpagesize());
    // The limit is set only in the forked child, so this process is never constrained, and a
    // failed allocation or crash ends only the child.
    const pid_t pid = ::fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
#ifdef __SANITIZE_ADDRESS__
        (void)now;
        (void)room;
#else
        // Soft and hard limits are both now + room, so allocations past that fail in the child.
        const struct rlimit limit {
            now + room, now + room
        };
        // Exit code 2 means setrlimit failed and 1 means the check failed; the parent only tells 0
        // from the rest.
        if (::setrlimit(RLIMIT_AS, &limit) != 0)
            ::_exit(2);
#endif
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    // waitpid is retried when a signal interrupts it. A child killed by a signal is not WIFEXITED,
    // so it counts as not holding.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

// An 8 × 8 HEIC whose grid claims 32767 × 32767 is refused on the grid's size, before anything is
// decoded; handed to the decoder anyway, it builds nothing there either.
TEST(PhotoTools, HeifGridIsTestedAtTheSizeItBuilds)
{
    const QByteArray bytes = readAll(fixturePath(QStringLiteral("photos/heic-grid-claims-32767.heic")));
    // Pins the fixture to the exact 513-byte file these checks are about.
    ASSERT_EQ(bytes.size(), 513);
    // Within 512 MiB the file must be refused as tooManyPixels. It is judged by the grid's claimed
    // 32767 × 32767 (1,073,676,289 pixels) rather than its 8 × 8 size, without building that
    // canvas.
    EXPECT_TRUE(holdsWithin(std::size_t(512) << 20, [&bytes] {
        return rejectOf(PhotoTools::fromBytes(bytes)) == Reject::tooManyPixels;
    }));
#ifndef __SANITIZE_ADDRESS__
    // (Under the address sanitizer the decoder has no address-space bound to stop it.)
    const PhotoTools::Source handMade{bytes, PhotoTools::Format::heif, QSize(8, 8)};
    // Handed past the checks, decodeApart must still give a Reject instead of an image.
    EXPECT_TRUE(std::holds_alternative<Reject>(PhotoTools::decodeApart(handMade, {})));
#endif
}
