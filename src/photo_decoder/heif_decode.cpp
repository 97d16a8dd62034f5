/*
 * Decodes a HEIF picture's primary image through libheif into a QImage sized by
 * PhotoDecode::fitted. Heif owns the libheif context, image handle and decoded image, and its
 * destructor releases them whichever way decode returns. decode checks the image's dimensions from
 * the handle before decoding, so an oversized picture is refused without its pixels ever being
 * decoded. It then wraps libheif's interleaved RGBA plane in a QImage and copies or scales it out
 * before Heif frees the buffer.
 */
#include "photo_decoder/heif_decode.h"

#include "valuation/photo_decode.h"

#include <libheif/heif.h>

#include <cstdint>

namespace HeifDecode {

using PhotoTools::Reject;

namespace {

// libheif's own limit on a side, behind the pixel test.
constexpr int kHeifSideLimit = 32768;

// The context is allocated as the object is built; a failed allocation leaves ctx null, which open
// checks for.
struct Heif {
    heif_context* ctx = heif_context_alloc();
    heif_image_handle* handle = nullptr;
    heif_image* image = nullptr;
    Heif() = default;
    Heif(const Heif&) = delete;
    Heif& operator=(const Heif&) = delete;
    ~Heif()
    {
        if (image)
            heif_image_release(image);
        if (handle)
            heif_image_handle_release(handle);
        heif_context_free(ctx);
    }
    bool open(const QByteArray& bytes)
    {
        if (!ctx)
            return false;
        heif_context_set_maximum_image_size_limit(ctx, kHeifSideLimit);
        // Reading without a copy makes libheif use the bytes' own buffer, so those bytes must
        // outlive the Heif; this holds because decode's Heif is a local variable and the bytes
        // belong to the caller.
        if (heif_context_read_from_memory_without_copy(ctx, bytes.constData(), size_t(bytes.size()), nullptr)
                .code != heif_error_Ok)
            return false;
        return heif_context_get_primary_image_handle(ctx, &handle).code == heif_error_Ok;
    }
};

} // namespace

std::variant<QImage, Reject> decode(const QByteArray& bytes)
{
    Heif heif;
    if (!heif.open(bytes))
        return Reject::unreadable;
    // The sides are widened to 64 bits so their product cannot overflow for any pair of int sides.
    const std::int64_t w = heif_image_handle_get_width(heif.handle);
    const std::int64_t h = heif_image_handle_get_height(heif.handle);
    if (w <= 0 || h <= 0)
        return Reject::unreadable;
    if (w * h > PhotoTools::kMaxPixels)
        return Reject::tooManyPixels;
    // Default options apply the stored rotation and mirroring.
    if (heif_decode_image(heif.handle, &heif.image, heif_colorspace_RGB, heif_chroma_interleaved_RGBA,
                          nullptr)
            .code != heif_error_Ok)
        return Reject::unreadable;
    // The row stride libheif returns can be larger than four bytes times the width, so it is
    // passed to QImage as it is.
    int stride = 0;
    const uint8_t* plane = heif_image_get_plane_readonly(heif.image, heif_channel_interleaved, &stride);
    const int pw = heif_image_get_width(heif.image, heif_channel_interleaved);
    const int ph = heif_image_get_height(heif.image, heif_channel_interleaved);
    if (!plane || pw <= 0 || ph <= 0)
        return Reject::unreadable;
    const QImage view(plane, pw, ph, stride, QImage::Format_RGBA8888);
    const QSize target = PhotoDecode::fitted(view.size());
    // scaled and copy both detach from libheif's buffer before it is released.
    return target == view.size() ? view.copy()
                                 : view.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace HeifDecode
