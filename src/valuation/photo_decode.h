#pragma once

#include "valuation/photo_limits.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <optional>
#include <variant>

// Turning a picture's bytes into pixels at most kMaxSide on a side, upright: the work that hands
// outside bytes to a decoder library. Picked files are decoded by the photo decoder, a program of
// its own (src/photo_decoder/) that answers with the pixels; the camera's own pictures are decoded
// in the program. Both sides use the answer's shape and the exit codes below.
namespace PhotoDecode {

// The photo decoder's file name, beside the program's executable.
inline constexpr char kProgram[] = "kelvaro-photo-decoder";

// The photo decoder's exit codes: 0 with the answer on its output, else why there is none.
inline constexpr int kExitUsage = 2;
inline constexpr int kExitUnreadable = 3;
inline constexpr int kExitTooManyPixels = 4;

// The format's name on the decoder's command line, and back.
const char* formatName(PhotoTools::Format format);
std::optional<PhotoTools::Format> formatNamed(const char* name);

// The size within kMaxSide on the longest side, keeping the aspect ratio.
QSize fitted(QSize size);
// The picture in sRGB (unchanged when it has no colour space or is sRGB already).
QImage inSrgb(QImage image);
// A JPEG or PNG through Qt's readers, fitted and upright; the reason when it is refused.
std::variant<QImage, PhotoTools::Reject> withQt(const QByteArray& bytes, PhotoTools::Format format);

// The decoder's answer: width and height (4 bytes each, little-endian), then the rows of
// width × height RGBA pixels, 4 bytes each, not premultiplied, in sRGB, as answerPixels lays them
// out.
inline constexpr qsizetype kAnswerHeader = 8;
inline constexpr qsizetype kLargestAnswer =
    kAnswerHeader + qsizetype(PhotoTools::kMaxSide) * PhotoTools::kMaxSide * 4;
// The picture converted for the answer; null when it is null or cannot be converted.
QImage answerPixels(QImage image);
// The answer's first bytes, for a picture of answerPixels; its pixel bytes follow.
QByteArray answerHeader(const QImage& pixels);
// The picture of an answer, reading its pixels where they lie; empty unless it is exactly one
// picture, at most kMaxSide on a side.
std::optional<QImage> unpack(QByteArray answer);

} // namespace PhotoDecode
