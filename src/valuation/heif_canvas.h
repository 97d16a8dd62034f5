#pragma once

#include <QByteArray>

#include <cstdint>
#include <optional>

// The pictures a HEIF decode builds at a size of the file's own choosing. libheif builds a grid or an
// overlay at the output size in the item's data, which need not match the size it reports for the
// image, so these sizes are read from the file's boxes before anything is decoded.
namespace HeifCanvas {

// The most pixels (width × height) that any grid or overlay item of the file declares; 0 when it
// has none; empty when the file's item boxes, or the data of such an item, cannot be read.
std::optional<std::uint64_t> largestPixels(const QByteArray& bytes);

} // namespace HeifCanvas
