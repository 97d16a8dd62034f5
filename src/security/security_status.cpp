/*
 * Derives the verdict of a SecurityStatus. level and headline test the same cases in the same
 * order (SIP off or partial, Gatekeeper off, an old macOS, neither read), so the colour and the
 * one-line text match.
 */
#include "security/security_status.h"

#include "foundation/lang.h"

namespace {

bool sipOff(OnOff sip)
{
    return sip == OnOff::off || sip == OnOff::partial;
}

bool oldMacOS(int major)
{
    // 0 means the system is not macOS, so it is not counted as old.
    return major >= 1 && major <= 13;
}

// Neither protection was read: no verdict can be made from them.
bool unread(const SecurityStatus& s)
{
    // One read protection is enough for a verdict: SIP on with Gatekeeper unknown gives ok.
    return s.sip == OnOff::unknown && s.gatekeeper == OnOff::unknown;
}

} // namespace

std::optional<Level> SecurityStatus::level() const
{
    if (sipOff(sip))
        return mdmSigns ? Level::bad : Level::warn;
    if (gatekeeper == OnOff::off)
        return Level::warn;
    if (oldMacOS(macOSMajor))
        return Level::warn;
    if (unread(*this))
        return std::nullopt;
    return Level::ok;
}

QString SecurityStatus::headline() const
{
    if (sipOff(sip))
        return mdmSigns ? L("Có dấu hiệu máy đã bị can thiệp") : L("Bảo vệ hệ thống (SIP) đang tắt");
    if (gatekeeper == OnOff::off)
        return L("Gatekeeper đang tắt");
    if (oldMacOS(macOSMajor))
        return L("macOS đã cũ, không còn bản vá bảo mật");
    if (unread(*this))
        return L("Không đọc được SIP và Gatekeeper");
    return L("Không thấy dấu hiệu can thiệp");
}

QString SecurityStatus::word(OnOff state)
{
    switch (state) {
    case OnOff::on:
        return L("bật");
    case OnOff::off:
        return L("tắt");
    case OnOff::partial:
        return L("tắt một phần");
    case OnOff::unknown:
        break;
    }
    // Unknown gets an untranslated dash, unlike the other words.
    return QStringLiteral("—");
}

QString SecurityStatus::sheetLine() const
{
    // The verdict leads, so an unread setting's dash never meets another dash.
    return L("Bảo mật: %@ (SIP %@ · Gatekeeper %@ · FileVault %@ · Tường lửa %@)", headline(), word(sip),
             word(gatekeeper), word(fileVault), word(firewall));
}
