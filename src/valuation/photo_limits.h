#pragma once

#include <cstdint>

// The photo intake's limits and the kinds of picture it takes, shared by the program and the photo
// decoder.
namespace PhotoTools {

inline constexpr int kMaxPhotos = 8;
inline constexpr std::int64_t kMaxBytes = 50'000'000;
inline constexpr std::int64_t kMaxPixels = 100'000'000;
inline constexpr int kMaxSide = 1600;
inline constexpr int kQuality = 80;

enum class Reject { notImage, tooLarge, tooManyPixels, unreadable };

// The picture formats taken, as their bytes say.
enum class Format { jpeg, png, heif };

} // namespace PhotoTools
