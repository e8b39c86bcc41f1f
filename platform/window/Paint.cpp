// Update regions, paint and window DCs, window regions, and presenting to the backend.
//
// Every top-level window draws on one surface of its client size; a child draws on its
// top-level window's surface through a DC whose origin is the child's client corner and
// whose clip is the part of the child that can show. The surface gathers the damage of every
// drawing call, and PresentAll hands it to the backend before the thread blocks.

#include <map>

#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/FontConfig.h"
#include "platform/graphics/RegionObject.h"
#include "platform/window/Geometry.h"
#include "platform/window/Paint.h"
#include "platform/window/Window.h"
#include "platform/window/WindowBackend.h"

namespace plat::window {

namespace {

// One entry exists per DC made by MakeDC and not yet released. While its window lives, top names
// that window, whose TopLevelData owns the surface. After RetireDCsOf, top is null and retired
// shares ownership of the surface, so a DC still held by the program keeps a surface to point at.
struct LiveDC {
    HWND top = nullptr;
    std::shared_ptr<gfx::Surface> retired;  // the surface of a window destroyed meanwhile
};

std::map<HDC, LiveDC>& LiveDCs()
{
    static std::map<HDC, LiveDC> dcs;
    return dcs;
}

class WindowDCs final : public gfx::WindowDCProvider {
public:
    HDC GetDC(HWND window, bool) override { return GetWindowDCFor(window); }
    int ReleaseDC(HWND window, HDC dc) override
    {
        // ReleaseWindowDC reports nothing back, so the lookup comes first to tell a DC made here
        // (1) from an unknown or already released one (0).
        if (!LiveDCs().count(dc))
            return 0;
        ReleaseWindowDC(window, dc);
        return 1;
    }
};

// The DC draws on the surface of w's top-level window, with clipInTop in that window's
// coordinates. Without a top-level window or a surface the result is null. Recording the DC is
// what lets ReleaseWindowDC recognise it and RetireDCsOf find it.
HDC MakeDC(Window& w, const gfx::Region& clipInTop)
{
    WindowPtr top = FindTopLevel(w.handle);
    if (!top || !top->top->surface)
        return nullptr;
    HDC dc = gfx::CreateSurfaceDC(*top->top->surface, OriginInTop(w), clipInTop);
    if (dc)
        LiveDCs()[dc] = LiveDC {top->handle, nullptr};
    return dc;
}

// Depth first, a window before its children. A hidden window ends the search of its whole branch,
// whatever its children still have to paint.
HWND FindUnpainted(HWND handle)
{
    WindowPtr w = Find(handle);
    if (!w || !w->Visible())
        return nullptr;
    if (!w->update.IsEmpty())
        return handle;
    // Bottom of the Z order first, so the topmost child paints last.
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it)
        if (HWND found = FindUnpainted(*it))
            return found;
    return nullptr;
}

}  // namespace

void InstallDCProvider()
{
    // Static because gfx is given only its address, which has to stay valid after this function
    // returns.
    static WindowDCs provider;
    gfx::SetWindowDCProvider(&provider);
}

void MarkPaintPending()
{
    State().paintPending = 1;
}

// The rect is in w's client coordinates, null for the whole client area. The recursion goes down
// through visible children until one has WS_CLIPCHILDREN or lies outside the rect.
void InvalidateWindow(Window& w, const RECT* rect, bool erase)
{
    if (!IsEffectivelyVisible(w))
        return;
    RECT r {0, 0, w.Width(), w.Height()};
    if (rect) {
        r.left = std::max(r.left, rect->left);
        // Clips to the client area: in a 100 by 50 window, {80, 40, 120, 60} becomes {80, 40, 100,
        // 50}.
        r.top = std::max(r.top, rect->top);
        r.right = std::min(r.right, rect->right);
        r.bottom = std::min(r.bottom, rect->bottom);
    }
    if (r.left >= r.right || r.top >= r.bottom)
        return;
    w.update.Union(r);
    // Once asked for, erasing stays due until BeginPaint takes it or ValidateRect empties the
    // region; a later call with erase false does not cancel it.
    w.erase = w.erase || erase;
    MarkPaintPending();
    // Without WS_CLIPCHILDREN the parent paints over its children, so they paint again after it.
    if (w.style & WS_CLIPCHILDREN)
        return;
    for (HWND c : w.children) {
        WindowPtr cw = Find(c);
        if (!cw || !cw->Visible())
            continue;
        // Moves the rect into the child's coordinates: for a child at (10, 20), {0, 0, 50, 40}
        // becomes {-10, -20, 40, 20}. The recursive call clips the negative part away, and returns
        // at once if nothing is left.
        RECT cr {r.left - cw->rect.left, r.top - cw->rect.top, r.right - cw->rect.left, r.bottom - cw->rect.top};
        InvalidateWindow(*cw, &cr, erase);
    }
}

