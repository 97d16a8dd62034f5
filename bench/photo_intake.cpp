// Photo intake and request folder timings, for bench/photo_intake.sh:
//   photo_intake make DIR N      N generated 24 MP JPEGs (6000 × 4000) and one 100 MP PNG in DIR,
//                                and N 2 MP JPEGs (1600 × 1200) in DIR/small
//   photo_intake intake DIR [N|here]  reads, shrinks and re-encodes every .jpg of DIR as the intake
//                                does, N decoders at a time (or each decoded in this process, one
//                                after the other, with `here`); prints the time
//   photo_intake png FILE [here] the same for one file; prints the time and the peak memory of this
//                                process and of the decoder
//   photo_intake send DIR        prepares a request folder with 8 photos in DIR; prints the time
#include "valuation/photo_tools.h"
#include "valuation/valuation_export.h"
#include "valuation/views/valuation_sheet.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>

namespace {

QImage scene(int w, int h, int seed)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const unsigned n = unsigned(x * 2654435761u ^ y * 40503u ^ unsigned(seed)) >> 27;
            line[x] = qRgb((x / 7 + seed * 13) & 255, (y / 5 + int(n)) & 255, ((x + y) / 11) & 255);
        }
    }
    return img;
}

// A smooth picture, so that a 100 MP PNG stays under the 50 MB file limit.
QImage gradient(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = qRgb((x / 40) & 255, (y / 40) & 255, 128);
    }
    return img;
}

bool save(const QImage& img, const QString& path, const char* format)
{
    QImageWriter writer(path, format);
    if (qstrcmp(format, "jpeg") == 0)
        writer.setQuality(90);
    return writer.write(img);
}

double peakMB(int who = RUSAGE_SELF)
{
    rusage usage{};
    getrusage(who, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

ValPhoto photoOf(const QImage& img)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "jpeg").write(img);
    const auto read = PhotoTools::fromBytes(bytes);
    return *PhotoTools::process(std::get<PhotoTools::Source>(read));
}

// As the intake does it (read, decode by the photo decoder, `atOnce` at a time, encode), or with
// each picture decoded in this process, one after the other (atOnce 0).
int intake(const QStringList& files, int atOnce)
{
    QElapsedTimer t;
    t.start();
    int ok = 0;
    if (atOnce > 0) {
        QList<QUrl> urls;
        for (const QString& f : files)
            urls.append(QUrl::fromLocalFile(f));
        PhotoTools::Decoder decoder;
        decoder.atOnce = atOnce;
        ok = int(PhotoTools::takeAll(urls, decoder).photos.size());
    }
    for (const QString& f : atOnce == 0 ? files : QStringList()) {
        const auto read = PhotoTools::read(f);
        if (const auto* source = std::get_if<PhotoTools::Source>(&read))
            ok += PhotoTools::process(*source) ? 1 : 0;
    }
    std::printf("files %lld ok %d ms %.1f peak_mb %.0f decoder_peak_mb %.0f\n",
                static_cast<long long>(files.size()), ok, double(t.nsecsElapsed()) / 1e6, peakMB(),
                peakMB(RUSAGE_CHILDREN));
    return ok == files.size() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 4 && args[1] == u"make") {
        QDir dir(args[2]);
        if (!dir.mkpath(QStringLiteral("small")))
            return 1;
        for (int i = 0; i < args[3].toInt(); ++i)
            if (!save(scene(6000, 4000, i), dir.filePath(QStringLiteral("photo-%1.jpg").arg(i)), "jpeg") ||
                !save(scene(1600, 1200, i), dir.filePath(QStringLiteral("small/photo-%1.jpg").arg(i)),
                      "jpeg"))
                return 1;
        return save(gradient(10000, 10000), dir.filePath(QStringLiteral("big.png")), "png") ? 0 : 1;
    }
    const int atOnce =
        args.size() >= 4 ? (args[3] == u"here" ? 0 : args[3].toInt()) : PhotoTools::Decoder().atOnce;
    if (args.size() >= 3 && args[1] == u"intake") {
        QStringList files;
        for (const QString& name :
             QDir(args[2]).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name))
            files.append(QDir(args[2]).filePath(name));
        return intake(files, atOnce);
    }
    if (args.size() >= 3 && args[1] == u"png")
        return intake({args[2]}, atOnce);
    if (args.size() >= 3 && args[1] == u"send") {
        QList<ValPhoto> photos;
        for (int i = 0; i < 8; ++i)
            photos.append(photoOf(scene(2400, 1600, i)));
        ValSummary s;
        s.model = QStringLiteral("MacBook Pro (MacBookPro18,3)");
        s.date = QDateTime::currentDateTime();
        s.photoCount = 8;
        QElapsedTimer t;
        t.start();
        const auto result =
            ValuationExport::write(s, photos, args[2], ValuationExport::Io::system(writeValuationSheet));
        std::printf("send ok %d ms %.1f\n", std::holds_alternative<ValOutput>(result) ? 1 : 0,
                    double(t.nsecsElapsed()) / 1e6);
        return std::holds_alternative<ValOutput>(result) ? 0 : 1;
    }
    std::fprintf(stderr,
                 "usage: photo_intake make DIR N | intake DIR [N|here] | png FILE [here] | send DIR\n");
    return 2;
}
