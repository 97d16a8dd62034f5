#pragma once

#include "platform/file_write.h"
#include "valuation/val_photo.h"
#include "valuation/val_summary.h"

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QString>

#include <functional>
#include <sys/types.h>
#include <variant>

// The request folder on the Desktop: "Anh" with the photos, the rendered sheet and the message.
// Nothing is ever replaced or removed: the folder takes the first free name, and what was written
// before a failure stays.
namespace ValuationExport {

// Renders the sheet of the summary with these thumbnails to a PNG file; a failure says why.
using SheetWriter =
    std::function<WriteResult(const ValSummary& summary, const QList<QImage>& thumbs, const QString& path)>;

// The file operations of one write; tests replace one to make its step fail.
struct Io {
    // mkdir(2): 0, or the error number.
    std::function<int(const QString& path, mode_t mode)> makeDir;
    // A new file that must not exist yet.
    std::function<WriteResult(const QString& path, const QByteArray& bytes)> writeNew;
    // A new file written beside and renamed into place.
    std::function<WriteResult(const QString& path, const QByteArray& bytes)> writeAtomic;
    SheetWriter sheet;

    static Io system(SheetWriter sheet);
};

inline constexpr int kLastNumber = 999;

// "Kelvaro-DinhGia-" and the local calendar date of `date`, "yyyy-MM-dd" in ASCII digits.
QString folderName(const QDateTime& date);

// Creates the request folder inside base (which is never created) and writes the files.
std::variant<ValOutput, ValError> write(const ValSummary& summary, const QList<ValPhoto>& photos,
                                        const QString& base, const Io& io);

} // namespace ValuationExport
