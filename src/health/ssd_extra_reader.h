#pragma once

#include "foundation/plist_value.h"
#include "foundation/tool_runner.h"
#include "health/ssd_info.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The internal drive's facts beyond the S.M.A.R.T. record.
namespace SSDExtraReader {

// From the chosen entry of the NVMe report (or none), the "IOBlockStorageDevice" registry entries
// in registry order, the file-system type name of "/", whether "/" is encrypted and whether
// FileVault is on.
SSDExtra read(const PlistValue* nvmeItem, const QList<PlistValue>& blockStorageDevices,
              const std::optional<QString>& fsTypeName, std::optional<bool> encrypted,
              std::optional<bool> fileVault);

// fdesetup's answer: on, off, or absent when it gives none (also where the tool does not exist).
std::optional<bool> fileVaultOn(const ToolRunner& run = runTool);

} // namespace SSDExtraReader

// One phrase per set critical-warning bit 0...4, in bit order, already translated.
QStringList criticalWarningText(int bits);
