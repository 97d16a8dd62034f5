/*
 * Maps each junk kind to its stable key and to its shown title, and maps a key back to its kind.
 * junkKindFromRaw tries the kinds in kAllJunkKinds order against rawValue, so the two agree while
 * each key differs. An unknown key gives no kind.
 */
#include "clean/junk_kind.h"

#include "foundation/lang.h"

QString rawValue(JunkKind kind)
{
    switch (kind) {
    case JunkKind::caches:
        return QStringLiteral("caches");
    case JunkKind::downloads:
        return QStringLiteral("downloads");
    case JunkKind::logs:
        return QStringLiteral("logs");
    case JunkKind::trash:
        return QStringLiteral("trash");
    case JunkKind::iosBackup:
        return QStringLiteral("iosBackup");
    }
    // Reached only for a value outside the enum, which gives an empty key.
    return {};
}

std::optional<JunkKind> junkKindFromRaw(const QString& raw)
{
    for (JunkKind kind : kAllJunkKinds) {
        if (rawValue(kind) == raw)
            return kind;
    }
    return std::nullopt;
}

QString title(JunkKind kind)
{
    switch (kind) {
    case JunkKind::caches:
        return L("Bộ nhớ đệm ứng dụng");
    case JunkKind::downloads:
        return L("File tải về cũ — xem trước từng file");
    case JunkKind::logs:
        return L("Nhật ký ứng dụng");
    case JunkKind::trash:
        return L("Thùng rác");
    case JunkKind::iosBackup:
        return L("Bản sao lưu iPhone cũ");
    }
    return {};
}
