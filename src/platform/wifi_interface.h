#pragma once

#include <QString>

#include <optional>

// The machine's Wi‑Fi interface: its name and whether its radio is powered on.
struct WifiInterface {
    QString name;
    bool powerOn = false;

    bool operator==(const WifiInterface&) const = default;
};

// The first wireless network interface; absent when there is none.
std::optional<WifiInterface> defaultWifiInterface(const QString& root = QStringLiteral("/"));
