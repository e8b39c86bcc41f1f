// Decoding .bmp files and the device-independent bitmaps inside .ico files into surfaces.
// Headers are checked here before any decoder sees the bytes, so bad data (truncated files,
// impossible sizes, offsets past the end) gives nullopt, never an over-read or a huge
// allocation.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/graphics/Surface.h"

namespace plat::gfx {

// At most 16384 pixels a side and 64 MiB of pixels.
bool BitmapSizeIsSane(long long width, long long height);

// A whole .bmp file (14-byte file header, info header of 12, 40, 52, 56, 108 or 124 bytes;
// 1, 4, 8, 16, 24 or 32 bits per pixel; BI_RGB or BI_BITFIELDS; either row order) as an
// opaque surface. A colour index past the colour table takes the table's first colour.
// With keepAlpha, a 32-bit file's fourth byte becomes the surface's alpha (an alpha surface).
std::optional<Surface> DecodeBmpFile(std::span<const std::uint8_t> file, bool keepAlpha = false);

}  // namespace plat::gfx
