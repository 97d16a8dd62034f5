#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

// The keys of a desktop entry file's [Desktop Entry] group (the desktop's autostart entries and
// application launchers), with the value escapes \s \n \t \r \\ undone. Other groups, comments,
// blank and malformed lines are left out; a key given twice keeps its last value.
struct DesktopEntry {
    QHash<QString, QString> keys; // "Name", "Name[vi]", "Exec" …

    QString value(const QString& key) const { return keys.value(key); }
    // A localised key as the desktop picks it for a language and country ("vi", "VN"):
    // key[vi_VN], else key[vi], else the key itself.
    QString localized(const QString& key, const QString& language, const QString& country) const;
    // "true" or "1", "false" or "0"; nothing for a missing key or any other value.
    std::optional<bool> boolean(const QString& key) const;
    // Whether the desktop starts it at login: neither `Hidden` nor switched off through
    // `X-GNOME-Autostart-enabled`.
    bool startsAtLogin() const;
    // The program `Exec` runs: its first word, or its first double-quoted argument with the quoting
    // undone; empty when there is none or the quote never closes.
    QString program() const;

    static DesktopEntry parse(const QByteArray& text);
};

struct DesktopEntryRead {
    std::optional<DesktopEntry> entry; // absent when the file could not be read
    QString skip;                      // why, for the log
};

namespace DesktopEntries {

inline constexpr qsizetype kMaxBytes = qsizetype{256} * 1024; // larger files are skipped unread

// Reads a regular file (a link to one is followed); a folder, a device, a pipe or a file over
// kMaxBytes is skipped without reading it.
DesktopEntryRead read(const QString& path);

} // namespace DesktopEntries
