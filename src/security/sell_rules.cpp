/*
 * Turns a reading of the selling-preparation facts into the checklist's automatic ticks and
 * per-item findings. It also supplies the screen's button titles, progress text and each item's
 * destination. doneByFacts and finding read the same SellChecks but apply different rules: a tick
 * needs a fact to be off or zero, while a finding also rates partial as ok. Both backup rules
 * compare the age in milliseconds against kFreshBackupSeconds.
 */
#include "security/sell_rules.h"

#include "foundation/formatting.h"
#include "foundation/lang.h"

namespace SellRules {

namespace {

// Exactly seven days old is no longer fresh enough to tick, yet not old enough to warn.
bool freshBackup(const QDateTime& then, const QDateTime& now)
{
    // The age in milliseconds is compared against 604800 × 1000 = 604,800,000. A backup three days
    // old (259,200,000) passes; one exactly seven days old does not.
    return then.msecsTo(now) < kFreshBackupSeconds * 1000;
}

// A backup eight days old (691,200,000 ms) warns, while one exactly seven days old still shows ok.
bool staleBackup(const QDateTime& then, const QDateTime& now)
{
    return then.msecsTo(now) > kFreshBackupSeconds * 1000;
}

} // namespace

QList<SellItem> doneByFacts(const SellChecks& checks, const QDateTime& now)
{
    QList<SellItem> done;
    if (checks.lastBackup && freshBackup(*checks.lastBackup, now))
        done.append(SellItem::backup);
    if (checks.iCloud == OnOff::off)
        done.append(SellItem::icloud);
    if (checks.findMy == OnOff::off)
        done.append(SellItem::findMy);
    // An unknown Bluetooth count is an empty optional, which never equals 0, so it leaves the item
    // unticked.
    if (checks.pairedBT == 0)
        done.append(SellItem::bluetooth);
    return done;
}

std::optional<Finding> finding(SellItem item, const std::optional<SellChecks>& checks, const QDateTime& now)
{
    if (!checks)
        return std::nullopt;
    const SellChecks& c = *checks;
    switch (item) {
    case SellItem::backup:
        // When no date was found, the stored reason text goes through L here, at display time, and
        // the item warns.
        if (!c.lastBackup)
            return Finding{L(c.backupText), Level::warn};
        // The date is shown in local time. The level stays ok until the backup is strictly older
        // than seven days.
        return Finding{
            L("Lần gần nhất: %@",
              fmt(QStringLiteral("dd/MM/yyyy"), QStringLiteral("yMMMd")).format(c.lastBackup->toLocalTime())),
            staleBackup(*c.lastBackup, now) ? Level::warn : Level::ok};
    case SellItem::icloud:
        switch (c.iCloud) {
        case OnOff::on:
            return Finding{L("Vẫn đang đăng nhập"), Level::warn};
        case OnOff::off:
        // Partial gives an ok finding even though doneByFacts ticks only off, so such an item
        // reads ok yet stays unticked.
        case OnOff::partial:
            return Finding{L("Đã đăng xuất"), Level::ok};
        case OnOff::unknown:
            break;
        }
        return std::nullopt;
    case SellItem::findMy:
        switch (c.findMy) {
        case OnOff::on:
            // Find My still on rates bad, a step above the iCloud item's warn.
            return Finding{L("Vẫn đang bật"), Level::bad};
        case OnOff::off:
        case OnOff::partial:
            return Finding{L("Đã tắt"), Level::ok};
        case OnOff::unknown:
            break;
        }
        return std::nullopt;
    case SellItem::bluetooth:
        // An unknown count gives no finding. Zero is ok, and any other count warns and shows the
        // number.
        if (!c.pairedBT)
            return std::nullopt;
        if (*c.pairedBT == 0)
            return Finding{L("Không còn thiết bị nào"), Level::ok};
        return Finding{L("Còn %@ thiết bị đã ghép đôi", *c.pairedBT), Level::warn};
    case SellItem::messages:
    case SellItem::appStore:
    case SellItem::erase:
        break;
    }
    return std::nullopt;
}

QString recheckTitle(bool reading)
{
    return reading ? L("Đang đọc…") : L("Kiểm tra lại");
}

QString progressText(int done, int total)
{
    return L("%@/%@ việc đã xong", done, total);
}

QString tickToolTip(bool ticked)
{
    return ticked ? L("Bỏ đánh dấu") : L("Đánh dấu đã làm");
}

Action action(SellItem item)
{
    const auto pane = [](const char* id) {
        return Action{L("Mở Cài đặt"), Action::pane, QString::fromLatin1(id)};
    };
    const auto app = [](const char* id) { return Action{L("Mở app"), Action::app, QString::fromLatin1(id)}; };
    switch (item) {
    case SellItem::backup:
        return pane("com.apple.Time-Machine-Settings.extension");
    case SellItem::icloud:
    case SellItem::findMy:
        return pane("com.apple.systempreferences.AppleIDSettings");
    case SellItem::messages:
        return app("com.apple.MobileSMS");
    case SellItem::appStore:
        return app("com.apple.AppStore");
    case SellItem::bluetooth:
        return pane("com.apple.BluetoothSettings");
    case SellItem::erase:
        break;
    }
    // Erase leaves the switch and falls through to the reset pane.
    return pane("com.apple.Transfer-Reset-Settings.extension");
}

} // namespace SellRules
