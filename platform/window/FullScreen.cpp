// Full screen, for a projector: the caller covers the whole screen it is on, with no frame and
// nothing of the desktop. A window's client area becomes the screen, and its children keep
// their layout, moved together so that the dialog sits centred in it; the dialog draws the
// margins itself as the rest of its background (a skinned dialog tiles its stripes over the
// whole client area). A popup lies, without a frame, exactly over its owner's content, as it
// lies over its owner in a window: not a second full-screen window, which SDL and the window
// manager would take as a rival and minimise the first. Leaving gives each window back the
// place and size it had, and moves the children back.

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/window/FullScreen.h"
#include "platform/window/Paint.h"
#include "platform/window/Window.h"
#include "platform/window/WindowBackend.h"
#include "platform/window/WindowSystem.h"

namespace plat::window {
namespace {

bool g_fullScreen = false;

void MoveChildren(Window& w, POINT by)
{
    for (HWND c : w.children)
        if (WindowPtr child = Find(c)) {
            child->rect.left += by.x;
            child->rect.right += by.x;
            child->rect.top += by.y;
            child->rect.bottom += by.y;
        }
}

// The window's client area becomes `rect` (screen pixels) with its children moved by `by`,
// on a new surface of that size, repainted whole.
void Reshape(HWND window, RECT rect, POINT by, bool fullScreen)
{
    WindowPtr w = Find(window);
    if (!w || !w->top)
        return;
    MoveChildren(*w, by);
    w->rect = rect;
    display::DisplayBackend* backend = BackendShowing(*w);
    RetireDCsOf(*w);
    w->top->surface = NewTopSurface(w->Width(), w->Height(), backend, w->top->backendId);
    if (backend)
        backend->SetFullScreen(w->top->backendId, fullScreen);
    InvalidateWindow(*w, nullptr, true);
    const int width = w->Width();
    const int height = w->Height();
    SendMessage(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(width, height));
}

RECT ScreenOf(const Window& w)
{
    if (display::DisplayBackend* backend = BackendShowing(w))
        return backend->ScreenArea(w.top->backendId);
    if (display::DisplayBackend* backend = State().backend)
        return backend->ScreenArea(0);
    return RECT {0, 0, 1920, 1080};
}

// The content's corner on the screen of a full-screen owner: where its popups go.
std::optional<POINT> ContentCorner(HWND owner)
{
    WindowPtr o = Find(owner);
    if (!o || !o->top || !o->top->windowed)
        return std::nullopt;
    return POINT {o->rect.left + o->top->windowed->offset.x, o->rect.top + o->top->windowed->offset.y};
}

// A popup over its owner's content, `from` its corner as it is from its owner's client corner
// in a window; `windowed`, its place in a window.
void CoverOwner(HWND window, POINT from, RECT windowed)
{
    WindowPtr w = Find(window);
    const std::optional<POINT> corner = ContentCorner(w->owner);
    if (!corner)
        return;
    w->top->windowed = TopLevelData::Windowed {windowed, POINT {0, 0}};
    w->rect = RECT {
        corner->x + from.x, corner->y + from.y, corner->x + from.x + w->Width(), corner->y + from.y + w->Height()};
    if (display::DisplayBackend* backend = BackendShowing(*w)) {
        backend->SetFramed(w->top->backendId, false);
        backend->MoveWindow(w->top->backendId, w->rect.left, w->rect.top);
    }
}

void Enter(HWND window)
{
    WindowPtr w = Find(window);
    if (!w || !w->top || w->top->windowed || w->destroying)
        return;
    if (WindowPtr o = Find(w->owner); o && o->top && o->top->windowed) {
        const RECT& ownerWindowed = o->top->windowed->rect;
        CoverOwner(window, POINT {w->rect.left - ownerWindowed.left, w->rect.top - ownerWindowed.top}, w->rect);
        return;
    }
    if (w->owner)
        return;  // a popup of a window that is not full screen stays where it is
    const RECT screen = ScreenOf(*w);
    const POINT offset {
        ((screen.right - screen.left) - w->Width()) / 2, ((screen.bottom - screen.top) - w->Height()) / 2};
    w->top->windowed = TopLevelData::Windowed {w->rect, offset};
    Reshape(window, screen, offset, true);
}

void Leave(HWND window)
{
    WindowPtr w = Find(window);
    if (!w || !w->top || !w->top->windowed)
        return;
    const TopLevelData::Windowed windowed = *w->top->windowed;
    w->top->windowed.reset();
    if (w->owner) {
        w->rect = windowed.rect;
        if (display::DisplayBackend* backend = BackendShowing(*w)) {
            backend->SetFramed(w->top->backendId, (w->style & WS_CAPTION) == WS_CAPTION);
            backend->MoveWindow(w->top->backendId, windowed.rect.left, windowed.rect.top);
        }
        return;
    }
    Reshape(window, windowed.rect, POINT {-windowed.offset.x, -windowed.offset.y}, false);
}

}  // namespace

bool FullScreen()
{
    return g_fullScreen;
}

bool CoversOwnerContent(const Window& w)
{
    return g_fullScreen && w.owner && ContentCorner(w.owner);
}

void SetFullScreen(bool on)
{
    if (on == g_fullScreen)
        return;
    g_fullScreen = on;
    // Owners first on the way in (a popup goes over its owner's new content), last on the
    // way out (a popup's place in a window is counted from its owner's).
    std::vector<HWND> tops = TopLevelWindows();
    if (!on)
        std::reverse(tops.begin(), tops.end());
    for (HWND t : tops)
        on ? Enter(t) : Leave(t);
}

void FitNewDialogToScreen(HWND dialog)
{
    if (!g_fullScreen)
        return;
    WindowPtr d = Find(dialog);
    if (!d || !d->top)
        return;
    WindowPtr o = Find(d->owner);
    if (!o || !o->top || !o->top->windowed) {
        Enter(dialog);
        return;
    }
    // Placed from its owner's client corner, which is the screen's now: as far from the
    // content's corner, and from the owner's corner in a window should full screen end.
    const POINT from {d->rect.left - o->rect.left, d->rect.top - o->rect.top};
    const RECT& ownerWindowed = o->top->windowed->rect;
    const RECT windowed {ownerWindowed.left + from.x, ownerWindowed.top + from.y,
        ownerWindowed.left + from.x + d->Width(), ownerWindowed.top + from.y + d->Height()};
    CoverOwner(dialog, from, windowed);
}

bool TakeFullScreenKey(const MSG& msg)
{
    if (msg.wParam != VK_F11 || (msg.message != WM_KEYDOWN && msg.message != WM_KEYUP))
        return false;
    // A held F11 switches once.
    if (msg.message == WM_KEYDOWN && (msg.lParam & KEY_WAS_DOWN) == 0)
        SetFullScreen(!g_fullScreen);
    return true;
}

}  // namespace plat::window
