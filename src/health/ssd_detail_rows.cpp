/*
 * Builds the rows of the SSD detail view from one SSDInfo. First come the descriptive facts from
 * the extra reader, each shown only when it was read. Then, only when the S.M.A.R.T. log was read,
 * come the health counters with their levels. Each row carries a label, a value, an optional level
 * and an explanation for the user. SSDDetailText holds the two number formatters that the counter
 * rows share; both show the dash for a value they cannot print.
 */
#include "health/ssd_detail_rows.h"

#include "foundation/formatting.h"
#include "foundation/lang.h"
#include "health/ssd_extra_reader.h"

#include <cmath>
#include <cstdint>

namespace SSDDetailText {

QString terabytes(double units)
{
    // NVMe data units are 512,000 bytes each, so 3,906,250 units are 2e12 bytes, shown as "2.0
    // TB". An infinite or NaN count gives a non-finite product and shows the dash.
    const double tb = units * 512'000.0 / 1e12;
    if (!std::isfinite(tb))
        return QStringLiteral("—");
    return decimalText(tb, 1) + QStringLiteral(" TB");
}

QString count(double counter)
{
    // 2^63 is exact as a double; anything from it up, or below -2^63, has no 64-bit form.
    constexpr double kLimit = 9'223'372'036'854'775'808.0;
    // The range is checked before the cast, because converting a double outside the long long
    // range is undefined behaviour; 1.5e19 shows the dash. A value inside the range is truncated
    // toward zero, so 12.9 shows as 12.
    if (!std::isfinite(counter) || counter >= kLimit || counter < -kLimit)
        return QStringLiteral("—");
    return vnInt(static_cast<long long>(counter));
}

} // namespace SSDDetailText

namespace {

QString joined(const std::optional<QString>& a, const std::optional<QString>& b)
{
    // Either part may be absent; with both missing, the result is an empty string.
    QStringList parts;
    if (a)
        parts << *a;
    if (b)
        parts << *b;
    return parts.join(QStringLiteral(" · "));
}

Level wearLevel(int used)
{
    // Wear of 0–20 is ok, 21–40 is warn, and 41 and up is bad, the same cut points as the
    // overview's wear band.
    if (used < 21)
        return Level::ok;
    return used < 41 ? Level::warn : Level::bad;
}

} // namespace