// paintPending spares the idle loop a walk of every window tree. It may be set with nothing left
// to paint, after a ValidateRect for instance; the walk then finds nothing and clears it.
HWND NextWindowToPaint()
{
    WindowSystemState& s = State();
    if (!s.paintPending)
        return nullptr;
    for (HWND t : s.topLevels)
        if (HWND found = FindUnpainted(t))
            return found;
    s.paintPending = 0;
    return nullptr;
}

void PresentAll()
{
    WindowSystemState& s = State();
    if (!s.backend)
        return;
    // Every face the frames ask for is resolved by now: the answers are kept before the thread
    // blocks (or the program is ended while it waits).
    gfx::FontConfig::KeepInstanceAnswers();
    for (HWND t : s.topLevels) {
        WindowPtr w = Find(t);
        display::DisplayBackend* backend = w ? BackendShowing(*w) : nullptr;
        if (!backend || !w->Visible() || !w->top->surface)
            continue;
        TopLevelData& top = *w->top;
        if (top.showPending) {
            // Its first frame, once painted: the whole surface, before the window is shown with
            // it. (A Sleep before the first paint leaves it off the screen until then.)
            if (FindUnpainted(t))
                continue;
            top.surface->TakeDamage();
            const RECT all {0, 0, top.surface->Width(), top.surface->Height()};
            backend->Present(top.backendId, top.surface->View(), std::span(&all, 1));
            top.showPending = false;
            backend->ShowWindow(top.backendId, true);
            continue;
        }
        if (top.surface->Damage().IsEmpty())
            continue;
        gfx::Region damage = top.surface->TakeDamage();
        const std::vector<RECT> rects = damage.Rects();
        backend->Present(top.backendId, top.surface->View(), rects);
    }
}

// Presents the full surface again for one backend window and leaves its damage alone, so
// PresentAll still reports that later. A window waiting for its first frame is skipped, since
// PresentAll presents it whole and shows it.
void PresentWhole(display::WindowId backendWindow)
{
    WindowSystemState& s = State();
    for (HWND t : s.topLevels) {
        WindowPtr w = Find(t);
        display::DisplayBackend* backend = w ? BackendShowing(*w) : nullptr;
        if (!backend || w->top->backendId != backendWindow || !w->top->surface || w->top->showPending)
            continue;
        const RECT all {0, 0, w->top->surface->Width(), w->top->surface->Height()};
        backend->Present(backendWindow, w->top->surface->View(), std::span(&all, 1));
        return;
    }
}

HDC GetWindowDCFor(HWND window)
{
    WindowPtr w = Find(window);
    if (!w)
        return nullptr;
    return MakeDC(*w, VisibleRegionInTop(*w, false));
}

void ReleaseWindowDC(HWND, HDC dc)
{
    auto& dcs = LiveDCs();
    auto it = dcs.find(dc);
    if (it == dcs.end())
        return;
    // The DC is deleted before its entry, because the entry may hold the last reference to a
    // retired surface the DC still draws on.
    DeleteDC(dc);
    dcs.erase(it);
}

// Must run while the window's record still exists, as it moves the surface out of it. All DCs of
// the window then share that surface, which is freed when the last one is released. If there are
// no such DCs, the surface stays with the window and goes with it.
void RetireDCsOf(Window& top)
{
    std::shared_ptr<gfx::Surface> surface;
    for (auto& [dc, live] : LiveDCs()) {
        if (live.top != top.handle)
            continue;
        if (!surface)
            surface = std::shared_ptr<gfx::Surface>(std::move(top.top->surface));
        // With an empty clip, later drawing through the DC changes no pixels.
        gfx::SetSurfaceDCClip(dc, gfx::Region());
        live.retired = surface;
        live.top = nullptr;
    }
}

}  // namespace plat::window

