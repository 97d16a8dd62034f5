#pragma once

#include "foundation/tool_runner.h"
#include "valuation/photo_limits.h"
#include "valuation/photo_skips.h"
#include "valuation/val_photo.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <variant>

// Photo intake: each file is read once and tested on those bytes (kind, size, header) before a
// pixel is decoded; accepted pictures are shrunk, turned upright and re-encoded as JPEG without
// anything of the source's metadata. A picked file's bytes are decoded by the photo decoder, a
// program of its own bounded in memory and time (PhotoDecode), never in this process.
namespace PhotoTools {

// A file's bytes that passed the tests, with the picture's stored size.
struct Source {
    QByteArray bytes;
    Format format = Format::jpeg;
    QSize size;
};

// What the photo decoder may use: enough for a real 100 MP picture on a slow machine, and no more
// (no address-space bound in a build with the address sanitizer, which reserves its shadow up front).
ToolLimits decoderLimits();

// The photo decoder as the intake starts it.
struct Decoder {
    QString path;         // empty: PhotoDecode::kProgram beside the program's executable
    double timeout = 120; // seconds of wall clock
    ToolLimits limits = decoderLimits();
    // Decoders running at a time in one intake (most of a decoder's start is spent loading it); a
    // HEIF of more than a third of kMaxPixels takes the room of several, one of 100 MP all of it.
    int atOnce = 3;
};

// Name filters for the open panel: JPEG, PNG and HEIC (HEIF is taken but not offered).
QStringList nameFilters();

// Whether the file's name gives one of the four content types (JPEG, PNG, HEIC, HEIF).
bool nameFits(const QString& path);
// The picture format of the bytes, from their signature.
std::optional<Format> sniff(const QByteArray& bytes);
// The stored width and height from the header, without decoding pixels; empty when unreadable.
QSize headerSize(const QByteArray& bytes, Format format);

// Reads a local file once: a regular file (links followed; folders, devices and pipes refused
// without reading), of a fitting name, at most kMaxBytes, of a fitting kind, with a readable header
// of at most kMaxPixels (a HEIF also with no grid or overlay above it and no derived image made of
// nothing).
std::variant<Source, Reject> read(const QString& path);
// The tests of read on bytes already in memory (the camera's); no name test.
std::variant<Source, Reject> fromBytes(QByteArray bytes);

// Decodes in this process, at most kMaxSide on the longest side, upright: JPEG and PNG only, for
// the camera's own pictures; null for HEIF or when it cannot be decoded.
QImage decode(const Source& source);
// The same by the photo decoder, for any taken format: its death, a time-out, a refusal or an
// answer of the wrong shape gives the reason (tooManyPixels when it found too many, else unreadable).
std::variant<QImage, Reject> decodeApart(const Source& source, const Decoder& decoder);
// JPEG at kQuality of a fresh opaque sRGB copy of the picture: no text, no colour profile, no EXIF.
std::optional<QByteArray> jpeg(const QImage& image);
// jpeg, as a photo with a new id; empty for a null picture or a failed encoding.
std::optional<ValPhoto> photo(QImage image);
// decode then photo.
std::optional<ValPhoto> process(const Source& source);

// What an intake made of its files: the photos, in the files' order, and what it skipped.
struct Taken {
    QList<ValPhoto> photos;
    PhotoSkips skipped;
};
// Reads each file, has it decoded apart (decoder.atOnce at a time) and makes its photo. A remote
// URL is never fetched: nothing says it is a picture. Blocks: background work only.
Taken takeAll(const QList<QUrl>& urls, const Decoder& decoder);

} // namespace PhotoTools
