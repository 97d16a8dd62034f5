/*
 * Maps a LockStatus reading, or its absence, and the machine description to what the lock screen
 * shows. That means severity levels, headlines, button titles, explanations, reminders and
 * settings panes. Every function here computes only from its arguments, with texts passed through
 * L for the current interface language. The Mac-only choices hinge on MachineInfo::isMac, and the
 * coverage page also needs a serial that was read.
 */
#include "security/lock_rules.h"

#include "foundation/lang.h"

namespace LockRules {

const QUrl& coverageURL()
{
    static const QUrl url(QStringLiteral("https://checkcoverage.apple.com"));
    return url;
}

QString coverageButtonTitle()
{
    return L("Mở checkcoverage.apple.com");
}

bool coverageOffered(const MachineInfo& machine)
{
    return machine.isMac() && !machine.serial.isEmpty();
}

Level mdmLevel(const std::optional<LockStatus>& status)
{
    // No reading yet is a warning, not a pass.
    if (!status)
        return Level::warn;
    // Corporate signs, blocked enrolment and an unreadable status fall through to warn.
    switch (status->verdict()) {
    case MDMVerdict::managed:
    case MDMVerdict::bypassed:
        return Level::bad;
    case MDMVerdict::clean:
        return Level::ok;
    case MDMVerdict::corporateSigns:
    case MDMVerdict::enrollmentBlocked:
    case MDMVerdict::unreadable:
        break;
    }
    return Level::warn;
}

QString mdmHeadline(const std::optional<LockStatus>& status, bool loading)
{
    if (status)
        return status->mdmTitle();
    return loading ? L("Đang đọc…") : QStringLiteral("—");
}

Level stateLevel(TriState state, TriState good)
{
    // The good-state test comes first, so passing unknown as good would make unknown ok. Example:
    // (no, no) is ok, (yes, no) is bad.
    if (state == good)
        return Level::ok;
    if (state == TriState::unknown)
        return Level::warn;
    return Level::bad;
}

TriState activationState(const std::optional<LockStatus>& status)
{
    return status ? status->activation : TriState::unknown;
}

QString activationValue(const std::optional<LockStatus>& status, bool loading)
{
    // Before a reading: loading text while a reading runs, else a dash.
    if (!status)
        return loading ? L("Đang đọc…") : QStringLiteral("—");
    switch (status->activation) {
    case TriState::yes:
        return L("Đang BẬT");
    case TriState::no:
        return L("Đang tắt");
    case TriState::unknown:
        break;
    }
    return L("Không đọc được");
}

QString activationExplain(const std::optional<LockStatus>& status)
{
    // No explanation before a reading.
    if (!status)
        return {};
    switch (status->activation) {
    case TriState::yes:
        return L("Máy đang gắn với một Tài khoản Apple và bật Tìm Mac. Với máy của chính bạn thì bình "
                 "thường. Nếu đang MUA máy: người bán phải đăng xuất và tắt Tìm trước — nếu không, sau khi "
                 "xoá máy bạn sẽ không kích hoạt được.");
    case TriState::no:
        return L(
            "Không gắn Khoá kích hoạt — xoá máy và cài lại sẽ không bị hỏi Tài khoản Apple của người cũ.");
    case TriState::unknown:
        break;
    }
    // Reached only for unknown.
    return L("Trạng thái này chỉ đọc được trên macOS; hệ thống đang chạy không báo cho ứng dụng.");
}

QString evidenceIcon(const std::optional<bool>& state)
{
    // Matches the evidence-row convention: true means nothing found (check mark), false means a
    // sign found (warning), absent means not read.
    if (!state)
        return QStringLiteral("questionmark.circle");
    return *state ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("exclamationmark.triangle.fill");
}

QString reportButtonTitle(bool reportCopied)
{
    return reportCopied ? L("Đã sao chép ✓") : L("Sao chép báo cáo MDM");
}

QString serialButtonTitle(bool copied)
{
    return copied ? L("Đã sao chép ✓") : L("Sao chép serial");
}

QString recheckTitle(bool loading)
{
    return loading ? L("Đang đọc…") : L("Kiểm tra lại");
}

QString serialLine(const QString& masked)
{
    // L fills %@ with the masked serial.
    return L("Serial: %@", masked);
}

QString warrantyTitle(const MachineInfo& machine)
{
    return machine.isMac() ? L("Bảo hành Apple") : L("Bảo hành");
}

QString warrantyText(const MachineInfo& machine)
{
    // Order matters: no serial first. Then a serial on a non-Mac, because coverageOffered fails
    // there only when isMac is false. Then the coverage-page text.
    if (machine.serial.isEmpty())
        return L(
            "{app} không tự tra bảo hành và không đọc được serial của máy này. Xem serial in dưới đáy máy "
            "hoặc trên hộp, rồi hỏi người bán máy còn bảo hành hay không.");
    // Apple's page knows only Apple's serials; another maker's machine is looked up at its maker.
    if (!coverageOffered(machine))
        return L("{app} không tự tra bảo hành. Bạn bấm \"Sao chép serial\" rồi tra trên trang bảo hành của "
                 "hãng sản xuất máy, hoặc hỏi người bán máy còn bảo hành hay không.");
    return L("{app} không tự tra bảo hành. Bạn bấm \"Sao chép serial\", mở trang của Apple, dán serial và "
             "nhập mã xác nhận. Trang cho biết đời máy, ngày mua ước tính và còn bảo hành hay không — so với "
             "lời người bán.");
}

QStringList reminders(const MachineInfo& machine)
{
    // This first reminder is shown on every machine.
    QStringList out = {
        L("Nếu Khoá kích hoạt đang bật hoặc máy bị quản lý (MDM): nhờ người bán đăng xuất Tài khoản Apple, "
          "tắt Tìm và xoá máy ngay trước mặt bạn. Không làm được thì đừng mua."),
    };
    // Another machine is enrolled through no Apple service, runs no macOS and has no such settings pane.
    if (machine.isMac()) {
        out.append(
            L("Máy doanh nghiệp (kể cả đã bypass): yêu cầu người bán/công ty gỡ máy khỏi Apple Business "
              "Manager (ABM) trước khi mua."));
        out.append(
            L("Không tự sửa /etc/hosts và không cài lại macOS khi đang có mạng với máy doanh nghiệp đã "
              "bypass — máy có thể bị khoá quản lý lại."));
        out.append(L("Kiểm tra thêm Cài đặt hệ thống › Cài đặt chung › Quản lý thiết bị: không được có hồ sơ "
                     "của tổ chức lạ."));
    } else {
        out.append(
            L("Máy doanh nghiệp: yêu cầu người bán/công ty gỡ máy khỏi hệ thống quản lý thiết bị của công "
              "ty trước khi mua."));
    }
    // Always the last reminder.
    out.append(L("Serial trên máy, dưới đáy và trên hộp phải trùng nhau."));
    return out;
}

QList<Pane> panes()
{
    // Each entry pairs a title with a system settings pane identifier.
    return {
        {L("Mở Quản lý thiết bị"), QStringLiteral("com.apple.Profiles-Settings.extension")},
        {L("Mở Tài khoản Apple"), QStringLiteral("com.apple.systempreferences.AppleIDSettings")},
    };
}

} // namespace LockRules
