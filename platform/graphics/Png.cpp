#include "platform/graphics/Png.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "platform/graphics/BmpDecoder.h"

namespace plat::gfx {

bool WritePng(const std::string& path, plat::display::PixelView view)
{
    if (!view.pixels || view.width <= 0 || view.height <= 0 || view.stride < view.width)
        return false;
    // SDL only reads through the surface; it is made over the caller's pixels without a copy.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(view.pixels), view.width,
        view.height, 32, view.stride * 4, SDL_PIXELFORMAT_RGB888);
    if (!surface)
        return false;
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

std::optional<Surface> ReadPng(const std::string& path)
{
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded)
        return std::nullopt;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb)
        return std::nullopt;
    std::optional<Surface> out;
    if (BitmapSizeIsSane(argb->w, argb->h) && SDL_LockSurface(argb) == 0) {
        out.emplace(argb->w, argb->h);
        for (int y = 0; y < argb->h; ++y) {
            const auto* src = reinterpret_cast<const std::uint32_t*>(
                static_cast<const std::uint8_t*>(argb->pixels) + static_cast<std::size_t>(y) * argb->pitch);
            std::uint32_t* dst = out->Pixels() + static_cast<std::size_t>(y) * static_cast<std::size_t>(argb->w);
            for (int x = 0; x < argb->w; ++x)
                dst[x] = src[x] | 0xFF000000u;
        }
        SDL_UnlockSurface(argb);
    }
    SDL_FreeSurface(argb);
    return out;
}

}  // namespace plat::gfx
