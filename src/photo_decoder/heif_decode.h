#pragma once

#include "valuation/photo_limits.h"

#include <QByteArray>
#include <QImage>

#include <variant>

// HEIF through libheif, only ever inside the photo decoder: a library that can abort on a hostile
// file is never called in the program itself.
namespace HeifDecode {

// The primary image, upright, fitted within kMaxSide; the reason when it is refused.
std::variant<QImage, PhotoTools::Reject> decode(const QByteArray& bytes);

} // namespace HeifDecode
