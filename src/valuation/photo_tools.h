#pragma once

#include "valuation/val_photo.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <variant>

// Photo intake: each file is read once and tested on those bytes (kind, size, header) before a
// pixel is decoded; accepted pictures are shrunk, turned upright and re-encoded as JPEG without
// anything of the source's metadata.
namespace PhotoTools {

inline constexpr int kMaxPhotos = 8;
inline constexpr std::int64_t kMaxBytes = 50'000'000;
inline constexpr std::int64_t kMaxPixels = 100'000'000;
inline constexpr int kMaxSide = 1600;
inline constexpr int kQuality = 80;

enum class Reject { notImage, tooLarge, tooManyPixels, unreadable };

// The picture formats taken, as their bytes say.
enum class Format { jpeg, png, heif };

// A file's bytes that passed the tests, with the picture's stored size.
struct Source {
    QByteArray bytes;
    Format format = Format::jpeg;
    QSize size;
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
// of at most kMaxPixels.
std::variant<Source, Reject> read(const QString& path);
// The tests of read on bytes already in memory (the camera's); no name test.
std::variant<Source, Reject> fromBytes(QByteArray bytes);

// Decodes at most kMaxSide on the longest side, upright; null when it cannot be decoded.
QImage decode(const Source& source);
// JPEG at kQuality of a fresh opaque sRGB copy of the picture: no text, no colour profile, no EXIF.
std::optional<QByteArray> jpeg(const QImage& image);
// decode then jpeg, as a photo with a new id.
std::optional<ValPhoto> process(const Source& source);

} // namespace PhotoTools
