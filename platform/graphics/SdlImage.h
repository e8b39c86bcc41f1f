// SDL's image objects as owned values, and the one way an image SDL decoded becomes our
// surface. Internal to the graphics layer: the .bmp decoder (and so the .ico entries wrapped
// as .bmp) uses it.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "platform/graphics/Surface.h"

namespace plat::gfx {

struct SdlSurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
struct SdlStreamDeleter {
    void operator()(SDL_RWops* stream) const { SDL_RWclose(stream); }
};
using SdlSurfacePtr = std::unique_ptr<SDL_Surface, SdlSurfaceDeleter>;
using SdlStreamPtr = std::unique_ptr<SDL_RWops, SdlStreamDeleter>;

// A read-only stream over bytes that must outlive it. Null when SDL cannot make one or the
// bytes are more than its int-sized length can say.
SdlStreamPtr ReadStreamOver(std::span<const std::uint8_t> bytes);

enum class SdlAlpha {
    Drop,  // an opaque surface: every pixel's alpha becomes 0xFF
    Keep,  // an alpha surface with the image's own straight alpha
};

// The image as a surface of the same size, whatever SDL's pixel format. nullopt when its size
// is not one BitmapSizeIsSane accepts, or SDL cannot convert or lock it.
std::optional<Surface> SurfaceFromSdl(SDL_Surface& image, SdlAlpha alpha);

}  // namespace plat::gfx
