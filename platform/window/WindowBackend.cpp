// A top-level window at the backend.

#include "platform/window/WindowBackend.h"

#include <algorithm>

#include "platform/runtime/CodePage.h"
#include "platform/window/FullScreen.h"
#include "platform/window/Window.h"

namespace plat::window {

display::DisplayBackend* BackendShowing(const Window& w)
{
    display::DisplayBackend* installed = State().backend;
    // An ID has meaning only to the backend that gave it out, so the backend pointers must match
    // too.
    if (installed && w.top && w.top->backend == installed && w.top->backendId)
        return installed;
    return nullptr;
}

std::unique_ptr<gfx::Surface> NewTopSurface(
    int width, int height, display::DisplayBackend* backend, display::WindowId backendWindow)
{
    // Raised before LendPixels is called, so that the lent memory and the surface have the same
    // size.
    width = std::max(1, width);
    height = std::max(1, height);
    return std::make_unique<gfx::Surface>(
        width, height, backend && backendWindow ? backend->LendPixels(backendWindow, width, height) : nullptr);
}

display::WindowDesc BackendDescOf(const Window& w)
{
    display::WindowDesc desc;
    desc.x = w.rect.left;
    desc.y = w.rect.top;
    desc.width = w.Width();
    desc.height = w.Height();
    desc.captionUtf8 = Cp932ToUtf8(w.text);
    // An owner made on another backend is left out, since its ID would mean nothing to this one.
    if (WindowPtr owner = Find(w.owner); owner && owner->top && owner->top->backend == w.top->backend)
        desc.owner = owner->top->backendId;
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so both are compared: a window with just
    // a border has no caption.
    desc.hasCaption = (w.style & WS_CAPTION) == WS_CAPTION && !CoversOwnerContent(w);
    desc.minimizeBox = (w.style & WS_MINIMIZEBOX) != 0;
    desc.maximizeBox = (w.style & WS_MAXIMIZEBOX) != 0;
    return desc;
}

}  // namespace plat::window
