// Full screen, for a projector: every top-level window covers the whole screen it is on, with
// no frame and nothing of the desktop. A window's client area becomes the screen, and its
// children keep their layout, moved together so that the dialog sits centred in it; the dialog
// draws the margins itself as the rest of its background (a skinned dialog tiles its stripes
// over the whole client area). A popup made meanwhile covers the screen the same way, so that
// its own content lies exactly over its owner's. Leaving gives each window back the place and
// size it had, and moves the children back.

#include "platform/window/Window.h"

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
    w->top->surface = NewTopSurface(w->Width(), w->Height(), backend);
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

void Enter(HWND window)
{
    WindowPtr w = Find(window);
    if (!w || !w->top || w->top->windowed || w->destroying)
        return;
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
    Reshape(window, windowed.rect, POINT {-windowed.offset.x, -windowed.offset.y}, false);
}

}  // namespace

bool FullScreen()
{
    return g_fullScreen;
}

void SetFullScreen(bool on)
{
    g_fullScreen = on;
    // Owners first: a popup's place in a window is counted from its owner's.
    for (HWND t : TopLevelWindows())
        on ? Enter(t) : Leave(t);
}

void FitNewDialogToScreen(HWND dialog)
{
    if (!g_fullScreen)
        return;
    WindowPtr d = Find(dialog);
    if (!d || !d->top)
        return;
    // Its place in a window, should full screen end while it is open: where it would have
    // opened from its owner's place in a window, as far from the owner's client corner.
    RECT windowed = d->rect;
    if (WindowPtr owner = Find(d->owner); owner && owner->top && owner->top->windowed) {
        const RECT& ownerWindowed = owner->top->windowed->rect;
        const POINT shift {ownerWindowed.left - owner->rect.left, ownerWindowed.top - owner->rect.top};
        windowed = RECT {
            windowed.left + shift.x, windowed.top + shift.y, windowed.right + shift.x, windowed.bottom + shift.y};
    }
    d->rect = windowed;
    if (display::DisplayBackend* backend = BackendShowing(*d))
        backend->MoveWindow(d->top->backendId, windowed.left, windowed.top);
    Enter(dialog);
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
