/*
 * Turns a SecurityStatus into the texts, symbol names and colour levels of the security screen.
 * The row builders pair each setting's localised state from onOff with a level: switchLevel gives
 * ok for on and a per-row level for off or partial, while some rows stay uncoloured. verdictIcon
 * and explanation serve the verdict card, whose level comes from SecurityStatus::level.
 */
#include "security/security_rules.h"

#include "foundation/formatting.h"
#include "foundation/lang.h"

namespace SecurityRules {

namespace {

// A switch row's level: on is ok, off and partial take `offLevel`, unknown none.
std::optional<Level> switchLevel(OnOff state, std::optional<Level> offLevel)
{
    switch (state) {
    case OnOff::on:
        return Level::ok;
    case OnOff::off:
    case OnOff::partial:
        return offLevel;
    case OnOff::unknown:
        break;
    }
    return std::nullopt;
}

} // namespace

QString onOff(OnOff state)
{
    switch (state) {
    case OnOff::on:
        return L("Đang bật");
    case OnOff::off:
        return L("Đang tắt");
    case OnOff::partial:
        return L("Tắt một phần");
    case OnOff::unknown:
        break;
    }
    return L("Không đọc được");
}

QString protectionTitle(const MachineInfo& machine)
{
    return machine.isMac() ? L("Lớp bảo vệ của macOS") : L("Lớp bảo vệ của hệ thống");
}

QList<Row> protectionRows(const SecurityStatus& s)
{
    // SIP alone is bad when off or partial; Gatekeeper, FileVault and updates only warn. The
    // firewall is coloured only when on, so an off firewall shows no warning.
    return {
        {QStringLiteral("lock.shield"), QStringLiteral("SIP"), onOff(s.sip), switchLevel(s.sip, Level::bad),
         L("System Integrity Protection chặn phần mềm sửa tệp hệ thống. Máy bình thường luôn bật.")},
        {QStringLiteral("checkmark.seal"), QStringLiteral("Gatekeeper"), onOff(s.gatekeeper),
         switchLevel(s.gatekeeper, Level::warn),
         L("Chỉ cho mở app đã được Apple kiểm tra hoặc bạn tự cho phép.")},
        {QStringLiteral("lock.fill"), QStringLiteral("FileVault"), onOff(s.fileVault),
         switchLevel(s.fileVault, Level::warn),
         L("Mã hoá toàn bộ ổ SSD — mất máy người khác cũng không đọc được dữ liệu.")},
        {QStringLiteral("flame"), L("Tường lửa ứng dụng"), onOff(s.firewall),
         s.firewall == OnOff::on ? std::optional<Level>(Level::ok) : std::nullopt,
         L("Chặn kết nối vào máy từ bên ngoài. Tắt vẫn an toàn khi dùng mạng nhà; nên bật khi dùng Wi‑Fi "
           "công cộng.")},
        {QStringLiteral("arrow.down.circle"), L("Tự cập nhật bảo mật"), onOff(s.autoUpdate),
         switchLevel(s.autoUpdate, Level::warn), QString()},
    };
}

QList<Row> accountRows(const SecurityStatus& s, const std::optional<UpgradeInfo>& upgrade)
{
    QString iCloud = L("Không đọc được");
    if (s.iCloud == OnOff::on)
        iCloud = L("Đang đăng nhập");
    else if (s.iCloud == OnOff::off)
        iCloud = L("Chưa đăng nhập");

    QString version = QStringLiteral("—");
    std::optional<Level> versionLevel;
    // Majors of 14 and up are treated as patched and 1 to 13 as unpatched; 0, a system that is not
    // macOS, keeps the dash with no colour. Example: macOSMajor 13 gives the warn value.
    if (s.macOSMajor >= 14) {
        version = L("Còn nhận bản vá");
        versionLevel = Level::ok;
    } else if (s.macOSMajor > 0) {
        version = L("Hết bản vá bảo mật");
        versionLevel = Level::warn;
    }

    // Without a lock verdict behind the reading nothing was looked for.
    QString mdm = L("Không đọc được");
    std::optional<Level> mdmLevel;
    // A sign of management outranks mdmRead, so mdmSigns true gives bad even when mdmRead is
    // false.
    if (s.mdmSigns) {
        mdm = L("Có dấu hiệu");
        mdmLevel = Level::bad;
    } else if (s.mdmRead) {
        mdm = L("Không thấy");
        mdmLevel = Level::ok;
    }

    // The version row's icon and help depend on macOSMajor > 0, so a system that is not macOS gets
    // the generic computer symbol and the {app} help line.
    QList<Row> rows = {
        {QStringLiteral("person.crop.circle"), L("iCloud (Tài khoản Apple)"), iCloud, std::nullopt,
         QString()},
        {QStringLiteral("location.fill"), L("Tìm Mac"), onOff(s.findMy), std::nullopt,
         L("Bật: mất máy tìm được. Khi bán máy phải tắt, nếu không người mua bị Khoá kích hoạt.")},
        {QStringLiteral("building.2"), QStringLiteral("MDM"), mdm, mdmLevel, QString()},
        {s.macOSMajor > 0 ? QStringLiteral("apple.logo") : QStringLiteral("desktopcomputer"), s.macOS,
         version, versionLevel,
         s.macOSMajor > 0 ? L("Apple thường vá bảo mật cho 3 bản macOS gần nhất (hiện là macOS 26, 15, 14).")
                          : L("{app} chỉ biết hạn bản vá bảo mật của các bản macOS.")},
    };
    // The upgrade row is appended last, only when upgrade data is given, so the list has four or
    // five rows.
    if (upgrade)
        rows.append({QStringLiteral("arrow.up.circle"), L("macOS cao nhất"), upgrade->maxOS, std::nullopt,
                     L("Bản cao nhất máy chạy được")});
    return rows;
}

QString verdictIcon(const std::optional<Level>& level)
{
    if (!level)
        return QStringLiteral("shield.lefthalf.filled");
    switch (*level) {
    case Level::ok:
        return QStringLiteral("checkmark.shield.fill");
    case Level::warn:
        return QStringLiteral("exclamationmark.shield.fill");
    case Level::bad:
        // bad breaks out to the crossed shield below.
        break;
    }
    return QStringLiteral("xmark.shield.fill");
}

QString explanation(const SecurityStatus& s)
{
    // Partial SIP counts as off here, the same rule SecurityStatus::level uses.
    const bool sipOff = s.sip == OnOff::off || s.sip == OnOff::partial;
    if (sipOff && s.mdmSigns)
        return L("SIP (bảo vệ hệ thống) bị tắt và máy có dấu hiệu thuộc công ty (MDM) — thường gặp ở máy đã "
                 "bị vượt khoá quản lý. Không nên mua cho tới khi làm rõ.");
    // Only Gatekeeper off reaches this branch; with SIP on, a partial or unknown Gatekeeper falls
    // through to the last line.
    if (sipOff || s.gatekeeper == OnOff::off)
        return L("Thường do người dùng hoặc thợ tự tắt để chạy phần mềm đặc biệt. Máy bán lại nên bật lại: "
                 "khởi động vào Recovery rồi chạy \"csrutil enable\".");
    // An old macOS with both protections on still gets this line, though its level is warn.
    if (s.sip == OnOff::on && s.gatekeeper == OnOff::on)
        return L("SIP và Gatekeeper đang bật như máy bình thường.");
    return L("Không đọc được trạng thái SIP hoặc Gatekeeper trên máy này.");
}

QString recheckTitle(bool reading)
{
    return reading ? L("Đang đọc…") : L("Kiểm tra lại");
}

QString footnote(const QDateTime& readAt)
{
    // fmt formats the time from the two patterns given, and %@ in the translated text takes it.
    return L("Kết quả dựa trên dữ liệu trên máy — người có quyền quản trị có thể che giấu. Đọc lúc %@.",
             fmt(QStringLiteral("HH:mm"), QStringLiteral("jmm")).format(readAt));
}

} // namespace SecurityRules
