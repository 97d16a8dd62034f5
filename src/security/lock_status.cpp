/*
 * Turns the signals gathered in a LockStatus into one MDM verdict and the texts derived from it: a
 * title, short and long explanations, evidence rows and a copyable report. verdict is recomputed
 * on every call, and mdmTitle, mdmShort and mdmExplain each switch on it. mdmReport combines
 * mdmTitle with signalRows. Evidence rows use true for nothing found, false for a sign found and
 * absent for a source not read.
 */
#include "security/lock_status.h"

#include "foundation/clean_org.h"
#include "foundation/error_text.h"
#include "foundation/lang.h"

namespace {

QString word(TriState s)
{
    switch (s) {
    case TriState::yes:
        return L("Có");
    case TriState::no:
        return L("Không");
    case TriState::unknown:
        break;
    }
    return QStringLiteral("?");
}

QString mark(const std::optional<bool>& state)
{
    if (!state)
        return QStringLiteral("?");
    return *state ? QStringLiteral("✓") : QStringLiteral("⚠");
}

} // namespace

MDMVerdict LockStatus::verdict() const
{
    // macOS's own yes outranks every other signal.
    if (dep == TriState::yes || mdm == TriState::yes)
        return MDMVerdict::managed;
    // A company record or activation marker plus any blocking becomes bypassed. Example:
    // recordFound with hostsBlocked ["gdmf.apple.com"] is bypassed; the record alone is
    // corporateSigns.
    if (sig.recordFound || !sig.activationRecord.isEmpty()) {
        const bool blocked = !sig.hostsBlocked.isEmpty() || !sig.disabledDaemons.isEmpty();
        return blocked ? MDMVerdict::bypassed : MDMVerdict::corporateSigns;
    }
    // Without a record, blocked hosts plus the pre-login file mean bypassed; blocked hosts alone
    // mean enrolment is blocked.
    if (!sig.hostsBlocked.isEmpty())
        return sig.prelogin ? MDMVerdict::bypassed : MDMVerdict::enrollmentBlocked;
    if (sig.prelogin)
        return MDMVerdict::corporateSigns;
    if (!sig.disabledDaemons.isEmpty())
        return MDMVerdict::enrollmentBlocked;
    // Nothing found is clean only when macOS answered and every place a sign could lie was read.
    if ((dep == TriState::unknown && mdm == TriState::unknown) || !sig.evidenceRead())
        return MDMVerdict::unreadable;
    return MDMVerdict::clean;
}

QString LockStatus::mdmTitle() const
{
    switch (verdict()) {
    case MDMVerdict::managed:
        return L("Đang được quản lý bởi tổ chức (MDM)");
    case MDMVerdict::bypassed:
        return L("Máy công ty (DEP/MDM) đã bị vượt khoá (bypass)");
    case MDMVerdict::corporateSigns:
        return L("Có dấu hiệu máy doanh nghiệp, cần kiểm tra thêm");
    case MDMVerdict::enrollmentBlocked:
        return L("Có dấu hiệu chặn máy công ty kết nối lại (MDM)");
    case MDMVerdict::clean:
        return L("Không phát hiện MDM");
    case MDMVerdict::unreadable:
        break;
    }
    return L("Không đọc được");
}

QString LockStatus::mdmShort() const
{
    const auto withOrg = [this](const QString& base) {
        // Only managed, bypassed and corporate-signs texts append the organisation in parentheses.
        return sig.org ? base + QStringLiteral(" (") + *sig.org + u')' : base;
    };
    switch (verdict()) {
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
        break;
    }
    return L("MDM: không đọc được");
}

QString LockStatus::mdmExplain() const
{
    switch (verdict()) {
    case MDMVerdict::managed:
        // DEP yes gets the company-programme warning; MDM yes alone gets the remote-management
        // text.
        if (dep == TriState::yes)
            return L("Máy của công ty (DEP/ABM — chương trình Apple cho doanh nghiệp): sau khi xoá máy, "
                     "macOS sẽ tự "
                     "kết nối lại công ty cũ và có thể bị khoá/cài cấu hình. Không nên mua trừ khi công ty "
                     "đã gỡ máy "
                     "khỏi hệ thống.");
        return L("Máy đang được một tổ chức quản lý từ xa (có thể cài app, giới hạn, xoá máy). Yêu cầu người "
                 "bán gỡ "
                 "hồ sơ quản lý trước khi mua.");
    case MDMVerdict::bypassed:
        return L("macOS báo \"không quản lý\" chỉ vì việc đăng ký bị chặn. Máy vẫn nằm trong hệ thống doanh "
                 "nghiệp "
                 "của Apple: cài lại hoặc cập nhật macOS có thể bị khoá quản lý lại.");
    case MDMVerdict::corporateSigns:
        return L(
            "Máy từng nhận bản ghi cấu hình doanh nghiệp từ Apple. Hỏi người bán nguồn gốc máy và yêu cầu gỡ "
            "khỏi Apple Business Manager.");
    case MDMVerdict::enrollmentBlocked:
        return L(
            "Có thiết lập chặn máy chủ đăng ký MDM của Apple — thường chỉ làm vậy với máy doanh nghiệp đã "
            "bypass. Hỏi rõ người bán.");
    case MDMVerdict::clean:
        return L("Không thấy bản ghi doanh nghiệp, không bị chặn đăng ký, macOS báo không quản lý.");
    case MDMVerdict::unreadable:
        break;
    }
    // Our own words when the tool could not start; else the tool's, made one short line: they may
    // hold anything.
    return L("Chưa đọc được trạng thái quản lý (%@).",
             cleanOrg(mdmLaunchError != 0 ? launchErrorText(mdmLaunchError) : mdmRaw));
}

