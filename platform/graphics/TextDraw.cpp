// Text on device contexts: GetTextMetrics, GetTextExtentPoint32, DrawText and TextOut.
//
// Texts arrive as code page 932 bytes and become Unicode only here; a byte that does not
// convert is drawn as U+FFFD. Each line is drawn in the DC's text colour on its baseline; in
// OPAQUE mode its cell (advance width x cell height) is filled with the background colour
// first, in TRANSPARENT mode only the glyph strokes touch the surface.
#include "platform/api/Gdi.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/Draw.h"
#include "platform/graphics/FontObject.h"
#include "platform/graphics/GlyphCache.h"
#include "platform/graphics/TextLayout.h"
#include "platform/runtime/CodePage.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace plat::gfx {

namespace {

std::u32string Decode(LPCSTR text, int length)
{
    std::size_t n = length < 0 ? std::strlen(text) : static_cast<std::size_t>(length);
    return plat::Cp932ToUnicode(std::string_view(text, n));
}

// Narrows a DC's clip to a rectangle for the life of the scope.
class ClipToRect {
public:
    ClipToRect(DeviceContext& dc, const RECT& logical) : m_dc(dc), m_saved(dc.UserClip())
    {
        Region clip(dc.ToTarget(logical));
        if (m_saved) {
            clip.Intersect(*m_saved);
        }
        m_dc.SetUserClip(std::move(clip));
    }
    ~ClipToRect() { m_dc.SetUserClip(std::move(m_saved)); }
    ClipToRect(const ClipToRect&) = delete;
    ClipToRect& operator=(const ClipToRect&) = delete;

private:
    DeviceContext& m_dc;
    std::optional<Region> m_saved;
};

// One line with its cell's top-left corner at logical (x, y); the character at index
// underlined (npos for none) gets the mnemonic underline just below the baseline.
void DrawRun(HDC hdc, DeviceContext& dc, FontInstance& font, std::u32string_view run, int x, int y, int width,
    std::size_t underlined = std::u32string_view::npos)
{
    if (dc.bkMode == OPAQUE && width > 0) {
        FillSolid(hdc, RECT {x, y, x + width, y + font.Height()}, dc.bkColor);
    }
    const int baseline = y + font.Ascent();
    int pen = x;
    for (std::size_t i = 0; i < run.size(); ++i) {
        std::shared_ptr<const CachedGlyph> glyph = font.Image(run[i]);
        if (!glyph) {
            continue;
        }
        if (i == underlined) {
            const int thickness = std::max(1, font.EmPixels() / 16);
            for (int t = 0; t < thickness; ++t) {
                HLine(hdc, pen, pen + glyph->advance, baseline + 1 + t, dc.textColor);
            }
        }
        BlendCoverage(hdc, pen + glyph->left, baseline - glyph->top, glyph->coverage, dc.textColor);
        pen += glyph->advance;
    }
}

}  // namespace

}  // namespace plat::gfx

using plat::gfx::DCFromHandle;
using plat::gfx::DeviceContext;
using plat::gfx::FontInstance;
using plat::gfx::FontInstanceOf;

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* out)
{
    DeviceContext* dc = DCFromHandle(hdc);
    if (!dc || !out) {
        return FALSE;
    }
    *out = FontInstanceOf(*dc).Metrics();
    return TRUE;
}

BOOL GetTextExtentPoint32(HDC hdc, LPCSTR text, int length, SIZE* out)
{
    DeviceContext* dc = DCFromHandle(hdc);
    if (!dc || !text || !out) {
        return FALSE;
    }
    FontInstance& font = FontInstanceOf(*dc);
    int width = 0;
    for (char32_t ch : plat::gfx::Decode(text, length)) {
        width += font.Advance(ch);
    }
    *out = SIZE {width, font.Height()};
    return TRUE;
}

int DrawText(HDC hdc, LPCSTR text, int length, RECT* rect, UINT format)
{
    DeviceContext* dc = DCFromHandle(hdc);
    if (!dc || !text || !rect) {
        return 0;
    }
    std::u32string chars = plat::gfx::Decode(text, length);
    std::size_t underlined = std::u32string::npos;
    if (!(format & DT_NOPREFIX)) {
        chars = plat::gfx::StripPrefixes(chars, &underlined);
    }
    FontInstance& font = FontInstanceOf(*dc);
    const int lineHeight = font.Height();
    auto lines = plat::gfx::LayoutText(
        chars, format, rect->right - rect->left, [&font](char32_t ch) { return font.Advance(ch); });
    const int total = static_cast<int>(lines.size()) * lineHeight;

    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const auto& line : lines) {
            widest = std::max(widest, line.width);
        }
        rect->right = rect->left + widest;
        rect->bottom = rect->top + total;
        return total;
    }

    int y = rect->top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER) {
            y = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
        } else if (format & DT_BOTTOM) {
            y = rect->bottom - lineHeight;
        }
    }

    std::optional<plat::gfx::ClipToRect> clip;
    if (!(format & DT_NOCLIP)) {
        clip.emplace(*dc, *rect);
    }
    const std::u32string_view all(chars);
    for (const auto& line : lines) {
        int x = rect->left;
        if (format & DT_CENTER) {
            x = rect->left + (rect->right - rect->left - line.width) / 2;
        } else if (format & DT_RIGHT) {
            x = rect->right - line.width;
        }
        const std::size_t mark
            = underlined >= line.begin && underlined < line.end ? underlined - line.begin : std::u32string::npos;
        plat::gfx::DrawRun(hdc, *dc, font, all.substr(line.begin, line.end - line.begin), x, y, line.width, mark);
        y += lineHeight;
    }
    return y - rect->top;
}

BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int length)
{
    DeviceContext* dc = DCFromHandle(hdc);
    if (!dc || !text) {
        return FALSE;
    }
    std::u32string chars = plat::gfx::Decode(text, length);
    FontInstance& font = FontInstanceOf(*dc);
    int width = 0;
    for (char32_t ch : chars) {
        width += font.Advance(ch);
    }
    plat::gfx::DrawRun(hdc, *dc, font, chars, x, y, width);
    return TRUE;
}
