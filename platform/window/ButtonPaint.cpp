// The push button's looks. An enabled button has a white-to-warm-grey face, a dark border and
// black text; a disabled one is a flat pale face with a pale border and pale text, so that a
// lit number on the caller's grid stands out from across a room.

#include "platform/window/ButtonPaint.h"

#include <algorithm>

#include "platform/api/Gdi.h"
#include "platform/graphics/Draw.h"
#include "platform/graphics/Font.h"

namespace plat::window {

namespace {

// At 96 DPI. The themed look's lines and corners grow with the screen's DPI, so that a button
// at 192 DPI is the same button drawn twice as large, not a hairline round a big face.
constexpr int kRadius = 3;
constexpr int kFocusInset = 3;

struct ThemeColours {
    COLORREF border, faceTop, faceBottom, text;
};

constexpr ThemeColours kNormal {RGB(0, 60, 116), RGB(255, 255, 255), RGB(226, 223, 214), RGB(0, 0, 0)};
constexpr ThemeColours kPressed {RGB(0, 60, 116), RGB(209, 204, 193), RGB(232, 230, 222), RGB(0, 0, 0)};
constexpr ThemeColours kDisabled {RGB(201, 199, 186), RGB(245, 244, 234), RGB(245, 244, 234), RGB(176, 172, 158)};
constexpr COLORREF kDefaultRimOuter = RGB(137, 173, 228);
constexpr COLORREF kDefaultRimInner = RGB(206, 231, 255);

constexpr COLORREF kClassicFace = RGB(212, 208, 200);
constexpr COLORREF kClassicLight = RGB(255, 255, 255);
constexpr COLORREF kClassicShadow = RGB(128, 128, 128);
constexpr COLORREF kClassicDark = RGB(0, 0, 0);

RECT Inset(RECT r, int by)
{
    return RECT {r.left + by, r.top + by, r.right - by, r.bottom - by};
}

bool Empty(const RECT& r)
{
    return r.left >= r.right || r.top >= r.bottom;
}

// The width of one line of the themed look: 1 pixel at 96 and 120 DPI, 2 at 144 and 192.
int LineWidth()
{
    return std::max(1, gfx::ScaleToDpi(1));
}

// `width` outlines nested inward from r, the corner radius shrinking with each.
void FrameRoundRectWide(HDC dc, RECT r, int radius, int width, COLORREF colour)
{
    for (int i = 0; i < width && !Empty(r); ++i) {
        gfx::FrameRoundRect(dc, r, std::max(0, radius - i), colour);
        r = Inset(r, 1);
    }
}

void DottedRectWide(HDC dc, RECT r, int width, COLORREF colour)
{
    for (int i = 0; i < width && !Empty(r); ++i) {
        gfx::DrawDottedRect(dc, r, colour);
        r = Inset(r, 1);
    }
}

void Bevel(HDC dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight)
{
    if (Empty(r))
        return;
    gfx::HLine(dc, r.left, r.right - 1, r.top, topLeft);
    gfx::VLine(dc, r.left, r.top, r.bottom - 1, topLeft);
    gfx::HLine(dc, r.left, r.right, r.bottom - 1, bottomRight);
    gfx::VLine(dc, r.right - 1, r.top, r.bottom - 1, bottomRight);
}

void Text(HDC dc, const ButtonLook& look, RECT r, COLORREF colour)
{
    if (look.text.empty())
        return;
    SelectObject(dc, look.font ? look.font : gfx::DefaultGuiFont());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    DrawText(dc, look.text.data(), static_cast<int>(look.text.size()), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void PaintThemed(HDC dc, const ButtonLook& look)
{
    const RECT r = look.rect;
    const ThemeColours& c = !look.enabled ? kDisabled : look.pressed ? kPressed : kNormal;
    const int line = LineWidth();
    const int radius = gfx::ScaleToDpi(kRadius);
    gfx::FillRoundRectGradientV(dc, r, radius, c.faceTop, c.faceBottom);
    FrameRoundRectWide(dc, r, radius, line, c.border);
    if (look.enabled && look.isDefault && !look.pressed) {
        FrameRoundRectWide(dc, Inset(r, line), radius - line, line, kDefaultRimOuter);
        FrameRoundRectWide(dc, Inset(r, 2 * line), radius - 2 * line, line, kDefaultRimInner);
    }
    Text(dc, look, Inset(r, 2 * line), c.text);
    if (look.focused && look.enabled)
        DottedRectWide(dc, Inset(r, gfx::ScaleToDpi(kFocusInset)), line, RGB(0, 0, 0));
}

void PaintClassic(HDC dc, const ButtonLook& look)
{
    RECT r = look.rect;
    gfx::FillSolid(dc, r, kClassicFace);
    if (look.isDefault && look.enabled) {
        Bevel(dc, r, kClassicDark, kClassicDark);
        r = Inset(r, 1);
    }
    if (look.pressed) {
        Bevel(dc, r, kClassicShadow, kClassicShadow);
    } else {
        Bevel(dc, r, kClassicLight, kClassicDark);
        Bevel(dc, Inset(r, 1), kClassicFace, kClassicShadow);
    }
    RECT text = Inset(r, 2);
    if (look.pressed)
        text = RECT {text.left + 1, text.top + 1, text.right + 1, text.bottom + 1};
    if (look.enabled) {
        Text(dc, look, text, kClassicDark);
    } else {
        Text(dc, look, RECT {text.left + 1, text.top + 1, text.right + 1, text.bottom + 1}, kClassicLight);
        Text(dc, look, text, kClassicShadow);
    }
    if (look.focused && look.enabled)
        gfx::DrawDottedRect(dc, Inset(r, 3), kClassicDark);
}

}  // namespace

void PaintButton(HDC dc, const ButtonLook& look)
{
    if (Empty(look.rect))
        return;
    if (look.themed) {
        if (look.background)
            FillRect(dc, &look.rect, look.background);
        PaintThemed(dc, look);
    } else {
        PaintClassic(dc, look);
    }
}

}  // namespace plat::window
