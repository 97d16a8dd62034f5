/*
 * Looks up each screen's raw name, Vietnamese title source, symbol name and tint in one static
 * table. The table is indexed directly by the enum's value, so the row order must match the enum's
 * declaration. allCases takes the screen column of the same table, and fromRawValue scans it for a
 * matching name. Titles go through L on every call to title(), so a language change shows at the
 * next read.
 */
#include "shell/screen.h"

#include "foundation/lang.h"

namespace {

// One row of the table; title is the untranslated source text that L receives, raw is the name
// rawValue and fromRawValue use.
struct ScreenRow {
    Screen screen;
    const char* raw;
    const char* title;
    const char* icon;
    QColor tint;
};

// Shorthand for channels given as floats in 0…1; for example 0.13 is about 33 of 255.
QColor rgbF(float r, float g, float b)
{
    return QColor::fromRgbF(r, g, b);
}

const std::array<ScreenRow, 16>& screenRows()
{
    // A function-local static, built once on the first call and shared by every lookup after that.
    static const std::array<ScreenRow, 16> table = {{
        {Screen::home, "home", "Tổng quan", "sparkles", rgbF(0.13f, 0.70f, 0.36f)},
        {Screen::monitor, "monitor", "Theo dõi", "waveform.path.ecg", rgbF(0.95f, 0.30f, 0.40f)},
        {Screen::clean, "clean", "Dọn máy", "trash", rgbF(0.10f, 0.66f, 0.62f)},
        {Screen::bigfiles, "bigfiles", "File lớn & trùng", "doc.fill", rgbF(0.20f, 0.50f, 0.96f)},
        {Screen::uninstall, "uninstall", "Gỡ ứng dụng", "square.grid.2x2.fill", rgbF(0.55f, 0.38f, 0.95f)},
        {Screen::startup, "startup", "Khởi động", "power", rgbF(1.00f, 0.55f, 0.10f)},
        {Screen::health, "health", "Pin & SSD", "battery.75", rgbF(0.15f, 0.72f, 0.40f)},
        {Screen::report, "report", "Giấy khám sức khoẻ", "doc.text.fill", rgbF(0.35f, 0.45f, 0.60f)},
        {Screen::care, "care", "Chăm sóc máy", "checkmark.seal.fill",
         QColor(10, 143, 60)}, // the theme's green
        {Screen::history, "history", "Lịch sử sức khoẻ", "chart.xyaxis.line", rgbF(0.00f, 0.60f, 0.85f)},
        {Screen::usedmac, "usedmac", "Kiểm tra máy cũ", "checklist", rgbF(0.90f, 0.45f, 0.20f)},
        {Screen::lock, "lock", "Khoá & bảo hành", "lock.shield.fill", rgbF(0.30f, 0.35f, 0.50f)},
        {Screen::valuation, "valuation", "Định giá máy", "tag.fill", rgbF(0.00f, 0.45f, 0.95f)},
        {Screen::security, "security", "Bảo mật máy", "shield.lefthalf.filled", rgbF(0.20f, 0.40f, 0.75f)},
        {Screen::sellprep, "sellprep", "Chuẩn bị bán máy", "arrow.triangle.2.circlepath",
         rgbF(0.85f, 0.50f, 0.10f)},
        {Screen::advisor, "advisor", "Nâng cấp máy", "memorychip", rgbF(0.45f, 0.35f, 0.85f)},
    }};
    return table;
}

const ScreenRow& screenRow(Screen screen)
{
    // Indexes by the enum's underlying value, so row i must hold the screen whose value is i:
    // Screen::care is 8 and must be the ninth row.
    return screenRows()[static_cast<size_t>(screen)];
}

} // namespace

namespace Screens {

const std::array<Screen, 16>& allCases()
{
    // Copies the screen column once; because the rows follow enum order, the result runs from home
    // through advisor.
    static const std::array<Screen, 16> all = [] {
        std::array<Screen, 16> out{};
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = screenRows()[i].screen;
        return out;
    }();
    return all;
}

QString rawValue(Screen screen)
{
    return QString::fromLatin1(screenRow(screen).raw);
}

std::optional<Screen> fromRawValue(const QString& raw)
{
    for (const ScreenRow& r : screenRows()) {
        // Exact, case-sensitive match over the 16 rows; "Home" gives nullopt.
        if (raw == QLatin1StringView(r.raw))
            return r.screen;
    }
    return std::nullopt;
}

QString title(Screen screen)
{
    return L(screenRow(screen).title);
}
QString icon(Screen screen)
{
    return QString::fromLatin1(screenRow(screen).icon);
}
QColor tint(Screen screen)
{
    return screenRow(screen).tint;
}

} // namespace Screens
