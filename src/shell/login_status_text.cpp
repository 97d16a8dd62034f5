#include "shell/login_status_text.h"

#include "foundation/lang.h"

// Maps the login item's status to a translated line, with "—" when it is unknown.
QString loginStatusText(std::optional<LoginItemStatus> status)
{
    if (!status)
        return QStringLiteral("—");
    switch (*status) {
    case LoginItemStatus::notRegistered: return L("Đang tắt");
    case LoginItemStatus::enabled: return L("Đang bật");
    case LoginItemStatus::requiresApproval: return L("Chờ bạn cho phép trong Cài đặt");
    case LoginItemStatus::notFound: return L("Không khả dụng (bản chưa cài vào Ứng dụng)");
    }
    // Reached only for a value outside the enum's listed cases.
    return QStringLiteral("—");
}

// LoginItem::status() is queried on every call.
QString selfLoginStatus() { return loginStatusText(LoginItem::status()); }
