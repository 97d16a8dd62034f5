#pragma once

#include "platform/login_item.h"

#include <QString>

#include <optional>

// The program's own login item for the user: "Đang tắt", "Đang bật", "Chờ bạn cho phép trong Cài
// đặt", "Không khả dụng (bản chưa cài vào Ứng dụng)", or the untranslated "—" when unknown.
QString loginStatusText(std::optional<LoginItemStatus> status);
// Read afresh on every call.
QString selfLoginStatus();
