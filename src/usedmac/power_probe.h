#pragma once

#include "foundation/plist_value.h"

#include <QString>

#include <cstdint>
#include <optional>

// The external power adapter as the ports step shows it, kept as facts.
struct AdapterReading {
    bool connected = false;
    std::optional<std::int64_t> watts; // when the adapter reports them

    // "Đang nhận sạc · 96 W", "Đang nhận sạc", or the no-charger text; built when shown.
    QString text() const;
    bool operator==(const AdapterReading&) const = default;
};

namespace PowerProbe {

// From the power-source service's adapter details: "Watts" counts only as an integer.
AdapterReading fromDetails(const std::optional<PlistValue>& details);
AdapterReading adapter(const QString& root = QStringLiteral("/"));
QString adapterText(const QString& root = QStringLiteral("/"));

} // namespace PowerProbe
