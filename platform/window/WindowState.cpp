// A window's state as the program changes it: enabled, shown, text, position and size.

#include <algorithm>

#include "platform/graphics/Icon.h"
#include "platform/graphics/RegionObject.h"
#include "platform/window/Focus.h"
#include "platform/window/Geometry.h"
#include "platform/window/Paint.h"
#include "platform/window/Tell.h"
#include "platform/window/Window.h"
#include "platform/window/WindowBackend.h"

namespace plat::window {

namespace {

POINT ScreenOrigin(const Window& top)
{
    if (display::DisplayBackend* backend = BackendShowing(top))
        return backend->WindowPosition(top.top->backendId);
    return POINT {top.rect.left, top.rect.top};
}

}  // namespace

POINT OriginInTop(const Window& window)
{
    POINT origin {0, 0};
    const Window* w = &window;
    while (w && w->IsChild()) {
        origin.x += w->rect.left;
        origin.y += w->rect.top;
        w = Find(w->parent).Get();
    }
    return origin;
}

bool IsEffectivelyVisible(const Window& window)
{
    const Window* w = &window;
    while (w) {
        if (!w->Visible())
            return false;
        if (!w->IsChild())
            return true;
        w = Find(w->parent).Get();
    }
    return false;
}

gfx::Region VisibleRegionInTop(const Window& window, bool clipChildren)
{
    if (!IsEffectivelyVisible(window))
        return gfx::Region();
    POINT origin = OriginInTop(window);
    gfx::Region visible(origin.x, origin.y, origin.x + window.Width(), origin.y + window.Height());
    // Each ancestor clips to its own client area and window region.
    const Window* w = &window;
    while (w) {
        POINT o = OriginInTop(*w);
        visible.Intersect(RECT {o.x, o.y, o.x + w->Width(), o.y + w->Height()});
        if (w->windowRgn)
            if (gfx::Region* r = gfx::RegionFromHandle(w->windowRgn)) {
                gfx::Region shape = *r;
                shape.Translate(o.x, o.y);
                visible.Intersect(shape);
            }
        if (!w->IsChild())
            break;
        w = Find(w->parent).Get();
    }
    if (clipChildren || (window.style & WS_CLIPCHILDREN))
        for (HWND c : window.children)
            if (WindowPtr cw = Find(c); cw && cw->Visible())
                visible.Subtract(gfx::Region(origin.x + cw->rect.left, origin.y + cw->rect.top,
                    origin.x + cw->rect.right, origin.y + cw->rect.bottom));
    return visible;
}

}  // namespace plat::window

using namespace plat::window;

