/*
 * Gathers the internal drive's extra facts from the chosen NVMe report entry, the block-storage
 * registry entries and the start-up volume's file-system facts, and asks fdesetup whether
 * FileVault is on. read() lets the NVMe report fill its fields first, and the registry can then
 * override the interconnect and protocol and fill a missing firmware. criticalWarningText() turns
 * the log's critical-warning bits into translated phrases.
 */
#include "health/ssd_extra_reader.h"

#include "foundation/lang.h"

namespace SSDExtraReader {

namespace {

// Absent for a non-text value and for an empty text, so an empty report field counts as not read.
std::optional<QString> nonEmptyText(const PlistValue& value)
{
    const QString* text = value.text();
    if (!text || text->isEmpty())
        return std::nullopt;
    return *text;
}

// Unlike nonEmptyText, keeps an empty text as present; only the registry fields use it.
std::optional<QString> text(const PlistValue& value)
{
    if (const QString* t = value.text())
        return *t;
    return std::nullopt;
}

} // namespace

SSDExtra read(const PlistValue* nvmeItem, const QList<PlistValue>& blockStorageDevices,
              const std::optional<QString>& fsTypeName, std::optional<bool> encrypted,
              std::optional<bool> fileVault)
{
    SSDExtra x;
    if (nvmeItem) {
        const PlistValue& item = *nvmeItem;
        x.firmware = nonEmptyText(item["device_revision"]);
        x.linkSpeed = nonEmptyText(item["spnvme_linkspeed"]);
        x.linkWidth = nonEmptyText(item["spnvme_linkwidth"]);
        // Set only when the field is text: "Yes" in any letter case gives true, any other text
        // false, and a missing field leaves TRIM absent.
        if (const QString* trim = item["spnvme_trim_support"].text())
            x.trim = trim->toLower() == u"yes";
        x.capacityBytes = item["size_in_bytes"].integer();
        x.protocolName = QStringLiteral("NVMe");
    }

    // The first internal device gives the interconnect; every later internal NVMe one replaces it.
    for (const PlistValue& device : blockStorageDevices) {
        const PlistValue& protocol = device["Protocol Characteristics"];
        if (!protocol.dict())
            continue;
        const QString* location = protocol["Physical Interconnect Location"].text();
        if (!location || *location != u"Internal")
            continue;
        // A missing or non-boolean flag counts as not NVMe-capable, so such a device can only give
        // the interconnect when it is the first internal one.
        const bool nvmeCapable = device["NVMe SMART Capable"].boolean().value_or(false);
        if (!x.interconnect || nvmeCapable)
            x.interconnect = text(protocol["Physical Interconnect"]);
        if (nvmeCapable) {
            // Firmware from the NVMe report wins; the registry fills it only when the report gave
            // none.
            if (!x.firmware)
                x.firmware = text(device["Firmware Revision"]);
            x.protocolName = QStringLiteral("NVMe");
        }
    }

    // "apfs" in any case becomes "APFS", any other name is upper-cased ("hfs" gives "HFS"); an
    // empty or absent name leaves the file system absent.
    if (fsTypeName && !fsTypeName->isEmpty())
        x.fileSystem = fsTypeName->compare(u"apfs", Qt::CaseInsensitive) == 0 ? QStringLiteral("APFS")
                                                                              : fsTypeName->toUpper();
    x.encrypted = encrypted;
    x.fileVault = fileVault;
    return x;
}

std::optional<bool> fileVaultOn(const ToolRunner& run)
{
    // Only the standard output is searched, "On" before "Off"; output with neither phrase, or none
    // at all, gives absent.
    const ToolResult r = run(QStringLiteral("/usr/bin/fdesetup"), {QStringLiteral("status")}, 20);
    if (r.out.contains(u"FileVault is On"))
        return true;
    if (r.out.contains(u"FileVault is Off"))
        return false;
    return std::nullopt;
}

} // namespace SSDExtraReader

// Bits above 0x10 are ignored. Example: 0x05 sets bits 0 and 2, giving two phrases in that order.
QStringList criticalWarningText(int bits)
{
    QStringList out;
    if (bits & 0x01)
        out.append(L("vùng dự phòng dưới ngưỡng"));
    if (bits & 0x02)
        out.append(L("nhiệt độ vượt ngưỡng"));
    if (bits & 0x04)
        out.append(L("ổ báo độ tin cậy giảm"));
    if (bits & 0x08)
        out.append(L("ổ chuyển sang chỉ đọc"));
    if (bits & 0x10)
        out.append(L("mạch giữ dữ liệu khi mất điện bị lỗi"));
    return out;
}
