#pragma once

#include <QString>

// The Wi‑Fi state as read, kept as facts: its text is built when shown, in the language of that
// moment.
struct WifiReading {
    enum class State {
        unread,  // "—": nothing read yet
        pending, // "Đang đọc…"
        on,      // "Đang bật (name)"
        off,     // "Đang tắt"
        noCard,  // "Không thấy card Wi‑Fi"
    };
    State state = State::unread;
    QString name; // the interface's, while on; may be empty

    QString text() const;
    bool operator==(const WifiReading&) const = default;
};

// The Bluetooth state as read, kept as facts like the Wi‑Fi state.
struct BluetoothReading {
    enum class State {
        unread,     // "—"
        pending,    // "Đang đọc…"
        on,         // "Đang bật", " · n thiết bị đang kết nối" with connections
        off,        // "Đang tắt"
        unreadable, // "Không đọc được"
    };
    State state = State::unread;
    int connected = 0; // devices connected while on

    QString text() const;
    bool operator==(const BluetoothReading&) const = default;
};
