/*
 * Turns errno values into messages in the interface language: a few common ones get fixed texts,
 * and anything else falls back to the system's strerror text.
 */
#include "foundation/error_text.h"

#include "foundation/lang.h"

#include <cerrno>
#include <cstring>

namespace {

QString systemText(int error)
{
    // strerror gives text in the process locale's encoding, hence the local 8-bit decode.
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

QString launchErrorText(int error)
{
    switch (error) {
    case ENOENT:
        return L("không có công cụ này trên máy");
    case EACCES:
    case EPERM:
        return L("không được phép chạy công cụ này");
    case ENOEXEC:
        return L("công cụ này không chạy được trên máy");
    case ENOMEM:
    case EAGAIN:
    case EMFILE:
    case ENFILE:
        return L("máy đang thiếu tài nguyên để chạy công cụ");
    default:
        break;
    }
    return systemText(error);
}

QString fileErrorText(int error, const QString& given)
{
    switch (error) {
    case ENOENT:
        return L("không có thư mục này");
    case EACCES:
    case EPERM:
        return L("không có quyền ghi vào đây");
    case ENOSPC:
        return L("ổ đĩa đã đầy");
    case EROFS:
        return L("ổ đĩa chỉ cho đọc");
    case EDQUOT:
        return L("đã hết dung lượng được cấp cho bạn");
    case ENAMETOOLONG:
        return L("tên file quá dài");
    case ENOTDIR:
        return L("một phần của đường dẫn không phải thư mục");
    case EEXIST:
        return L("đã có file hoặc thư mục trùng tên");
    case EBUSY:
        return L("file đang được dùng");
    case EIO:
        return L("ổ đĩa gặp lỗi khi đọc hoặc ghi");
    default:
        break;
    }
    // The caller's own text is preferred over strerror only for errors not mapped above; with
    // error 0 and no text the result is empty.
    if (!given.isEmpty())
        return given;
    return error != 0 ? systemText(error) : QString();
}

QString fileErrorTextIn(int error, const QString& folder, const QString& systemText)
{
    // A permission refusal is reworded around the folder; every other reason is kept and the
    // folder is added after it in brackets.
    if (error == EACCES || error == EPERM)
        return L("không có quyền ghi vào %@", folder);
    return L("%@ (ở %@)", fileErrorText(error, systemText), folder);
}
