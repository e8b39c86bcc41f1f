// Device contexts: memory DCs over bitmaps, window and paint DCs over window surfaces, the
// screen DC, and the DC state calls.
#include "platform/graphics/DeviceContext.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/RegionObject.h"
#include "platform/graphics/StockObjects.h"

namespace plat::gfx {
namespace {

// Held as a bare pointer and not owned: nothing here deletes it, so a provider has to be replaced,
// with null if need be, before it is destroyed.
WindowDCProvider* g_provider = nullptr;

// The screen is never drawn on by this program; its DC exists so that GetDIBits has a DC to
// be given. It is a stock object: it lives for the process and is not counted.
struct Screen {
    Surface surface {1, 1};
    HDC dc = nullptr;
};

// The DC is registered on the first call and reused after that. It keeps a pointer to
// screen.surface, which stays valid because the static object never moves.
Screen& TheScreen()
{
    static Screen screen;
    if (!screen.dc) {
        screen.dc = static_cast<HDC>(RegisterObject(std::make_unique<DeviceContext>(DeviceContext::Type::Screen,
                                                        &screen.surface, POINT {0, 0}, Region(screen.surface.Bounds())),
            true));
    }
    return screen;
}

}  // namespace

DeviceContext::DeviceContext(Type type, Surface* target, POINT origin, Region baseClip)
    : GdiObject(kKind), m_type(type), m_surface(target), m_origin(origin), m_baseClip(std::move(baseClip))
{
    if (m_type == Type::Memory) {
        // A memory DC draws through m_bitmapSurface rather than m_surface, so it needs a bitmap
        // from the start. This first selection leaves the bitmap's selection count alone, so
        // several DCs can begin on the same stock bitmap.
        m_defaultBitmap = StockBitmap();
        m_bitmap = m_defaultBitmap;
        m_bitmapSurface = SurfaceOf(m_bitmap);
    }
    m_brush = static_cast<HBRUSH>(StockObject(WHITE_BRUSH));
}

DeviceContext::~DeviceContext()
{
    // Gives the bitmap back, so that another DC can select it. The test for a positive count keeps
    // a bitmap whose selection was not counted, such as the initial one, from dropping below zero.
    if (Bitmap* b = Lookup<Bitmap>(m_bitmap); b && b->selections > 0)
        --b->selections;
}

Region DeviceContext::EffectiveClip()
{
    Surface* s = Target();
    if (!s || s->IsEmpty())
        return Region();
    // Starting from the surface bounds keeps every later intersection inside the pixel buffer,
    // which callers that write pixels directly depend on.
    Region clip(s->Bounds());
    // CreateCompatibleDC passes an empty region as the base clip, so intersecting a memory DC with
    // it would clip away all drawing.
    if (m_type != Type::Memory)
        clip.Intersect(m_baseClip);
    if (m_userClip)
        clip.Intersect(*m_userClip);
    return clip;
}

bool DeviceContext::ComputeSimpleClip(RECT& out)
{
    Surface* s = Target();
    if (!s || s->IsEmpty()) {
        // No surface counts as a simple clip of no area: the caller gets true and an empty
        // rectangle, not the false that means several rectangles.
        out = RECT {0, 0, 0, 0};
        return true;
    }
    if (m_type == Type::Memory && !m_userClip) {
        out = s->Bounds();
        return true;
    }
    Region clip = EffectiveClip();
    // Only more than one rectangle is refused. A clip that came out empty still passes, with its
    // empty bounds as the answer.
    if (clip.RectCount() > 1)
        return false;
    out = clip.Bounds();
    return true;
}

HBITMAP DeviceContext::SelectBitmap(HBITMAP bitmap)
{
    if (m_type != Type::Memory)
        return nullptr;
    Bitmap* next = Lookup<Bitmap>(bitmap);
    if (!next)
        return nullptr;
    // This has to come before the test of the selection count: the DC's own selection has already
    // raised that count, so selecting the same bitmap again would otherwise be refused.
    if (bitmap == m_bitmap)
        return m_bitmap;
    // A bitmap is drawn on through one DC at a time, as on the classic system.
    if (!next->IsStock() && next->selections > 0)
        return nullptr;
    HBITMAP old = m_bitmap;
    // The old bitmap is released only after every check has passed, so a refused selection leaves
    // the DC and both counts as they were.
    if (Bitmap* prev = Lookup<Bitmap>(old); prev && prev->selections > 0)
        --prev->selections;
    if (!next->IsStock())
        ++next->selections;
    m_bitmap = bitmap;
    // Must change together with m_bitmap, because Target() and SimpleClip() use this pointer
    // without looking the handle up again.
    m_bitmapSurface = &next->GetSurface();
    return old;
}

DeviceContext* DCFromHandle(HDC dc)
{
    return Lookup<DeviceContext>(dc);
}

HDC CreateSurfaceDC(Surface& target, POINT origin, const Region& clip)
{
    return static_cast<HDC>(
        RegisterObject(std::make_unique<DeviceContext>(DeviceContext::Type::Surface, &target, origin, clip)));
}

void SetSurfaceDCClip(HDC dc, const Region& clip)
{
    // Memory DCs, the screen DC and handles that are not DCs are passed over silently.
    if (DeviceContext* d = DCFromHandle(dc); d && d->GetType() == DeviceContext::Type::Surface)
        d->SetBaseClip(clip);
}

void SetWindowDCProvider(WindowDCProvider* provider)
{
    g_provider = provider;
}

HDC ScreenDC()
{
    return TheScreen().dc;
}

}  // namespace plat::gfx

