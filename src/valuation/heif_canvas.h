#pragma once

#include <QByteArray>
#include <QSize>

#include <cstdint>
#include <optional>

// What a HEIF's item boxes say before anything is decoded, read by our own box reader: the stored
// size of the primary image, and what a decoder would build at a size of the file's own choosing.
// libheif builds a grid or an overlay at the output size in the item's data, which need not match
// the size it reports for the image, so these sizes are read from the item data.
namespace HeifCanvas {

struct Layout {
    // The primary item's stored size (its 'ispe' property); invalid when the file names no primary
    // item or gives it no size.
    QSize primary;
    // The most pixels (width × height) that any grid or overlay item declares; 0 when it has none.
    std::uint64_t largestCanvas = 0;
    // A grid, overlay or identity item refers to no image at all, or to an item that is no image.
    bool derivedFromNothing = false;
};

// Empty when the file's item boxes, or the data of a grid or overlay item, cannot be read.
std::optional<Layout> read(const QByteArray& bytes);
// read's largestCanvas.
std::optional<std::uint64_t> largestPixels(const QByteArray& bytes);

} // namespace HeifCanvas
