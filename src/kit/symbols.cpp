/*
 * Maps symbol names to icon resource paths through a fixed name-to-file table, turned into a hash
 * on the first lookup; names and files list the same table so it can be checked against the
 * shipped resources. Several names share one file: both memorychip rows use memory, and two
 * speaker rows use volume-up-fill.
 */
#include "kit/symbols.h"

#include <QHash>

namespace {

// One table row: a symbol name and its SVG file name, without directory or extension.
struct SymbolRow {
    const char* name;
    const char* file;
};

// Sorted by symbol name.
constexpr SymbolRow kSymbolRows[] = {
    {"apple.logo", "apple"},
    {"arrow.clockwise", "arrow-clockwise"},
    {"arrow.down.circle", "arrow-down-circle"},
    {"arrow.down.circle.fill", "arrow-down-circle-fill"},
    {"arrow.triangle.2.circlepath", "arrow-repeat"},
    {"arrow.up.circle", "arrow-up-circle"},
    {"arrow.uturn.right.circle", "skip-forward-circle"},
    {"bag.fill", "bag-fill"},
    {"battery.100.bolt", "battery-charging"},
    {"battery.75", "battery-full"},
    {"bolt.fill", "lightning-charge-fill"},
    {"bubble.left.and.bubble.right", "chat-dots"},
    {"bubble.left.and.bubble.right.fill", "chat-dots-fill"},
    {"building.2", "buildings"},
    {"building.2.fill", "buildings-fill"},
    {"cable.connector", "usb-c-fill"},
    {"camera.fill", "camera-fill"},
    {"chart.xyaxis.line", "graph-up"},
    {"checklist", "list-check"},
    {"checkmark", "check-lg"},
    {"checkmark.circle.fill", "check-circle-fill"},
    {"checkmark.seal", "patch-check"},
    {"checkmark.seal.fill", "patch-check-fill"},
    {"checkmark.shield.fill", "shield-fill-check"},
    {"chevron.left", "chevron-left"},
    {"chevron.right", "chevron-right"},
    {"circle", "circle"},
    {"clock.arrow.circlepath", "clock-history"},
    {"desktopcomputer", "pc-display"},
    {"display", "display"},
    {"doc.fill", "file-earmark-fill"},
    {"doc.text.fill", "file-earmark-text-fill"},
    {"dot.radiowaves.left.and.right", "broadcast"},
    {"envelope.fill", "envelope-fill"},
    {"eraser.fill", "eraser-fill"},
    {"exclamationmark.shield", "shield-exclamation"},
    {"exclamationmark.shield.fill", "shield-fill-exclamation"},
    {"exclamationmark.triangle.fill", "exclamation-triangle-fill"},
    {"eye", "eye"},
    {"flame", "fire"},
    {"folder.fill", "folder-fill"},
    {"gearshape", "gear"},
    {"gearshape.fill", "gear-fill"},
    {"globe", "globe"},
    {"hand.point.up.left.fill", "hand-index-fill"},
    {"hand.tap.fill", "hand-index-thumb-fill"},
    {"info.circle", "info-circle"},
    {"info.circle.fill", "info-circle-fill"},
    {"internaldrive", "device-hdd"},
    {"internaldrive.fill", "device-hdd-fill"},
    {"keyboard", "keyboard"},
    {"laptopcomputer", "laptop"},
    {"lightbulb", "lightbulb"},
    {"location.fill", "geo-alt-fill"},
    {"location.slash.fill", "geo-alt"},
    {"lock", "lock"},
    {"lock.fill", "lock-fill"},
    {"lock.icloud.fill", "cloud-check-fill"},
    {"lock.shield", "shield-lock"},
    {"lock.shield.fill", "shield-lock-fill"},
    {"magnifyingglass", "search"},
    {"memorychip", "memory"},
    {"memorychip.fill", "memory"},
    {"message.fill", "chat-fill"},
    {"mic.fill", "mic-fill"},
    {"music.note", "music-note-beamed"},
    {"number", "hash"},
    {"person.crop.circle", "person-circle"},
    {"person.crop.circle.badge.checkmark", "person-check-fill"},
    {"person.crop.circle.badge.xmark", "person-x-fill"},
    {"photo.on.rectangle.angled", "images"},
    {"pin", "pin-angle"},
    {"pin.fill", "pin-angle-fill"},
    {"power", "power"},
    {"powerplug", "plug"},
    {"powerplug.fill", "plug-fill"},
    {"questionmark.circle", "question-circle"},
    {"shield.lefthalf.filled", "shield-shaded"},
    {"sparkles", "stars"},
    {"speaker.fill", "volume-off-fill"},
    {"speaker.wave.2.fill", "volume-up-fill"},
    {"speaker.wave.3.fill", "volume-up-fill"},
    {"square.and.arrow.up", "box-arrow-up"},
    {"square.grid.2x2.fill", "grid-fill"},
    {"stethoscope", "heart-pulse"},
    {"tag.fill", "tag-fill"},
    {"thermometer.medium", "thermometer-half"},
    {"trash", "trash3"},
    {"trash.fill", "trash3-fill"},
    {"trash.square", "trash2"},
    {"waveform.path.ecg", "activity"},
    {"wifi", "wifi"},
    {"wrench.and.screwdriver.fill", "tools"},
    {"xmark.circle.fill", "x-circle-fill"},
    {"xmark.octagon.fill", "x-octagon-fill"},
    {"xmark.shield.fill", "shield-fill-x"},
};

// Built on the first call; as a function-local static, it is initialised once even if several
// threads call at the same time.
const QHash<QString, QString>& table()
{
    static const QHash<QString, QString> map = [] {
        QHash<QString, QString> m;
        // Every name and file in the table is ASCII, so Latin-1 decoding keeps them as written; a
        // name listed twice would keep the later row's file.
        for (const SymbolRow& row : kSymbolRows)
            m.insert(QString::fromLatin1(row.name), QString::fromLatin1(row.file));
        return m;
    }();
    return map;
}

} // namespace

namespace Symbols {

QString resourcePath(const QString& name)
{
    // The match is exact and case-sensitive, and a file name such as "gear" is not a symbol name,
    // so it finds nothing.
    const auto hit = table().constFind(name);
    // An unknown name gives an empty string rather than a path to a file that does not exist.
    if (hit == table().constEnd())
        return {};
    // For example, "checkmark" gives ":/icons/check-lg.svg".
    return QStringLiteral(":/icons/") + *hit + QStringLiteral(".svg");
}

// Returns one name per row, in table order.
QStringList names()
{
    QStringList out;
    for (const SymbolRow& row : kSymbolRows)
        out.append(QString::fromLatin1(row.name));
    return out;
}

QStringList files()
{
    QStringList out;
    for (const SymbolRow& row : kSymbolRows)
        out.append(QString::fromLatin1(row.file));
    // A file shared by several rows appears once, and the list is then sorted, so its order no
    // longer follows the table.
    out.removeDuplicates();
    out.sort();
    return out;
}

} // namespace Symbols
