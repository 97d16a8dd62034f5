#include "security/security_status.h"

#include "foundation/lang.h"

QString SecurityStatus::headline() const
{
    const bool sipWeak = sip == OnOff::off || sip == OnOff::partial;
    if (sipWeak && mdmSigns)
        return L("Có dấu hiệu máy đã bị can thiệp");
    if (sipWeak)
        return L("Bảo vệ hệ thống (SIP) đang tắt");
    if (gatekeeper == OnOff::off)
        return L("Gatekeeper đang tắt");
    if (macOSMajor >= 1 && macOSMajor <= 13)
        return L("macOS đã cũ, không còn bản vá bảo mật");
    return L("Không thấy dấu hiệu can thiệp");
}