QList<DetailItem> ssdDetailRows(const SSDInfo& ssd)
{
    using SSDDetailText::count;
    QList<DetailItem> rows;
    const SSDExtra& x = ssd.extra;

    // The model row is left out while the model is still the dash placeholder.
    if (ssd.model != u"—")
        rows << detailItem(L("Model ổ"), ssd.model, std::nullopt,
                           L("Tên model do nhà sản xuất ổ ghi trong firmware."));
    if (x.firmware)
        rows << detailItem(L("Firmware"), *x.firmware, std::nullopt,
                           L("Phiên bản phần mềm bên trong ổ. Apple cập nhật cùng macOS."));
    if (x.interconnect) {
        // Only the exact text "PCI-Express" is shortened; any other interconnect is shown as read,
        // followed by the protocol when known.
        const QString link = *x.interconnect == u"PCI-Express" ? QStringLiteral("PCIe") : *x.interconnect;
        rows << detailItem(
            L("Kiểu kết nối"), joined(link, x.protocolName), std::nullopt,
            L("Cách ổ nối với máy: PCIe (Mac Intel) hoặc Apple Fabric (chip Apple); giao thức NVMe là "
              "chuẩn SSD tốc độ cao."));
    }
    // The row appears when either the width or the speed was read, and the missing one is left out
    // of the joined text.
    if (x.linkWidth || x.linkSpeed)
        rows << detailItem(
            L("Đường truyền PCIe"), joined(x.linkWidth, x.linkSpeed), std::nullopt,
            L("Số làn (x4) và tốc độ mỗi làn (8.0 GT/s = PCIe 3.0). Càng cao, tốc độ tối đa càng lớn."));
    if (x.capacityBytes)
        rows << detailItem(L("Dung lượng ổ"), fmtBytes(*x.capacityBytes), std::nullopt,
                           L("Dung lượng vật lý của ổ (1 GB = 1 tỷ byte, cách tính của Apple)."));
    if (x.fileSystem)
        rows << detailItem(L("Hệ thống tệp"), *x.fileSystem, std::nullopt,
                           L("APFS là hệ thống tệp của Apple cho SSD: nhanh, có ảnh chụp nhanh và mã hoá."));
    // The FileVault state, when read, takes precedence over the plain encrypted flag. Only
    // FileVault on gets a level (ok); FileVault off and the encrypted-flag texts stay neutral.
    if (x.encrypted || x.fileVault) {
        QString value;
        std::optional<Level> level;
        if (x.fileVault) {
            value = *x.fileVault ? L("FileVault đang bật") : L("FileVault tắt");
            if (*x.fileVault)
                level = Level::ok;
        } else {
            value = *x.encrypted ? L("Có") : L("Không");
        }
        rows << detailItem(
            L("Mã hoá"), value, level,
            L("Mã hoá toàn bộ dữ liệu trên ổ: mất máy người khác cũng không đọc được. Thường được bật khi "
              "cài hệ điều hành."));
    }
    // TRIM on is ok, and TRIM off is warn.
    if (x.trim)
        rows << detailItem(
            QStringLiteral("TRIM"), *x.trim ? L("Có") : L("Không"), *x.trim ? Level::ok : Level::warn,
            L("TRIM: báo cho SSD biết dữ liệu nào đã xoá, giúp ổ giữ tốc độ. Ổ SSD của Apple bật sẵn."));

    const kv_nvme_smart& s = ssd.smart;
    // Without a read log (ok other than 1), none of the counter rows below appear.
    if (s.ok != 1)
        return rows;

    // A temperature of 0 or below is taken as unread and skipped; 70°C and up is warn.
    if (s.temperature_c > 0)
        rows << detailItem(L("Nhiệt độ ổ"), QString::number(s.temperature_c) + QStringLiteral("°C"),
                           s.temperature_c >= 70 ? Level::warn : Level::ok,
                           L("Nhiệt độ bộ điều khiển SSD. Dưới 70°C là bình thường."));
    rows << detailItem(
        L("Hao mòn"), QString::number(s.percent_used) + QStringLiteral("%"), wearLevel(s.percent_used),
        L("Ổ đã dùng bao nhiêu % tuổi thọ ghi theo hãng (0% = mới; 100% = hết định mức, ổ thường vẫn "
          "chạy tiếp)."));
    // A threshold below 1 is left out of the text; otherwise the threshold follows in brackets, as
    // in spare 100 with threshold 10. The level is ok only when the spare is strictly above the
    // threshold, so a spare equal to it is bad.
    const QString spare = s.spare_threshold < 1 ? QString::number(s.available_spare) + QStringLiteral("%")
                                                : L("%@% (ngưỡng %@%)", s.available_spare, s.spare_threshold);
    rows << detailItem(
        L("Vùng nhớ dự phòng"), spare, s.available_spare > s.spare_threshold ? Level::ok : Level::bad,
        L("Khối nhớ dự trữ để thay khối hỏng. 100% là tốt; tụt xuống dưới ngưỡng thì ổ báo cảnh báo."));
    rows << detailItem(L("Dữ liệu đã đọc"), SSDDetailText::terabytes(s.data_units_read), std::nullopt,
                       L("Tổng dữ liệu máy đã đọc từ ổ từ khi xuất xưởng."));
    rows << detailItem(L("Dữ liệu đã ghi"), SSDDetailText::terabytes(s.data_units_written), std::nullopt,
                       L("Tổng dữ liệu đã ghi vào ổ. SSD có giới hạn ghi (TBW) — ghi càng nhiều càng hao."));
    // The read and write command counts appear only when positive, while the later counters appear
    // even at 0.
    if (s.host_reads > 0)
        rows << detailItem(L("Số lệnh đọc"), count(s.host_reads), std::nullopt,
                           L("Số lệnh đọc máy đã gửi tới ổ."));
    if (s.host_writes > 0)
        rows << detailItem(L("Số lệnh ghi"), count(s.host_writes), std::nullopt,
                           L("Số lệnh ghi máy đã gửi tới ổ."));
    const QString hours = count(s.power_on_hours);
    // The hours suffix is added only to a number; the dash stays bare.
    rows << detailItem(L("Giờ hoạt động"), hours == u"—" ? hours : hours + L(" giờ"), std::nullopt,
                       L("Tổng thời gian ổ được cấp điện."));
    rows << detailItem(L("Số lần bật nguồn"), count(s.power_cycles), std::nullopt,
                       L("Số lần ổ được bật/tắt nguồn (khởi động, ngủ sâu)."));
    rows << detailItem(
        L("Tắt đột ngột"), count(s.unsafe_shutdowns), std::nullopt,
        L("Số lần mất điện/tắt cưỡng bức khi ổ chưa kịp lưu. Vài chục đến vài trăm là bình thường với "
          "máy dùng lâu."));
    // Any media error at all makes the row bad.
    rows << detailItem(
        L("Lỗi chip nhớ"), count(s.media_errors), s.media_errors > 0 ? Level::bad : Level::ok,
        L("Lỗi dữ liệu không sửa được trên chip nhớ. Phải bằng 0; khác 0 thì nên sao lưu và thay ổ."));
    rows << detailItem(
        L("Lỗi ổ đã ghi lại"), count(s.error_log_entries), std::nullopt,
        L("Số lỗi bộ điều khiển ổ đã ghi lại. Thường tăng nhẹ theo thời gian, không đáng lo nếu Lỗi chip "
          "nhớ = 0."));
    // The warning flags become texts. With none set, the row shows the word for no at the ok
    // level; with any set, it lists them comma-separated at the bad level.
    const QStringList warnings = criticalWarningText(s.critical_warning);
    rows << detailItem(
        L("Cảnh báo nghiêm trọng"), warnings.isEmpty() ? L("Không") : warnings.join(QStringLiteral(", ")),
        warnings.isEmpty() ? Level::ok : Level::bad,
        L("Cờ cảnh báo do chính ổ bật (dự phòng thấp, quá nhiệt, chỉ đọc…). \"Không\" là tốt."));
    return rows;
}
