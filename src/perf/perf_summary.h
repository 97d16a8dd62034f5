#pragma once

#include "platform/user_defaults.h"

#include <QString>

#include <optional>

// The last SSD and RAM results in one line, SSD first: "SSD ghi 1.234 / đọc 2.999 MB/s · RAM 0 lỗi
// (4,0 GB)"; absent when nothing is stored. In the interface language of the moment.
std::optional<QString> perfSummaryLine(const UserDefaults& store);
