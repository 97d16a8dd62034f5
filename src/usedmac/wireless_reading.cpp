/*
 * Builds each reading's display text through L at the moment it is asked for, so the text follows
 * the current language rather than the one in use when the state was read.
 */
#include "usedmac/wireless_reading.h"

#include "foundation/lang.h"

QString WifiReading::text() const
{
    switch (state) {
    case State::unread:
        return QStringLiteral("—");
    case State::pending:
        return L("Đang đọc…");
    case State::on:
        // An empty interface name falls back to the plain word Wi‑Fi.
        return L("Đang bật (%@)", name.isEmpty() ? QStringLiteral("Wi‑Fi") : name);
    case State::off:
        return L("Đang tắt");
    case State::noCard:
        return L("Không thấy card Wi‑Fi");
    }
    return {};
}

QString BluetoothReading::text() const
{
    switch (state) {
    case State::unread:
        return QStringLiteral("—");
    case State::pending:
        return L("Đang đọc…");
    case State::on:
        // The count is added only from one connected device upward, so zero connections give the
        // bare on text.
        return connected >= 1 ? L("Đang bật") + L(" · %@ thiết bị đang kết nối", connected) : L("Đang bật");
    case State::off:
        return L("Đang tắt");
    case State::unreadable:
        return L("Không đọc được");
    }
    return {};
}
