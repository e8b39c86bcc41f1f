// Full screen, for a projector: the caller covers the whole screen it is on, with no frame and
// nothing of the desktop, drawn at the largest DPI at which its dialogs fit that screen. A
// window's client area becomes the screen, and its dialog is laid out again at that DPI with
// its content centred in it; the dialog draws the margins itself as the rest of its background
// (a skinned dialog tiles its stripes over the whole client area). A popup lies, without a
// frame, exactly over its owner's content, as it lies over its owner in a window: not a second
// full-screen window, which SDL and the window manager would take as a rival and minimise the
// first. Leaving gives each window back the DPI, place and size it had in a window.
//
// A DPI change at run time (ChangeDpi) is the same relayout with each window left where it is.

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/graphics/Font.h"
#include "platform/window/DialogLayout.h"
#include "platform/window/FullScreen.h"
#include "platform/window/Paint.h"
#include "platform/window/ScreenFit.h"
#include "platform/window/Window.h"
#include "platform/window/WindowBackend.h"
#include "platform/window/WindowSystem.h"

namespace plat::window {
namespace {

bool g_fullScreen = false;
int g_fullScreenDpi = 0;  // asked for; 0: the largest that fits
int g_windowDpi = gfx::kBaseDpi;  // while full screen: the DPI the windows go back to

RECT ScreenOf(const Window& w)
{
    if (display::DisplayBackend* backend = BackendShowing(w))
        return backend->ScreenArea(w.top->backendId);
    if (display::DisplayBackend* backend = State().backend)
        return backend->ScreenArea(0);
    return RECT {0, 0, 1920, 1080};
}

RECT ScreenOfMain()
{
    const std::vector<HWND> tops = TopLevelWindows();
    for (HWND t : tops)
        if (WindowPtr w = Find(t); w && w->top && !w->owner)
            return ScreenOf(*w);
    display::DisplayBackend* backend = State().backend;
    return backend ? backend->ScreenArea(0) : RECT {0, 0, 1920, 1080};
}

RECT At(POINT corner, SIZE size)
{
    return RECT {corner.x, corner.y, corner.x + size.cx, corner.y + size.cy};
}

SIZE SizeOf(const RECT& r)
{
    return SIZE {r.right - r.left, r.bottom - r.top};
}

// A window's client area at a DPI: its template's there, its own size for any other window.
SIZE SizeAt(const Window& w, int dpi)
{
    if (const DialogTemplate* t = LayoutOf(w.handle))
        return SizeOf(TemplateRectAt(*t, dpi));
    return SIZE {w.Width(), w.Height()};
}

// Where a popup's template puts it from its owner's client corner at a DPI.
POINT FromOwner(const Window& popup, int dpi)
{
    const DialogTemplate* t = LayoutOf(popup.handle);
    if (!t)
        return POINT {0, 0};
    const RECT r = TemplateRectAt(*t, dpi);
    return POINT {r.left, r.top};
}

// A popup's place in a window at a DPI, from its owner's client corner, kept on the screen
// with its frame.
RECT PopupPlace(const Window& popup, POINT ownerCorner, int dpi)
{
    const POINT from = FromOwner(popup, dpi);
    return KeptOnScreen(At(POINT {ownerCorner.x + from.x, ownerCorner.y + from.y}, SizeAt(popup, dpi)),
        (popup.style & WS_CAPTION) == WS_CAPTION);
}

// Over a full-screen owner's content, where a window would have it from the owner's corner,
// whatever the screen's edges would do to a framed one.
RECT OverContent(const Window& popup, POINT contentCorner, int dpi)
{
    const POINT from = FromOwner(popup, dpi);
    return At(POINT {contentCorner.x + from.x, contentCorner.y + from.y}, SizeAt(popup, dpi));
}

// The content's corner on the screen of a full-screen owner: where its popups go.
std::optional<POINT> ContentCorner(HWND owner)
{
    WindowPtr o = Find(owner);
    if (!o || !o->top || !o->top->windowed)
        return std::nullopt;
    return POINT {o->rect.left + o->top->windowed->offset.x, o->rect.top + o->top->windowed->offset.y};
}

// The backend's window follows the record's place and size.
void PlaceAtBackend(HWND window, bool resized)
{
    WindowPtr w = Find(window);
    if (!w)
        return;
    if (display::DisplayBackend* backend = BackendShowing(*w)) {
        if (resized)
            backend->ResizeWindow(w->top->backendId, w->Width(), w->Height());
        backend->MoveWindow(w->top->backendId, w->rect.left, w->rect.top);
    }
}

// A popup over its owner's content at the screen's DPI now set, without a frame; `windowed`,
// its place in a window.
void CoverOwner(HWND window, RECT windowed, bool dpiChanged)
{
    WindowPtr w = Find(window);
    const std::optional<POINT> corner = ContentCorner(w->owner);
    if (!corner)
        return;
    w->top->windowed = TopLevelData::Windowed {windowed, POINT {0, 0}};
    const RECT client = OverContent(*w, *corner, gfx::ScreenDpi());
    const bool resized = SizeOf(client).cx != w->Width() || SizeOf(client).cy != w->Height();
    if (display::DisplayBackend* backend = BackendShowing(*w))
        backend->SetFramed(w->top->backendId, false);
    Relayout(window, client, POINT {0, 0}, POINT {0, 0}, dpiChanged);
    PlaceAtBackend(window, resized);
}

// windowed: the client area it has in a window, at the window's DPI.
void Enter(HWND window, RECT windowed, bool dpiChanged)
{
    WindowPtr w = Find(window);
    if (!w || !w->top || w->top->windowed || w->destroying)
        return;
    if (ContentCorner(w->owner)) {
        CoverOwner(window, windowed, dpiChanged);
        return;
    }
    if (w->owner)
        return;  // a popup of a window that is not full screen stays where it is
    const RECT screen = ScreenOf(*w);
    const SIZE content = SizeAt(*w, gfx::ScreenDpi());
    const POINT offset {
        ((screen.right - screen.left) - content.cx) / 2, ((screen.bottom - screen.top) - content.cy) / 2};
    w->top->windowed = TopLevelData::Windowed {windowed, offset};
    Relayout(window, screen, POINT {0, 0}, offset, dpiChanged);
    if (WindowPtr again = Find(window))
        if (display::DisplayBackend* backend = BackendShowing(*again))
            backend->SetFullScreen(again->top->backendId, true);
}

void Leave(HWND window, bool dpiChanged)
{
    WindowPtr w = Find(window);
    if (!w || !w->top || !w->top->windowed)
        return;
    const TopLevelData::Windowed windowed = *w->top->windowed;
    w->top->windowed.reset();
    if (w->owner) {
        const bool resized = SizeOf(windowed.rect).cx != w->Width() || SizeOf(windowed.rect).cy != w->Height();
        Relayout(window, windowed.rect, POINT {0, 0}, POINT {0, 0}, dpiChanged);
        if (WindowPtr again = Find(window))
            if (display::DisplayBackend* backend = BackendShowing(*again))
                backend->SetFramed(again->top->backendId, (again->style & WS_CAPTION) == WS_CAPTION);
        PlaceAtBackend(window, resized);
        return;
    }
    Relayout(window, windowed.rect, windowed.offset, POINT {0, 0}, dpiChanged);
    if (WindowPtr again = Find(window))
        if (display::DisplayBackend* backend = BackendShowing(*again)) {
            // Told while still full screen: the size it comes back at.
            backend->ResizeWindow(again->top->backendId, again->Width(), again->Height());
            backend->SetFullScreen(again->top->backendId, false);
        }
}

// The DPI full screen draws at on the screen the main window is on.
int FullScreenDpi()
{
    if (g_fullScreenDpi)
        return g_fullScreenDpi;
    return LargestFittingDpi(ScreenOfMain(), RECT {0, 0, 0, 0}, gfx::kMinDpi, gfx::kMaxDpi);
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

void SetFullScreenDpi(int dpi)
{
    g_fullScreenDpi = dpi ? std::clamp(dpi, gfx::kMinDpi, gfx::kMaxDpi) : 0;
}

void SetFullScreen(bool on)
{
    if (on == g_fullScreen)
        return;
    g_fullScreen = on;
    const int from = gfx::ScreenDpi();
    if (on)
        g_windowDpi = from;
    gfx::SetScreenDpi(on ? FullScreenDpi() : g_windowDpi);
    const bool dpiChanged = gfx::ScreenDpi() != from;
    // Owners first: a popup goes over its owner's content on the way in, and on the way out
    // back to the place it had in a window, counted from its owner's there.
    for (HWND t : TopLevelWindows()) {
        if (!on) {
            Leave(t, dpiChanged);
            continue;
        }
        if (WindowPtr w = Find(t))
            Enter(t, w->rect, dpiChanged);
    }
}

void ChangeDpi(int dpi)
{
    const int from = gfx::ScreenDpi();
    gfx::SetScreenDpi(dpi);
    if (gfx::ScreenDpi() == from)
        return;
    // Owners first: a popup is placed from its owner's client corner as it is at the new DPI.
    for (HWND t : TopLevelWindows()) {
        WindowPtr w = Find(t);
        if (!w || !w->top || w->destroying)
            continue;
        const SIZE size = SizeAt(*w, gfx::ScreenDpi());
        RECT client = At(POINT {w->rect.left, w->rect.top}, size);
        POINT corner {0, 0};
        if (w->top->windowed && !w->owner) {
            // Full screen stays: the content is centred again at its new size.
            client = w->rect;
            corner = POINT {(w->Width() - size.cx) / 2, (w->Height() - size.cy) / 2};
            const POINT old = w->top->windowed->offset;
            w->top->windowed->offset = corner;
            Relayout(t, client, old, corner, true);
            continue;
        }
        if (w->owner) {
            if (const std::optional<POINT> over = ContentCorner(w->owner)) {
                client = OverContent(*w, *over, gfx::ScreenDpi());
            } else if (WindowPtr o = Find(w->owner)) {
                client = PopupPlace(*w, POINT {o->rect.left, o->rect.top}, gfx::ScreenDpi());
            }
        }
        const bool resized = size.cx != w->Width() || size.cy != w->Height();
        Relayout(t, client, POINT {0, 0}, POINT {0, 0}, true);
        PlaceAtBackend(t, resized);
    }
}

void FitNewDialogToScreen(HWND dialog)
{
    if (!g_fullScreen)
        return;
    WindowPtr d = Find(dialog);
    if (!d || !d->top)
        return;
    // Made at the full screen's DPI; its place in a window is what it would have had at the
    // window's: from its owner's client corner there, or where it was made.
    RECT windowed = At(POINT {d->rect.left, d->rect.top}, SizeAt(*d, g_windowDpi));
    if (WindowPtr o = Find(d->owner); o && o->top && o->top->windowed)
        windowed = PopupPlace(*d, POINT {o->top->windowed->rect.left, o->top->windowed->rect.top}, g_windowDpi);
    Enter(dialog, windowed, false);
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