QList<EvidenceRow> LockStatus::signalRows() const
{
    QList<EvidenceRow> rows;

    // A: what macOS itself says.
    std::optional<bool> a = true;
    // A is false when either answer is yes and absent when both are unknown. Otherwise it is true;
    // for example, DEP no with MDM unknown gives true.
    if (dep == TriState::yes || mdm == TriState::yes)
        a = false;
    else if (dep == TriState::unknown && mdm == TriState::unknown)
        a = std::nullopt;
    QString aValue = QStringLiteral("DEP: ") + word(dep) + QStringLiteral(" · MDM: ") + word(mdm);
    if (mdmUserApproved)
        aValue += QStringLiteral(" (User Approved)");
    rows.append({a, L("A · macOS báo trạng thái quản lý"), aValue});

    // B to F: a sign found is shown whatever else was read; no sign counts only where its source
    // was read.
    const auto row = [](bool found, bool read, const QString& label, const QString& foundValue,
                        const QString& noneValue) -> EvidenceRow {
        // A found sign wins over an unread source, so a marker seen in an unsearchable folder
        // still shows as found.
        if (found)
            return {false, label, foundValue};
        if (!read)
            return {std::nullopt, label, L("Không đọc được")};
        return {true, label, noneValue};
    };

    // Only true flags are listed; false or absent flags are left out of the details.
    QString bValue;
    if (sig.recordFound) {
        QStringList details;
        if (sig.org)
            details.append(L("tổ chức: %@", *sig.org));
        if (sig.configURL)
            details.append(*sig.configURL);
        if (sig.isMandatory == true)
            details.append(L("bắt buộc"));
        if (sig.unremovable == true)
            details.append(L("không gỡ được"));
        if (sig.supervised == true)
            details.append(L("giám sát"));
        bValue = L("Có bản ghi cấu hình doanh nghiệp");
        if (!details.isEmpty())
            bValue += QStringLiteral(" — ") + details.join(QStringLiteral(" · "));
    }
    // B, C and E all depend on the configuration folder being searchable.
    rows.append(row(sig.recordFound, sig.configRead, L("B · Apple ghi nhận máy thuộc công ty"), bValue,
                    L("Không có")));
    rows.append(row(!sig.activationRecord.isEmpty(), sig.configRead, L("C · Cờ kích hoạt doanh nghiệp"),
                    sig.activationRecord.join(QStringLiteral(", ")), L("Không có")));
    rows.append(row(!sig.hostsBlocked.isEmpty(), sig.hostsRead,
                    L("D · Máy chặn địa chỉ đăng ký của Apple (tệp hosts)"),
                    sig.hostsBlocked.join(QStringLiteral(", ")), L("Không chặn")));
    rows.append(row(sig.prelogin, sig.configRead, L("E · Dấu vết cài đặt công ty trước đăng nhập"),
                    QStringLiteral("com.apple.mdm.prelogin.plist"), L("Không có")));

    rows.append(row(!sig.disabledDaemons.isEmpty(), sig.launchctlRead,
                    L("F · Dịch vụ quản lý của Apple bị tắt"), sig.disabledDaemons.join(QStringLiteral(", ")),
                    L("Không tắt")));
    return rows;
}

QString LockStatus::mdmReport() const
{
    QStringList lines;
    lines.append(L("Báo cáo MDM — {app}"));
    lines.append(L("Kết luận: %@", mdmTitle()));
    if (sig.org)
        lines.append(L("Tổ chức: %@", *sig.org));
    // Each row is prefixed with mark: a check for nothing found, a warning for a sign, "?" for
    // unread.
    for (const EvidenceRow& row : signalRows())
        lines.append(mark(row.state) + u' ' + row.label + QStringLiteral(": ") + row.value);
    // Joined with LF and no trailing newline.
    return lines.join(u'\n');
}

bool showsManagement(const std::optional<LockStatus>& lock)
{
    if (!lock)
        return false;
    const MDMVerdict v = lock->verdict();
    // True for managed, bypassed, corporate signs and blocked enrolment; false before a reading.
    return v != MDMVerdict::clean && v != MDMVerdict::unreadable;
}

bool mdmVerdictRead(const std::optional<LockStatus>& lock)
{
    // False both before a reading and when the reading could not decide.
    return lock && lock->verdict() != MDMVerdict::unreadable;
}
