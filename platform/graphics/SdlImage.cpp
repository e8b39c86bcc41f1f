/*
 * Turns an image SDL has decoded into a Surface: the image is converted to 32-bit ARGB, locked,
 * and copied row by row with its alpha kept or forced opaque. A failed conversion, size check or
 * lock yields no surface, and the owning types release what was acquired on each path.
 */
#include "platform/graphics/SdlImage.h"

#include <climits>

#include "platform/graphics/BmpDecoder.h"

namespace plat::gfx {
namespace {

// Holds an SDL surface locked for as long as its pixels are read.
class SurfaceLock {
public:
    explicit SurfaceLock(SDL_Surface& surface) : m_surface(surface), m_locked(SDL_LockSurface(&surface) == 0) { }
    ~SurfaceLock()
    {
        // A failed lock must not be paired with an unlock.
        if (m_locked)
            SDL_UnlockSurface(&m_surface);
    }
    SurfaceLock(const SurfaceLock&) = delete;
    SurfaceLock& operator=(const SurfaceLock&) = delete;

    bool Locked() const { return m_locked; }

private:
    SDL_Surface& m_surface;
    bool m_locked;
};

}  // namespace

SdlStreamPtr ReadStreamOver(std::span<const std::uint8_t> bytes)
{
    // The stream's length is an int, so a larger size would be cut by the cast below.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX))
        return nullptr;
    return SdlStreamPtr(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())));
}

std::optional<Surface> SurfaceFromSdl(SDL_Surface& image, SdlAlpha alpha)
{
    const SdlSurfacePtr argb(SDL_ConvertSurfaceFormat(&image, SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb || !BitmapSizeIsSane(argb->w, argb->h))
        return std::nullopt;
    // Declared after argb, so it is destroyed first and the surface is unlocked before it is
    // freed.
    const SurfaceLock lock(*argb);
    if (!lock.Locked())
        return std::nullopt;

    const bool keep = alpha == SdlAlpha::Keep;
    // OR-ing this in sets only the top byte: 0x00123456 becomes 0xFF123456 under Drop and stays as
    // it is under Keep.
    const std::uint32_t opaque = keep ? 0u : 0xFF000000u;
    std::optional<Surface> out(std::in_place, argb->w, argb->h, keep);
    std::uint32_t* const pixels = out->Pixels();
    for (int y = 0; y < argb->h; ++y) {
        // SDL's pitch counts bytes and may include padding, so the row is found on a byte pointer;
        // Stride() counts pixels.
        const auto* src = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(argb->pixels) + static_cast<std::size_t>(y) * argb->pitch);
        std::uint32_t* dst = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(out->Stride());
        for (int x = 0; x < argb->w; ++x)
            dst[x] = src[x] | opaque;
    }
    return out;
}

}  // namespace plat::gfx
