/*
 * Finds the plain explanation for a shown term: the term is brought to composed form, a translated
 * label is mapped back to its Vietnamese source through viKeys, and the result is matched against
 * every spelling of the glossary rows. Rows are searched in order, and the first matching spelling
 * wins. The explanation passes through L on the way out, so it comes back in the current interface
 * language.
 */
#include "kit/terms.h"

#include "foundation/lang.h"

#include <initializer_list>

namespace {

// Each text the term may be shown as, English or Vietnamese; several rows list more than one.
struct TermRow {
    std::initializer_list<const char*> spellings;
    // The explanation as written in source, passed to L when returned.
    const char* explanation;
};

// The table is built once and returned by reference; different rows may carry the same explanation
// text, as the "Đã ghi" and "TBW" rows do.
const std::initializer_list<TermRow>& termRows()
{
    static const std::initializer_list<TermRow> table = {
        {{"S.M.A.R.T."}, "Ổ cứng tự kiểm tra sức khoẻ"},
        {{"MDM"}, "Máy bị doanh nghiệp quản lý từ xa"},
        {{"DEP", "ADE"}, "Máy đăng ký sẵn cho doanh nghiệp từ lúc mua"},
        {{"bypass", "Bypass"}, "Đã bị vượt khoá quản lý của doanh nghiệp"},
        {{"SIP"}, "Lớp bảo vệ hệ thống của macOS"},
        {{"Gatekeeper"}, "Chặn app lạ không rõ nguồn gốc"},
        {{"FileVault"}, "Mã hoá ổ đĩa, mất máy không ai đọc được"},
        {{"Firewall", "Tường lửa"}, "Chặn kết nối lạ từ bên ngoài vào máy"},
        {{"Serial"}, "Số máy, dùng để tra bảo hành"},
        {{"Chip"}, "Bộ xử lý của máy"},
        {{"RAM"}, "Bộ nhớ để chạy nhiều app cùng lúc"},
        {{"SSD"}, "Ổ lưu dữ liệu"},
        {{"Đã ghi", "Written"}, "Tổng lượng dữ liệu đã ghi lên ổ"},
        {{"Activation Lock", "Khoá kích hoạt", "Khoá kích hoạt (Tìm Mac)"},
         "Khoá máy theo Tài khoản Apple của chủ cũ"},
        {{"SHA-256"}, "So sánh nội dung để tìm file giống hệt"},
        {{"TRIM"}, "Giúp ổ SSD giữ tốc độ lâu dài"},
        {{"NVMe"}, "Chuẩn ổ SSD tốc độ cao"},
        {{"PCIe"}, "Đường truyền nối ổ với máy"},
        {{"Link speed", "Tốc độ liên kết"}, "Tốc độ đường truyền tới ổ"},
        {{"Firmware"}, "Phần mềm điều khiển bên trong thiết bị"},
        {{"Dung lượng thiết kế chuẩn của đời máy"}, "Pin mới đúng đời máy chứa được bao nhiêu (theo Apple)"},
        {{"Dung lượng thiết kế pin tự khai báo"},
         "Con số pin tự báo lúc mới — pin bị chỉnh thường khai thấp"},
        {{"Dung lượng sạc đầy thực tế"}, "Pin bây giờ sạc đầy chứa được bao nhiêu"},
        {{"Điện áp cell"}, "Điện áp từng ô pin — nên gần bằng nhau"},
        {{"Sạc hiện tại"}, "Công suất đang nạp vào pin"},
        {{"Chu kỳ sạc", "Cycle count", "Số lần sạc"}, "Số lần pin đã sạc đầy tương đương"},
        {{"mAh"}, "Lượng điện pin chứa được"},
        {{"mV"}, "Điện áp — các ô pin nên gần bằng nhau"},
        {{"Design capacity", "Dung lượng thiết kế"}, "Dung lượng lúc pin còn mới"},
        {{"Full charge capacity", "Dung lượng sạc đầy"}, "Lượng điện pin chứa được bây giờ"},
        {{"Swap"}, "Dùng ổ cứng thay RAM khi RAM đầy — nhiều thì máy chậm"},
        {{"Memory pressure", "Áp lực bộ nhớ"}, "RAM có đang bị thiếu không"},
        {{"LaunchAgent", "LaunchDaemon"}, "Thứ tự chạy cùng máy khi khởi động"},
        {{"Bundle ID"}, "Mã nhận diện của app"},
        {{"IORegistry"}, "Số liệu phần cứng do macOS báo"},
        {{"Bluetooth"}, "Kết nối tai nghe, chuột không dây"},
        {{"TBW", "Data written"}, "Tổng lượng dữ liệu đã ghi lên ổ"},
        {{"Power-on hours", "Giờ chạy"}, "Tổng số giờ ổ đã hoạt động"},
    };
    return table;
}

// NFC form, so a letter typed as a base letter plus combining marks equals its precomposed form;
// without it, Vietnamese text that looks the same could fail to match.
QString composed(const QString& text)
{
    return text.normalized(QString::NormalizationForm_C);
}

} // namespace

namespace Terms {

// Only these labels are mapped back from their translation; a translated label missing here finds
// a row only if some row lists that translated spelling itself.
const QStringList& viKeys()
{
    static const QStringList keys = {
        QStringLiteral("Đã ghi"),
        QStringLiteral("Khoá kích hoạt (Tìm Mac)"),
        QStringLiteral("Chu kỳ sạc"),
        QStringLiteral("Dung lượng thiết kế"),
        QStringLiteral("Dung lượng sạc đầy"),
        QStringLiteral("Giờ chạy"),
        QStringLiteral("Tường lửa"),
        QStringLiteral("Dung lượng thiết kế chuẩn của đời máy"),
        QStringLiteral("Dung lượng thiết kế pin tự khai báo"),
        QStringLiteral("Dung lượng sạc đầy thực tế"),
        QStringLiteral("Số lần sạc"),
        QStringLiteral("Điện áp cell"),
        QStringLiteral("Sạc hiện tại"),
    };
    return keys;
}

QHash<QString, QString> sourceKey()
{
    QHash<QString, QString> map;
    // The map is rebuilt on every call, so it follows whatever L returns at that moment.
    for (const QString& vi : viKeys()) {
        const QString shown = composed(L(vi));
        if (!map.contains(shown))
            map.insert(shown, vi);
    }
    return map;
}

std::optional<QString> hint(const QString& term)
{
    const QString key = composed(term);
    // A term that is not a translated label falls back to itself, so English and Vietnamese
    // spellings go straight to the search; the result is composed again because viKeys entries are
    // stored as written in source.
    const QString source = composed(sourceKey().value(key, key));
    for (const TermRow& row : termRows()) {
        for (const char* spelling : row.spellings) {
            // The comparison is exact and case-sensitive, which is why "bypass" and "Bypass" are
            // listed separately; each spelling is composed anew on every comparison.
            if (source == composed(QString::fromUtf8(spelling)))
                return L(row.explanation);
        }
    }
    return std::nullopt;
}

} // namespace Terms
