#pragma once

#include <QColor>
#include <QString>

#include <array>
#include <optional>

// The sixteen places of the main window, in sidebar order.
enum class Screen {
    home,
    monitor,
    clean,
    bigfiles,
    uninstall,
    startup,
    health,
    report,
    care,
    history,
    usedmac,
    lock,
    valuation,
    security,
    sellprep,
    advisor,
};

namespace Screens {

const std::array<Screen, 16>& allCases();

QString rawValue(Screen screen);
std::optional<Screen> fromRawValue(const QString& raw);  // exact, case-sensitive

QString title(Screen screen);  // translated at every read
QString icon(Screen screen);   // symbol name
QColor tint(Screen screen);    // the same in light and dark

} // namespace Screens
