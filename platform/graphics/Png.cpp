#include "platform/graphics/Png.h"

#include <SDL_image.h>

#include "platform/graphics/SdlImage.h"

namespace plat::gfx {

bool WritePng(const std::string& path, plat::display::PixelView view)
{
    if (!view.pixels || view.width <= 0 || view.height <= 0 || view.stride < view.width)
        return false;
    // SDL only reads through the surface; it is made over the caller's pixels without a copy.
    const SdlSurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(view.pixels),
        view.width, view.height, 32, view.stride * 4, SDL_PIXELFORMAT_RGB888));
    return surface && IMG_SavePNG(surface.get(), path.c_str()) == 0;
}

std::optional<Surface> ReadPng(const std::string& path)
{
    const SdlSurfacePtr loaded(IMG_Load(path.c_str()));
    if (!loaded)
        return std::nullopt;
    return SurfaceFromSdl(*loaded, SdlAlpha::Drop);
}

}  // namespace plat::gfx
