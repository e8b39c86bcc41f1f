// The largest DPI at which the program's dialogs fit the screen, for a projector or a large
// screen across a room: every dialog template is laid out as BuildDialog lays it out (its
// font's base units at that DPI), so what is measured here is what will open.

#include <algorithm>

#include "platform/api/DialogTemplate.h"
#include "platform/api/Resource.h"
#include "platform/graphics/Font.h"
#include "platform/window/DialogLayout.h"
#include "platform/window/ScreenFit.h"
#include "platform/window/Window.h"
#include "platform/window/WindowSystem.h"

namespace plat::window {

namespace {

SIZE TemplateSizeAt(const DialogTemplate& t, int dpi)
{
    const RECT r = TemplateRectAt(t, dpi);
    return SIZE {r.right - r.left, r.bottom - r.top};
}

bool FitsAt(const std::vector<const DialogTemplate*>& templates, int dpi, const RECT& workArea, const RECT& frame)
{
    const int width = workArea.right - workArea.left;
    const int height = workArea.bottom - workArea.top;
    for (const DialogTemplate* t : templates) {
        SIZE size = TemplateSizeAt(*t, dpi);
        if ((t->style & WS_CAPTION) == WS_CAPTION) {
            size.cx += frame.left + frame.right;
            size.cy += frame.top + frame.bottom;
        }
        if (size.cx > width || size.cy > height)
            return false;
    }
    return true;
}

}  // namespace

int LargestFittingDpi(RECT workArea, RECT frame, int minDpi, int maxDpi)
{
    std::vector<const DialogTemplate*> templates;
    for (const UINT id : ResourceIds(RT_DIALOG))
        if (const ResourceEntry* e = FindResourceEntry(nullptr, MAKEINTRESOURCE(id), RT_DIALOG);
            e && e->data && e->size >= sizeof(DialogTemplate))
            templates.push_back(static_cast<const DialogTemplate*>(e->data));
    // A layout only grows with the DPI, so the first that fits from the top is the largest.
    for (int dpi = maxDpi; dpi > minDpi; --dpi)
        if (FitsAt(templates, dpi, workArea, frame))
            return dpi;
    return minDpi;
}

RECT KeptOnScreen(RECT client, bool framed)
{
    display::DisplayBackend* backend = State().backend;
    if (!backend)
        return client;
    const RECT work = backend->WorkArea();
    const RECT frame = framed ? backend->FrameExtents() : RECT {0, 0, 0, 0};
    // A window manager puts the frame's corner, not the client area's, where a new window is
    // asked for (as X11's do; a classic dialog's frame goes at its owner's client corner too),
    // so the whole frame lies below and right of that corner. Up and left by what would lie
    // beyond the right and bottom edges, but never past the left and top ones: a dialog larger
    // than the screen keeps its title bar on it.
    const LONG width = client.right - client.left + frame.left + frame.right;
    const LONG height = client.bottom - client.top + frame.top + frame.bottom;
    const LONG x = std::max<LONG>(work.left, std::min<LONG>(client.left, work.right - width));
    const LONG y = std::max<LONG>(work.top, std::min<LONG>(client.top, work.bottom - height));
    const LONG moveX = std::min<LONG>(0, x - client.left);
    const LONG moveY = std::min<LONG>(0, y - client.top);
    return RECT {client.left + moveX, client.top + moveY, client.right + moveX, client.bottom + moveY};
}

}  // namespace plat::window
