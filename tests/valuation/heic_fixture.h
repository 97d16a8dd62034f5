/*
 * Builds an in-memory HEIC test image through libheif. It allocates a context, an encoder and an
 * RGB image, paints the left half red and the right half blue, encodes at lossy quality 80 and
 * streams the written file into a QByteArray. It then releases whatever was allocated.
 */
#pragma once

#include <QByteArray>

#include <libheif/heif.h>

namespace PhotoFixtures {

// A HEIC of w × h made with libheif's HEVC encoder; empty where the encoder is missing.
inline QByteArray heic(int w, int h)
{
    // With no HEVC encoder nothing is allocated, and the empty result tells callers to skip.
    if (!heif_have_encoder_for_format(heif_compression_HEVC))
        return {};
    heif_context* ctx = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    heif_image* image = nullptr;
    QByteArray out;
    if (heif_context_get_encoder_for_format(ctx, heif_compression_HEVC, &encoder).code == heif_error_Ok &&
        heif_image_create(w, h, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image).code ==
            heif_error_Ok &&
        heif_image_add_plane(image, heif_channel_interleaved, w, h, 8).code == heif_error_Ok) {
        int stride = 0;
        uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Interleaved RGB takes 3 bytes per pixel, and rows advance by the plane's stride
                // rather than w × 3; ptrdiff_t keeps large offsets out of int arithmetic.
                uint8_t* px = plane + std::ptrdiff_t(y) * stride + std::ptrdiff_t(x) * 3;
                px[0] = x < w / 2 ? 255 : 0;
                px[1] = 0;
                px[2] = x < w / 2 ? 0 : 255;
            }
        heif_encoder_set_lossy_quality(encoder, 80);
        if (heif_context_encode_image(ctx, image, encoder, nullptr, nullptr).code == heif_error_Ok) {
            heif_writer writer{};
            writer.writer_api_version = 1;
            // The capture-less lambda converts to the plain function pointer the writer needs, and
            // the output array arrives through the user pointer.
            writer.write = [](heif_context*, const void* data, size_t size, void* user) {
                static_cast<QByteArray*>(user)->append(static_cast<const char*>(data), qsizetype(size));
                return heif_error{heif_error_Ok, heif_suberror_Unspecified, ""};
            };
            heif_context_write(ctx, &writer, &out);
        }
    }
    if (image)
        heif_image_release(image);
    if (encoder)
        heif_encoder_release(encoder);
    heif_context_free(ctx);
    return out;
}

} // namespace PhotoFixtures
