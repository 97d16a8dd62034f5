#pragma once

#include <QString>

#include <array>
#include <optional>

// The junk categories; their order is the scan order and the order of every per-category list.
enum class JunkKind { caches, downloads, logs, trash, iosBackup };

inline constexpr std::array<JunkKind, 5> kAllJunkKinds = {
    JunkKind::caches, JunkKind::downloads, JunkKind::logs, JunkKind::trash, JunkKind::iosBackup};

// The stable key: "caches", "downloads", "logs", "trash", "iosBackup".
QString rawValue(JunkKind kind);
std::optional<JunkKind> junkKindFromRaw(const QString& raw);
// The category's name in the interface language.
QString title(JunkKind kind);