BOOL EnableWindow(HWND window, BOOL enable)
{
    WindowPtr w = Find(window);
    if (!w)
        return FALSE;
    const bool wasDisabled = !w->Enabled();
    if (wasDisabled == !enable)
        return wasDisabled ? TRUE : FALSE;
    if (enable) {
        w->style &= ~WS_DISABLED;
    } else {
        w->style |= WS_DISABLED;
        OnWindowDisabled(window);
    }
    if (WindowPtr again = Find(window); again && again->IsChild())
        TellControl(*again, {.kind = ChangeKind::Enable, .on = enable != FALSE});
    SendMessage(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
    if (enable)
        OnWindowEnabled(window);
    return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND window)
{
    WindowPtr w = Find(window);
    return w && w->Enabled() ? TRUE : FALSE;
}

BOOL ShowWindow(HWND window, int command)
{
    WindowPtr w = Find(window);
    if (!w)
        return FALSE;
    const bool wasVisible = w->Visible();
    const bool show = command != SW_HIDE;
    if (wasVisible == show)
        return wasVisible ? TRUE : FALSE;

    if (!show && w->IsChild()) {
        // The parent shows again where the child was.
        if (WindowPtr parent = Find(w->parent)) {
            RECT r = w->rect;
            InvalidateWindow(*parent, &r, true);
        }
    }
    w = Find(window);
    if (show)
        w->style |= WS_VISIBLE;
    else
        w->style &= ~WS_VISIBLE;
    if (plat::display::DisplayBackend* backend = BackendShowing(*w)) {
        // A top-level window reaches the screen with its first frame (PresentAll); one hidden
        // before then was never there.
        const bool atBackend = !w->top->showPending;
        w->top->showPending = show;
        if (!show && atBackend)
            backend->ShowWindow(w->top->backendId, false);
    }
    if (w->IsChild())
        TellControl(*w, {.kind = ChangeKind::Visible, .on = show});
    else
        TellTop(*w, show ? ChangeKind::Show : ChangeKind::Hide);

    SendMessage(window, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    w = Find(window);
    if (!w)
        return wasVisible ? TRUE : FALSE;
    if (show) {
        InvalidateWindow(*w, nullptr, true);
        if (!w->IsChild())
            ActivateWindow(window);
    } else {
        OnWindowHiddenOrDestroyed(window);
    }
    return wasVisible ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND window)
{
    WindowPtr w = Find(window);
    return w && IsEffectivelyVisible(*w) ? TRUE : FALSE;
}

BOOL IsIconic(HWND window)
{
    WindowPtr w = Find(window);
    return w && (w->style & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL SetWindowText(HWND window, LPCSTR text)
{
    if (!IsWindow(window))
        return FALSE;
    return SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

int GetWindowText(HWND window, LPSTR out, int size)
{
    if (!out || size <= 0)
        return 0;
    if (!IsWindow(window)) {
        out[0] = '\0';
        return 0;
    }
    return static_cast<int>(SendMessage(window, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(out)));
}

int GetWindowTextLength(HWND window)
{
    if (!IsWindow(window))
        return 0;
    return static_cast<int>(SendMessage(window, WM_GETTEXTLENGTH, 0, 0));
}

BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text)
{
    HWND item = GetDlgItem(dialog, id);
    return item ? SetWindowText(item, text) : FALSE;
}

BOOL GetClientRect(HWND window, RECT* out)
{
    WindowPtr w = Find(window);
    if (!w || !out)
        return FALSE;
    *out = RECT {0, 0, w->Width(), w->Height()};
    return TRUE;
}

BOOL GetWindowRect(HWND window, RECT* out)
{
    WindowPtr w = Find(window);
    if (!w || !out)
        return FALSE;
    POINT p {0, 0};
    ClientToScreen(window, &p);
    *out = RECT {p.x, p.y, p.x + w->Width(), p.y + w->Height()};
    return TRUE;
}

BOOL ClientToScreen(HWND window, POINT* point)
{
    WindowPtr w = Find(window);
    if (!w || !point)
        return FALSE;
    WindowPtr top = FindTopLevel(window);
    POINT inTop = OriginInTop(*w);
    POINT origin = ScreenOrigin(*top);
    point->x += inTop.x + origin.x;
    point->y += inTop.y + origin.y;
    return TRUE;
}

BOOL ScreenToClient(HWND window, POINT* point)
{
    if (!point)
        return FALSE;
    POINT zero {0, 0};
    if (!ClientToScreen(window, &zero))
        return FALSE;
    point->x -= zero.x;
    point->y -= zero.y;
    return TRUE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint)
{
    WindowPtr w = Find(window);
    if (!w)
        return FALSE;
    width = std::max(0, width);
    height = std::max(0, height);
    const bool resized = width != w->Width() || height != w->Height();
    const RECT old = w->rect;
    w->rect = RECT {x, y, x + width, y + height};
    if (w->IsChild()) {
        if (repaint)
            if (WindowPtr parent = Find(w->parent)) {
                InvalidateWindow(*parent, &old, true);
                w = Find(window);
                if (w)
                    InvalidateWindow(*w, nullptr, true);
            }
    } else {
        TopLevelData& top = *w->top;
        plat::display::DisplayBackend* backend = BackendShowing(*w);
        if (resized) {
            if (backend) {
                // A backend window keeps its size: a resized window gets a new one.
                backend->DestroyWindow(top.backendId);
                top.backendId = backend->CreateWindow(BackendDescOf(*w));
                top.showPending = w->Visible();
            }
            top.surface = NewTopSurface(width, height, backend, top.backendId);
            InvalidateWindow(*w, nullptr, true);
        } else if (backend) {
            backend->MoveWindow(top.backendId, x, y);
        }
    }
    if (resized && IsWindow(window))
        SendMessage(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(width, height));
    return TRUE;
}

// The screen the program is told of: there is no display to ask (the headless backend, or
// before a backend is installed), so a common desktop's size stands in for it.
constexpr SIZE kScreenWithoutDisplay {1920, 1080};

int GetSystemMetrics(int index)
{
    switch (index) {
    case SM_CXICON:
    case SM_CYICON:
        return plat::gfx::IconSize();
    case SM_CXSCREEN:
        return kScreenWithoutDisplay.cx;
    case SM_CYSCREEN:
        return kScreenWithoutDisplay.cy;
    default:
        return 0;
    }
}
