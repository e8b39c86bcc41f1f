// Icons as the window system needs them beyond LoadIcon and DrawIcon.
#pragma once

#include "platform/api/Types.h"
#include "platform/display/DisplayBackend.h"

namespace plat::gfx {

// The ARGB pixels of the icon's 32 x 32 image (size 32) or 16 x 16 image (size 16; the 32 x 32
// image scaled down when the icon has none). Icons are never freed, so the view stays valid.
// An empty view for a handle that is not an icon.
plat::display::PixelView IconImage(HICON icon, int size);

}  // namespace plat::gfx