using namespace plat::gfx;

HDC CreateCompatibleDC(HDC)
{
    return static_cast<HDC>(
        RegisterObject(std::make_unique<DeviceContext>(DeviceContext::Type::Memory, nullptr, POINT {0, 0}, Region())));
}

BOOL DeleteDC(HDC dc)
{
    DeviceContext* d = DCFromHandle(dc);
    // The screen DC is registered as stock, so it is refused here and stays usable for later
    // GetDC(nullptr) calls.
    if (!d || d->IsStock())
        return FALSE;
    return FreeObject(dc) ? TRUE : FALSE;
}

HDC GetWindowDC(HWND window)
{
    if (!window)
        return ScreenDC();
    return g_provider ? g_provider->GetDC(window, true) : nullptr;
}

HDC GetDC(HWND window)
{
    if (!window)
        return ScreenDC();
    return g_provider ? g_provider->GetDC(window, false) : nullptr;
}

int ReleaseDC(HWND window, HDC dc)
{
    // The screen DC is shared and nothing is freed for it; the answer only tells whether the
    // handle was the right one.
    if (!window)
        return dc == ScreenDC() ? 1 : 0;
    return g_provider ? g_provider->ReleaseDC(window, dc) : 0;
}

COLORREF SetBkColor(HDC dc, COLORREF color)
{
    DeviceContext* d = DCFromHandle(dc);
    if (!d)
        return CLR_INVALID;
    COLORREF old = d->bkColor;
    // Clearing the top byte keeps a stored colour from ever equalling CLR_INVALID, which is all
    // ones and is returned here for failure.
    d->bkColor = color & 0x00FFFFFF;
    return old;
}

COLORREF GetBkColor(HDC dc)
{
    DeviceContext* d = DCFromHandle(dc);
    return d ? d->bkColor : CLR_INVALID;
}

int SetBkMode(HDC dc, int mode)
{
    DeviceContext* d = DCFromHandle(dc);
    // A rejected mode leaves the old one in place. Zero is neither TRANSPARENT nor OPAQUE, so
    // callers can tell failure from a previous mode.
    if (!d || (mode != TRANSPARENT && mode != OPAQUE))
        return 0;
    int old = d->bkMode;
    d->bkMode = mode;
    return old;
}

int GetBkMode(HDC dc)
{
    DeviceContext* d = DCFromHandle(dc);
    return d ? d->bkMode : 0;
}

COLORREF SetTextColor(HDC dc, COLORREF color)
{
    DeviceContext* d = DCFromHandle(dc);
    if (!d)
        return CLR_INVALID;
    COLORREF old = d->textColor;
    d->textColor = color & 0x00FFFFFF;
    return old;
}

COLORREF GetTextColor(HDC dc)
{
    DeviceContext* d = DCFromHandle(dc);
    return d ? d->textColor : CLR_INVALID;
}

int SelectClipRgn(HDC dc, HRGN region)
{
    DeviceContext* d = DCFromHandle(dc);
    if (!d)
        return ERROR;
    if (!region) {
        d->SetUserClip(std::nullopt);
    } else {
        const Region* r = RegionFromHandle(region);
        if (!r)
            return ERROR;
        // The DC keeps its own copy, in target coordinates: the caller may delete the region.
        Region copy(*r);
        // With the origin at (10, 20), a region covering 0, 0 to 5, 5 is stored as 10, 20 to 15,
        // 25.
        copy.Translate(d->Origin().x, d->Origin().y);
        d->SetUserClip(std::move(copy));
    }
    // The answer describes the clip after the base clip and surface bounds are applied, so a
    // complex region can still give a simple or empty result.
    Region clip = d->EffectiveClip();
    return RegionComplexity(clip);
}

int GetClipBox(HDC dc, RECT* out)
{
    DeviceContext* d = DCFromHandle(dc);
    if (!d || !out)
        return ERROR;
    Region clip = d->EffectiveClip();
    RECT b = clip.Bounds();
    // Undoes the origin shift to return logical coordinates: with the origin at (10, 20), a clip
    // of 10, 20 to 110, 70 is reported as 0, 0 to 100, 50. An empty clip is passed on unshifted.
    if (!clip.IsEmpty())
        b = RECT {b.left - d->Origin().x, b.top - d->Origin().y, b.right - d->Origin().x, b.bottom - d->Origin().y};
    *out = b;
    return RegionComplexity(clip);
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object)
{
    DeviceContext* d = DCFromHandle(dc);
    GdiObject* o = LookupObject(object);
    if (!d || !o)
        return nullptr;
    // The kind recorded in the object, not the caller's handle type, picks the case, and that is
    // what makes each cast below valid.
    switch (o->Kind()) {
    case GdiKind::Bitmap:
        return d->SelectBitmap(static_cast<HBITMAP>(object));
    case GdiKind::Font:
        return d->SelectFont(static_cast<HFONT>(object));
    case GdiKind::Brush:
        return d->SelectBrush(static_cast<HBRUSH>(object));
    case GdiKind::Region:
        // Selecting a region sets the clip; the classic call then answers with the clip's shape.
        return reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(SelectClipRgn(dc, static_cast<HRGN>(object))));
    case GdiKind::DC:
        return nullptr;
    }
    return nullptr;
}
