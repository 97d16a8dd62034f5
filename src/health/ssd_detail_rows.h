#pragma once

#include "foundation/detail_item.h"
#include "health/ssd_info.h"

#include <QList>
#include <QString>

// The drive's facts as detail rows: the extra facts (model, firmware, connection, link, capacity,
// file system, encryption, TRIM), then the S.M.A.R.T. figures when the log was read. Pure; texts
// in the interface language of the moment, every row with a fresh id.
QList<DetailItem> ssdDetailRows(const SSDInfo& ssd);

namespace SSDDetailText {

// Data units of the S.M.A.R.T. log (1000 × 512 bytes) in terabytes, one decimal: "12,3 TB";
// "—" for a figure that is not a finite number.
QString terabytes(double units);
// A counter of the log, whole and grouped: "1.234.567"; "—" when it is not a finite number within
// the signed 64-bit range.
QString count(double counter);

} // namespace SSDDetailText
