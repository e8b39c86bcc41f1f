// Drawing primitives and the classic fill calls. Every primitive works in the DC's logical
// coordinates, writes only inside the DC's clip, and damages what it wrote.
#include "platform/graphics/Draw.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/api/Gdi.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/CoverageRuns.h"
#include "platform/graphics/DeviceContext.h"

namespace plat::gfx {
namespace {

// Fills the logical rectangle's part inside an already computed clip (target coordinates).
void FillClipped(DeviceContext& d, Surface& s, const Region& clip, const RECT& logical, std::uint32_t argb)
{
    // Most clips are one rectangle (a paint's update area, a control): the fill is then the
    // overlap of two rectangles. Gradients and dotted frames come here a row or a pixel at a
    // time, where a region copy and its list of rectangles cost more than the fill.
    if (clip.RectCount() == 1) {
        // A region of one rectangle equals its bounds, so nothing is lost here. For example, clip
        // 0, 0 to 100, 100 and target rectangle 95, 90 to 125, 95 give 95, 90 to 100, 95.
        const RECT c = clip.Bounds();
        const RECT t = d.ToTarget(logical);
        const RECT r {
            std::max(c.left, t.left), std::max(c.top, t.top), std::min(c.right, t.right), std::min(c.bottom, t.bottom)};
        // Rectangles that do not meet leave left at or beyond right, or top at or beyond bottom.
        // Callers rely on this to drop empty spans.
        if (r.left < r.right && r.top < r.bottom)
            s.Fill(r, argb);
        return;
    }
    // Works on a copy because the primitives compute their clip once and pass the same region in
    // for each row or pixel.
    Region area(clip);
    area.Intersect(d.ToTarget(logical));
    for (const RECT& r : area.Rects())
        s.Fill(r, argb);
}

// What a primitive needs from its DC, looked up once per call. The surface is set only when the DC
// was found, so a Target that tests true has a dc that can be dereferenced.
struct Target {
    DeviceContext* dc = nullptr;
    Surface* surface = nullptr;
    Region clip;
    explicit operator bool() const { return surface && !clip.IsEmpty(); }
};

Target Resolve(HDC dc)
{
    Target t;
    t.dc = DCFromHandle(dc);
    if (t.dc) {
        t.surface = t.dc->Target();
        t.clip = t.dc->EffectiveClip();
    }
    return t;
}

std::uint32_t Mix(COLORREF a, COLORREF b, long long num, long long den)
{
    // Moves each channel num/den of the way from a to b in signed arithmetic, so falling channels
    // work too: from 200 to 100 at 1/3 is 200 - 33 = 167. The caller keeps den above zero and num
    // within 0 to den, which keeps the result within a byte.
    auto ch = [&](BYTE x, BYTE y) { return static_cast<BYTE>(x + (static_cast<long long>(y) - x) * num / den); };
    return ArgbFromColorref(
        RGB(ch(GetRValue(a), GetRValue(b)), ch(GetGValue(a), GetGValue(b)), ch(GetBValue(a), GetBValue(b))));
}

// How far the outline of a rounded corner stands in from the side, row by row from the
// corner's outer row: a quarter circle of the radius.
std::vector<int> CornerInsets(int radius)
{
    // A radius of 0 gives an empty list, so callers must check before reading the first entry. The
    // radius must not be negative, which ClampRadius ensures.
    std::vector<int> insets(static_cast<std::size_t>(radius));
    for (int k = 0; k < radius; ++k) {
        // dy is the height of the row's outer edge above the circle's centre, and the square root
        // is the half width there. Radius 4 gives insets 4, 1, 1, 0: for k = 1, dy is 3, the root
        // of 7 rounds to 3, and 4 - 3 = 1.
        const double dy = radius - k;
        insets[static_cast<std::size_t>(k)]
            = radius - static_cast<int>(std::lround(std::sqrt(std::max(0.0, double(radius) * radius - dy * dy))));
    }
    return insets;
}

int ClampRadius(const RECT& r, int radius)
{
    // Half the shorter side is the limit, so that opposite corners do not overlap: a 10 by 7
    // rectangle asked for radius 8 gets 3. The rectangle must not be inverted, or the upper bound
    // would fall below 0, which std::clamp does not allow; callers return early for such
    // rectangles.
    return std::clamp(radius, 0, std::min((r.right - r.left) / 2, (r.bottom - r.top) / 2));
}

// Inset of the filled span on row y of a rounded rectangle.
int RowInset(const RECT& r, const std::vector<int>& insets, int y)
{
    const int radius = static_cast<int>(insets.size());
    const int fromTop = y - r.top;
    const int fromBottom = r.bottom - 1 - y;
    // The distance to the nearer edge serves the top and bottom corners from one list. In a
    // rectangle with rows 0 to 9 and insets 4, 1, 1, 0, row 8 is one row from the bottom and gets
    // inset 1. The row must lie inside the rectangle, or k would be negative.
    const int k = std::min(fromTop, fromBottom);
    return k < radius ? insets[static_cast<std::size_t>(k)] : 0;
}

}  // namespace

void FillSolid(HDC dc, const RECT& rect, COLORREF color)
{
    Target t = Resolve(dc);
    if (t)
        FillClipped(*t.dc, *t.surface, t.clip, rect, ArgbFromColorref(color));
}

void FrameRoundRect(HDC dc, const RECT& rect, int radius, COLORREF color)
{
    Target t = Resolve(dc);
    if (!t || rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    const std::uint32_t argb = ArgbFromColorref(color);
    const int r = ClampRadius(rect, radius);
    const std::vector<int> insets = CornerInsets(r);
    auto span = [&](int x0, int x1, int y) {
        FillClipped(*t.dc, *t.surface, t.clip, RECT {x0, y, std::max(x1, x0 + 1), y + 1}, argb);
    };
    // Square corners have no inset list, so the first entry may be read only for a positive
    // radius.
    const int inset0 = r > 0 ? insets[0] : 0;
    span(rect.left + inset0, rect.right - inset0, rect.top);
    span(rect.left + inset0, rect.right - inset0, rect.bottom - 1);
    // Corner rows join each row's inset to the previous one, so the outline has no gaps.
    for (int k = 1; k < r; ++k) {
        const int in = insets[static_cast<std::size_t>(k)];
        const int prev = insets[static_cast<std::size_t>(k - 1)];
        // Each corner row is handled together with its mirror image: with rows 0 to 9, k = 1 draws
        // on rows 1 and 8.
        for (int y : {static_cast<int>(rect.top) + k, static_cast<int>(rect.bottom) - 1 - k}) {
            span(rect.left + in, rect.left + prev, y);
            span(rect.right - prev, rect.right - in, y);
        }
    }
    // The straight sides cover only the rows between the corners. When the corners take up the
    // full height this rectangle is empty.
    FillClipped(*t.dc, *t.surface, t.clip, RECT {rect.left, rect.top + r, rect.left + 1, rect.bottom - r}, argb);
    FillClipped(*t.dc, *t.surface, t.clip, RECT {rect.right - 1, rect.top + r, rect.right, rect.bottom - r}, argb);
}

void FillRoundRectGradientV(HDC dc, const RECT& rect, int radius, COLORREF top, COLORREF bottom)
{
    Target t = Resolve(dc);
    const int h = rect.bottom - rect.top;
    if (!t || h <= 0 || rect.right <= rect.left)
        return;
    const std::vector<int> insets = CornerInsets(ClampRadius(rect, radius));
    for (int y = rect.top; y < rect.bottom; ++y) {
        const int in = RowInset(rect, insets, y);
        // Dividing by h - 1 makes the last row exactly the bottom colour: with five rows, the
        // middle one is 2/4 of the way. A single row would divide by zero, so the divisor is at
        // least 1 and that row gets the top colour.
        FillClipped(*t.dc, *t.surface, t.clip, RECT {rect.left + in, y, rect.right - in, y + 1},
            Mix(top, bottom, y - rect.top, std::max(1, h - 1)));
    }
}

void DrawDottedRect(HDC dc, const RECT& rect, COLORREF color)
{
    Target t = Resolve(dc);
    if (!t || rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    const std::uint32_t argb = ArgbFromColorref(color);
    // Ties the pattern to the rectangle's own corner, so the top left pixel is a dot wherever the
    // rectangle lies. For a corner at (3, 4) the parity is 1: x = 3 and 5 are drawn on the top
    // row, x = 4 is not.
    const int parity = (rect.left + rect.top) & 1;
    auto dot = [&](int x, int y) {
        if (((x + y) & 1) == parity)
            FillClipped(*t.dc, *t.surface, t.clip, RECT {x, y, x + 1, y + 1}, argb);
    };
    for (int x = rect.left; x < rect.right; ++x) {
        dot(x, rect.top);
        // In a rectangle one row high this paints the same dots a second time, which changes
        // nothing since the colour is simply written again.
        dot(x, rect.bottom - 1);
    }
    for (int y = rect.top + 1; y < rect.bottom - 1; ++y) {
        dot(rect.left, y);
        dot(rect.right - 1, y);
    }
}

void DrawEdgeSunken(HDC dc, const RECT& rect)
{
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    const COLORREF grey = RGB(160, 160, 160);
    const COLORREF white = RGB(255, 255, 255);
    // The grey lines stop one pixel short, and the white ones come last at full length, so the top
    // right and bottom left corners are white.
    HLine(dc, rect.left, rect.right - 1, rect.top, grey);
    VLine(dc, rect.left, rect.top, rect.bottom - 1, grey);
    HLine(dc, rect.left, rect.right, rect.bottom - 1, white);
    VLine(dc, rect.right - 1, rect.top, rect.bottom, white);
}

void SetPixel(HDC dc, int x, int y, COLORREF color)
{
    // Each call resolves the DC and computes its clip again. Loops in the primitives above call
    // FillClipped with an already resolved target instead.
    FillSolid(dc, RECT {x, y, x + 1, y + 1}, color);
}

void HLine(HDC dc, int x0, int x1, int y, COLORREF color)
{
    // x1 is exclusive: 0 and 10 cover the pixels 0 to 9. VLine treats y1 the same way.
    FillSolid(dc, RECT {x0, y, x1, y + 1}, color);
}

void VLine(HDC dc, int x, int y0, int y1, COLORREF color)
{
    FillSolid(dc, RECT {x, y0, x + 1, y1}, color);
}

void BlendCoverage(HDC dc, int x, int y, const CoverageRuns& coverage, COLORREF color)
{
    Target t = Resolve(dc);
    if (!t || coverage.IsEmpty())
        return;
    // The image's box on the surface, which may reach past its edges; only the part within the
    // clip, held in area, is written.
    const RECT at = t.dc->ToTarget(RECT {x, y, x + coverage.Width(), y + coverage.Height()});
    Region area(t.clip);
    area.Intersect(at);
    if (area.IsEmpty())
        return;
    const unsigned cr = GetRValue(color), cg = GetGValue(color), cb = GetBValue(color);
    const std::uint32_t solid = 0xFF000000u | (cr << 16) | (cg << 8) | cb;
    // Adding 127 before the division rounds to the nearest value: src 10 over dst 0 at coverage
    // 141 is (1410 + 127) / 255 = 6, where plain division gives 5.
    auto blend = [](unsigned src, unsigned dst, unsigned a) { return (src * a + dst * (255 - a) + 127) / 255; };
    std::uint32_t* const pixels = t.surface->RowsUpTo(area.Bounds().bottom);
    const std::size_t surfaceStride = static_cast<std::size_t>(t.surface->Stride());
    for (const RECT& r : area.Rects()) {
        for (int py = r.top; py < r.bottom; ++py) {
            // The row's pixel under the image's column 0.
            std::uint32_t* const p = pixels + static_cast<std::size_t>(py) * surfaceStride + at.left;
            // The row and columns are turned into image coordinates: with the image at x = 40, a
            // clip rectangle from 45 to 60 asks for columns 5 to 20. Since area was intersected
            // with the image's box, they stay inside the image, as ForEachCovered requires.
            coverage.ForEachCovered(py - at.top, r.left - at.left, r.right - at.left, [&](const CoverageSpan& s) {
                if (s.kind == CoverageKind::Full) {
                    std::fill_n(p + s.x, s.length, solid);
                    return;
                }
                // A partial stretch may hold a lone empty or full pixel between partial ones.
                for (int i = 0; i < s.length; ++i) {
                    const unsigned a = s.coverage[i];
                    std::uint32_t& out = p[s.x + i];
                    // Skipping leaves the pixel wholly as it was, its top byte included, whereas
                    // the blend below would set that byte to 0xFF.
                    if (a == 0)
                        continue;
                    if (a == 255) {
                        out = solid;
                        continue;
                    }
                    const std::uint32_t d = out;
                    out = 0xFF000000u | (blend(cr, (d >> 16) & 0xFF, a) << 16) | (blend(cg, (d >> 8) & 0xFF, a) << 8)
                        | blend(cb, d & 0xFF, a);
                }
            });
        }
    }
    // The damage is the image's whole clipped box, including pixels that its transparent runs left
    // alone.
    t.surface->AddDamage(area);
}

}  // namespace plat::gfx

using namespace plat::gfx;

namespace {

// A brush handle, or a system colour index plus one as the classic calls also accept.
std::optional<COLORREF> FillColour(HBRUSH brush, bool& valid)
{
    // Small values are tested before any lookup, so they count as colour indexes and not as
    // handles: 6 means system colour 5. The valid flag is needed because an empty result alone
    // could be either the null brush, which is valid, or a bad handle.
    const auto value = reinterpret_cast<std::uintptr_t>(brush);
    valid = true;
    if (value >= 1 && value <= 31)
        return GetSysColor(static_cast<int>(value - 1));
    if (Lookup<Brush>(brush))
        return BrushColor(brush);
    valid = false;
    return std::nullopt;
}

}  // namespace

int FillRect(HDC dc, const RECT* rect, HBRUSH brush)
{
    bool valid = false;
    const std::optional<COLORREF> colour = FillColour(brush, valid);
    // Bad arguments give 0, while a null brush passes this test and reports success without
    // painting.
    if (!rect || !valid || !DCFromHandle(dc))
        return 0;
    if (colour)
        FillSolid(dc, *rect, *colour);
    return 1;
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush)
{
    bool valid = false;
    const std::optional<COLORREF> colour = FillColour(brush, valid);
    if (!rect || !valid || !DCFromHandle(dc))
        return 0;
    if (colour && rect->right > rect->left && rect->bottom > rect->top) {
        // The four lines overlap at the corners, which does no harm because they all write the
        // same colour.
        HLine(dc, rect->left, rect->right, rect->top, *colour);
        HLine(dc, rect->left, rect->right, rect->bottom - 1, *colour);
        VLine(dc, rect->left, rect->top, rect->bottom, *colour);
        VLine(dc, rect->right - 1, rect->top, rect->bottom, *colour);
    }
    return 1;
}

BOOL DrawFocusRect(HDC dc, const RECT* rect)
{
    // Inverts every other pixel of the edge, so drawing it twice takes it away again.
    DeviceContext* d = DCFromHandle(dc);
    Surface* s = d ? d->Target() : nullptr;
    if (!rect || !s)
        return FALSE;
    const RECT r = *rect;
    // An empty rectangle is a success with nothing drawn, unlike a missing rectangle or surface.
    if (r.right <= r.left || r.bottom <= r.top)
        return TRUE;
    const Region clip = d->EffectiveClip();
    const POINT o = d->Origin();
    // Taken from logical coordinates, like the test in flip, so a second call with the same
    // rectangle picks the same pixels and restores them.
    const int parity = (r.left + r.top) & 1;
    Region touched;
    auto flip = [&](int x, int y) {
        const int tx = x + o.x, ty = y + o.y;
        // The write below goes straight into the pixel buffer, so this test is also its bounds
        // check: the effective clip never reaches past the surface.
        if (((x + y) & 1) != parity || !clip.Contains(tx, ty))
            return;
        // Flips the three colour bytes and keeps the top one: 0xFF102030 becomes 0xFFEFDFCF, and
        // flipping again brings it back.
        s->Pixels()[static_cast<std::size_t>(ty) * static_cast<std::size_t>(s->Stride()) + static_cast<std::size_t>(tx)]
            ^= 0x00FFFFFFu;
    };
    for (int x = r.left; x < r.right; ++x) {
        flip(x, r.top);
        // When the rectangle is one row high, both edges are the same row, and a second flip would
        // cancel the first. The column loop guards a width of one in the same way.
        if (r.bottom - 1 != r.top)
            flip(x, r.bottom - 1);
    }
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
        flip(r.left, y);
        if (r.right - 1 != r.left)
            flip(r.right - 1, y);
    }
    // Reports the full clipped rectangle as damage, a single box in place of a list of dots.
    touched = Region(d->ToTarget(r));
    touched.Intersect(clip);
    s->AddDamage(touched);
    return TRUE;
}