using namespace plat::window;

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase)
{
    // A null window means every top-level window, each in full; rect is ignored.
    if (!window) {
        for (HWND t : State().topLevels)
            if (WindowPtr w = Find(t))
                InvalidateWindow(*w, nullptr, erase != FALSE);
        return TRUE;
    }
    WindowPtr w = Find(window);
    if (!w)
        return FALSE;
    InvalidateWindow(*w, rect, erase != FALSE);
    return TRUE;
}

BOOL ValidateRect(HWND window, const RECT* rect)
{
    WindowPtr w = Find(window);
    if (!w)
        return FALSE;
    if (rect) {
        w->update.Subtract(plat::gfx::Region(*rect));
    } else {
        w->update.SetEmpty();
    }
    // The erase request lasts as long as some of the region does, so validating only a part keeps
    // it.
    if (w->update.IsEmpty())
        w->erase = false;
    return TRUE;
}

BOOL UpdateWindow(HWND window)
{
    WindowPtr w = Find(window);
    if (!w)
        return FALSE;
    if (!w->update.IsEmpty() && w->Visible()) {
        // Sent straight to the procedure, ahead of whatever waits in the queue. The ValidateRect
        // after it clears what a procedure that never called BeginPaint left behind.
        SendMessage(window, WM_PAINT, 0, 0);
        ValidateRect(window, nullptr);
    }
    // The paint handler may have destroyed the window, so the record is looked up again.
    w = Find(window);
    if (!w)
        return TRUE;
    // A copy, since the paint handlers run by the recursion may create or destroy children.
    std::vector<HWND> children = w->children;
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        UpdateWindow(*it);
    return TRUE;
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint)
{
    WindowPtr w = Find(window);
    if (!w || !paint)
        return nullptr;
    // The region and the erase flag are taken before any drawing, so whatever is invalidated
    // during the paint, by the WM_ERASEBKGND handler too, starts a new region and brings another
    // WM_PAINT.
    plat::gfx::Region update = std::move(w->update);
    w->update.SetEmpty();
    const bool erase = w->erase;
    w->erase = false;
    // Taken before the translation, because rcPaint is in client coordinates and the clip is in
    // the top-level window's. For a child at (10, 20) with {0, 0, 30, 30} to paint, rcPaint stays
    // as it is and the clip is {10, 20, 40, 50}, less what cannot show.
    const RECT bounds = update.Bounds();
    const POINT origin = OriginInTop(*w);
    update.Translate(origin.x, origin.y);
    update.Intersect(VisibleRegionInTop(*w, false));
    HDC dc = MakeDC(*w, update);
    paint->hdc = dc;
    paint->rcPaint = bounds;
    paint->fErase = erase ? TRUE : FALSE;
    // fErase stays TRUE when the handler answers 0, which tells the caller that the background is
    // still to be drawn.
    if (dc && erase && SendMessage(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0))
        paint->fErase = FALSE;
    return dc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint)
{
    if (!paint || !paint->hdc)
        return FALSE;
    ReleaseWindowDC(window, paint->hdc);
    return TRUE;
}

// The window takes ownership of the region: it is deleted when another replaces it or when the
// window's record is freed. A handle that is not a region is refused before anything changes. A
// null region removes the shape.
int SetWindowRgn(HWND window, HRGN region, BOOL redraw)
{
    WindowPtr w = Find(window);
    if (!w)
        return 0;
    plat::gfx::Region* shape = region ? plat::gfx::RegionFromHandle(region) : nullptr;
    if (region && !shape)
        return 0;
    HRGN old = w->windowRgn;
    w->windowRgn = region;
    // Setting the same handle again must not delete the region that was just stored.
    if (old && old != region)
        DeleteObject(old);
    if (plat::display::DisplayBackend* backend = BackendShowing(*w)) {
        if (shape) {
            const std::vector<RECT> rects = shape->Rects();
            backend->SetShape(w->top->backendId, std::span<const RECT>(rects));
        } else {
            backend->SetShape(w->top->backendId, std::nullopt);
        }
    }
    if (redraw)
        InvalidateWindow(*w, nullptr, true);
    return 1;
}
