/*
 * Turns one report's drive into the SSD tab's card contents: space, S.M.A.R.T. status and life
 * left, plus the fixed notes and tip texts.
 */
#include "health/ssd_tab_rules.h"

#include "foundation/formatting.h"
#include "foundation/lang.h"
#include "foundation/text_tools.h"

#include <algorithm>

namespace SSDTabRules {

Space space(const SSDInfo& ssd)
{
    Space s;
    // Set even for an unknown total; the formatter gets both figures.
    s.freeText = L("Còn trống %@", fmtDiskBytes(ssd.freeBytes, ssd.totalBytes));
    // Unmeasured total: used stays 0 and the pill stays empty.
    if (!diskMeasured(ssd.totalBytes)) {
        s.usedText = kDash;
        s.totalText = L("Không đọc được dung lượng của ổ khởi động");
        return s;
    }
    const double total = double(ssd.totalBytes);
    // Clamped so that free above total or below zero still gives 0…1. Example: 500 GB total, 50 GB
    // free gives 0.9, shown as "90%", and 10 % free is under 0.15, so nearlyFull.
    s.used = std::clamp((total - double(ssd.freeBytes)) / total, 0.0, 1.0);
    s.nearlyFull = double(ssd.freeBytes) / total < 0.15;
    s.usedText = QString::number(roundHalfAway(s.used * 100)) + QStringLiteral("%");
    s.pill = s.nearlyFull ? L("Sắp đầy") : L("Còn thoải mái");
    s.totalText = L("trên tổng %@ của ổ khởi động", fmtBytes(ssd.totalBytes));
    return s;
}

Status status(const SSDInfo& ssd)
{
    const QString lower = ssd.smartStatus.toLower();
    if (lower == u"verified")
        return {L("Tốt"), Level::ok, L("Ổ tự kiểm tra: chưa thấy dấu hiệu hỏng")};
    // A dash or a blank status was never read: no level and no advice.
    if (lower == u"—" || lower.trimmed().isEmpty())
        return {QStringLiteral("—"), std::nullopt, QString()};
    // Any other status counts as failing and is shown through smartVN.
    return {smartVN(ssd.smartStatus), Level::bad, L("Nên sao lưu dữ liệu ngay")};
}

Life life(const SSDInfo& ssd)
{
    Life l;
    // Only ok == 1 means the log was read.
    l.readable = ssd.smart.ok == 1;
    if (!l.readable) {
        l.value = QStringLiteral("—");
        l.caption = L("Ổ này không cho đọc chi tiết hao mòn");
        return l;
    }
    const int used = ssd.smart.percent_used;
    // Wear above 100 would give a negative share, so it is floored at 0. Example: 35 used gives
    // "65%", the warn level (21…40) and a bar of 0.65.
    const int left = std::max(0, 100 - used);
    l.value = QString::number(left) + QStringLiteral("%");
    l.level = used <= 20 ? Level::ok : (used <= 40 ? Level::warn : Level::bad);
    l.caption = L("còn lại");
    l.bar = left / 100.0;
    return l;
}

QString unreadLogNote()
{
    return L(
        "Ổ SSD này không cung cấp nhật ký S.M.A.R.T. NVMe cho ứng dụng, nên {app} không hiển thị % hao mòn, "
        "dữ liệu đã ghi, giờ hoạt động và nhiệt độ ổ — không ước đoán số liệu.");
}

QString hoverNote()
{
    return L("Di chuột lên từng mục để xem giải thích. Chỉ hiện thông số hệ thống cho đọc (không cần quyền "
             "quản trị).");
}

QString tipTitle()
{
    return L("SSD sắp đầy — dọn máy an toàn");
}

QString tipText()
{
    return L("Ổ còn trống dưới 15% có thể làm máy chậm. Xem hướng dẫn dọn máy hoặc nâng cấp tại Quenmart.");
}

QString tipButton()
{
    return L("Xem hướng dẫn");
}

} // namespace SSDTabRules
