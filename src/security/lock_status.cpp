#include "security/lock_status.h"

#include "foundation/lang.h"

QString LockStatus::mdmShort() const
{
    const auto withOrg = [this](const QString& text) {
        return sig.org ? text + QStringLiteral(" (") + *sig.org + u')' : text;
    };
    switch (verdict) {
    case MDMVerdict::managed:
        return withOrg(L("MDM: CÓ"));
    case MDMVerdict::bypassed:
        return withOrg(L("MDM: máy công ty đã bị vượt khoá"));
    case MDMVerdict::corporateSigns:
        return withOrg(L("MDM: có dấu hiệu máy doanh nghiệp"));
    case MDMVerdict::enrollmentBlocked:
        return L("MDM: có dấu hiệu chặn đăng ký");
    case MDMVerdict::clean:
        return L("MDM: không");
    case MDMVerdict::unreadable:
        return L("MDM: không đọc được");
    }
    return {};
}
