// Geometry: where a window's client (0, 0) lies in its top-level window's client area, and
// the part of its client area that can show there (ancestors, visibility, window regions).
// Internal to platform/window/ (WindowState.cpp).
#pragma once

#include "platform/graphics/Region.h"

namespace plat::window {

struct Window;

POINT OriginInTop(const Window& window);
gfx::Region VisibleRegionInTop(const Window& window, bool clipChildren);
bool IsEffectivelyVisible(const Window& window);

}  // namespace plat::window
