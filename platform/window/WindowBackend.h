// A top-level window at the backend: whether the installed backend shows it, what it is told
// of it, and the surface its pixels live in. Internal to platform/window/.
#pragma once

#include <memory>

#include "platform/display/DisplayBackend.h"
#include "platform/graphics/Surface.h"

namespace plat::window {

struct Window;

// The installed backend when it shows this window: a top-level window made on the backend
// installed now, with a window there; nullptr otherwise (a child, no backend, another one).
// Every call into the backend about one window goes through it.
display::DisplayBackend* BackendShowing(const Window& window);
// What the backend is told of a top-level window: place, caption, owner, frame.
display::WindowDesc BackendDescOf(const Window& topLevel);
// A top-level window's surface of width x height (at least 1 x 1), its pixels in the memory the
// backend lends its backend window (which the display server may read without a copy), or in
// memory of its own when the backend lends none.
std::unique_ptr<gfx::Surface> NewTopSurface(
    int width, int height, display::DisplayBackend* backend, display::WindowId backendWindow);

}  // namespace plat::window
