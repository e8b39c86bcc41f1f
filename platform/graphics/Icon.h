// Icons as the window system needs them beyond LoadIcon and DrawIcon.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>

#include "platform/api/Types.h"
#include "platform/display/DisplayBackend.h"
#include "platform/graphics/Surface.h"

namespace plat::gfx {

// What an icon keeps: its images with straight (not premultiplied) alpha.
struct IconImages {
    Surface large;  // 32 x 32
    Surface small;  // 16 x 16
    // Every entry that decoded, by size: the sources of the other sizes DrawIcon asks for.
    std::map<int, Surface> entries;
    // Those other sizes, made on first use and kept, as the icon is.
    std::map<int, Surface> resampled;
};

// SM_CXICON and SM_CYICON: 32 pixels at 96 DPI, scaled with the screen's DPI.
int IconSize();

// The images LoadIcon makes of an .ico file. For each size, the entry of exactly that size with
// the most colours that decodes; without a 32 x 32 one, the largest that decodes, resampled;
// without a 16 x 16 one, the 32 x 32 image scaled down. An entry is used only when its image's
// own header (BMP info header, PNG IHDR) gives the directory's size, and a PNG entry only when
// its chunks hold together within the entry's bytes. nullopt when no entry decodes.
std::optional<IconImages> DecodeIcoFile(std::span<const std::uint8_t> file);

// The image DrawIcon draws at size x size: 32 and 16 as above; any other size from the entry
// of exactly that size, else from the smallest entry at least that large (the largest when
// none is), resampled to the nearest pixel so that the icon stays sharp.
const Surface& IconImageAt(IconImages& images, int size);

// The ARGB pixels of the icon's 32 x 32 image (size 32) or 16 x 16 image (size 16; the 32 x 32
// image scaled down when the icon has none). Icons are never freed, so the view stays valid.
// An empty view for a handle that is not an icon.
plat::display::PixelView IconImage(HICON icon, int size);

}  // namespace plat::gfx
