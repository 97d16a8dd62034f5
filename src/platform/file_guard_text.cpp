/*
 * Turns a guard Result and the item's path into one line for the user: resultLine picks the line
 * by outcome, and reason names the Trash folder that refused when refusingTrash is set, else gives
 * the error text for code. The ShownText variants copy path and result into a lambda, so the line
 * is built again each time it is read, not fixed when it is made.
 */
#include "platform/file_guard_text.h"

#include "foundation/error_text.h"
#include "foundation/lang.h"
#include "foundation/path_tools.h"

namespace FileGuard {

QString shownFileName(const QString& path)
{
    // section with -1 keeps the text after the last slash of npath's result; a result with no
    // slash is kept whole.
    return shownName(npath(path).section(u'/', -1));
}

QString refusedLine(const QString& path)
{
    // Unlike the other lines, this one names the whole path, not only its last component.
    return L("Từ chối (ngoài vùng cho phép): %@", shownName(path));
}

QString changedLine(const QString& path)
{
    return L("%@: đã thay đổi từ lúc quét — bỏ qua, hãy quét lại.", shownFileName(path));
}

QString reason(const Result& r)
{
    if (!r.refusingTrash.isEmpty())
        return fileErrorTextIn(r.code, L("Thùng rác (%@)", shownName(r.refusingTrash)), r.error);
    return fileErrorText(r.code, r.error);
}

QString failedLine(const QString& path, const Result& r)
{
    return shownFileName(path) + QStringLiteral(": ") + reason(r);
}

QString noTrashLine(const QString& path)
{
    return L("%@: không tìm thấy Thùng rác dùng được — để nguyên.", shownFileName(path));
}

QString mountInsideLine(const QString& path)
{
    return L("%@: bên trong có ổ đĩa khác được gắn vào — không xoá phần đó.", shownFileName(path));
}

QString resultLine(const Result& r, const QString& path)
{
    switch (r.outcome) {
    case Outcome::refused:
        return refusedLine(path);
    case Outcome::changed:
        return changedLine(path);
    case Outcome::otherDevice:
        return L("%@: nằm trên ổ đĩa khác với Thùng rác — để nguyên.", shownFileName(path));
    case Outcome::noTrash:
        return noTrashLine(path);
    case Outcome::mountInside:
        return mountInsideLine(path);
    case Outcome::done:
    case Outcome::failed:
        break;
    }
    // failed ends here, and so does done, which callers are not to pass: the file name, a colon,
    // then reason.
    return failedLine(path, r);
}

ShownText refusedText(const QString& path)
{
    return ShownText([path] { return refusedLine(path); });
}

ShownText changedText(const QString& path)
{
    return ShownText([path] { return changedLine(path); });
}

ShownText reasonText(const Result& r)
{
    // r is copied into the lambda, so the text can still be built after the caller's Result is
    // gone.
    return ShownText([r] { return reason(r); });
}

ShownText resultText(const Result& r, const QString& path)
{
    return ShownText([r, path] { return resultLine(r, path); });
}

} // namespace FileGuard
