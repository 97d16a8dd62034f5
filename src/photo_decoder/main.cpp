// The photo decoder: kelvaro-photo-decoder FORMAT (jpeg, png or heif) reads one picture's bytes on
// its standard input and writes the decoded picture, fitted and upright, on its standard output
// (PhotoDecode::answerHeader, then the pixels). It exits 0 with the answer, or with a PhotoDecode
// exit code and nothing. The program starts it for every picked photo, bounded in memory and time,
// so that a decoder library meeting a hostile file ends this process and never the program.
#include "photo_decoder/heif_decode.h"
#include "valuation/photo_decode.h"

#include <QByteArray>
#include <QByteArrayView>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The whole input, at most the file limit; empty when it cannot be read or is larger.
std::optional<QByteArray> readInput()
{
    // The program hands a file whose size is known: one buffer of that size (and a byte more, to
    // see the end).
    struct stat st {};
    const std::int64_t known = ::fstat(STDIN_FILENO, &st) == 0 && S_ISREG(st.st_mode) ? st.st_size : 0;
    QByteArray bytes(qsizetype(std::min(known, PhotoTools::kMaxBytes) + 1), Qt::Uninitialized);
    qsizetype got = 0;
    while (got <= PhotoTools::kMaxBytes) {
        if (got == bytes.size())
            bytes.resize(std::min<qsizetype>(bytes.size() * 2, PhotoTools::kMaxBytes + 1));
        const ssize_t n = ::read(STDIN_FILENO, bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0) {
            bytes.truncate(got);
            return bytes;
        }
        got += n;
    }
    return std::nullopt;
}

bool writeAll(QByteArrayView bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, bytes.data() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // The threads that scale and convert share one heap: each heap of its own would reserve 64 MB of
    // the address space the run is bounded by.
    mallopt(M_ARENA_MAX, 1);
    const std::optional<PhotoTools::Format> format =
        argc == 2 ? PhotoDecode::formatNamed(argv[1]) : std::nullopt;
    if (!format)
        return PhotoDecode::kExitUsage;
    const std::optional<QByteArray> bytes = readInput();
    if (!bytes)
        return PhotoDecode::kExitUnreadable;
    auto decoded = *format == PhotoTools::Format::heif ? HeifDecode::decode(*bytes)
                                                       : PhotoDecode::withQt(*bytes, *format);
    if (const auto* reject = std::get_if<PhotoTools::Reject>(&decoded))
        return *reject == PhotoTools::Reject::tooManyPixels ? PhotoDecode::kExitTooManyPixels
                                                            : PhotoDecode::kExitUnreadable;
    // A picture that could not be scaled or converted (memory ran out) is null.
    const QImage pixels = PhotoDecode::answerPixels(std::get<QImage>(std::move(decoded)));
    if (pixels.isNull())
        return PhotoDecode::kExitUnreadable;
    const auto row = qsizetype(pixels.width()) * 4;
    bool written = writeAll(PhotoDecode::answerHeader(pixels));
    if (pixels.bytesPerLine() == row)
        written = written && writeAll(QByteArrayView(pixels.constBits(), row * pixels.height()));
    for (int y = 0; y < pixels.height() && pixels.bytesPerLine() != row; ++y)
        written = written && writeAll(QByteArrayView(pixels.constScanLine(y), row));
    return written ? 0 : PhotoDecode::kExitUnreadable;
}
