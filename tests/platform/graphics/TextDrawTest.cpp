// Drawing text on a surface: fallback glyphs, centring, background modes, clipping, the
// popup's 320-point numbers, and measuring.
#include "platform/api/Gdi.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/FontObject.h"
#include "platform/graphics/GdiObject.h"
#include "platform/graphics/Region.h"
#include "platform/graphics/Surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

using namespace plat::gfx;

constexpr const char* kDisplayFace = "HG\x91n\x89p\x8Ap\xCE\xDF\xAF\xCC\xDF\x91\xCC";
constexpr std::uint32_t kWhite = 0xFFFFFFFF;

// A surface with a DC over it, a font selected, and the object counts checked at the end.
class TextSurface : public ::testing::Test {
protected:
    void Open(int width, int height, int tenths, const char* face)
    {
        m_before = LiveObjectCounts();
        m_surface = std::make_unique<Surface>(width, height);
        m_surface->Fill(kWhite);
        m_dc = CreateSurfaceDC(*m_surface, POINT {0, 0}, Region(m_surface->Bounds()));
        m_font = CreatePointFont(tenths, face);
        ASSERT_NE(m_dc, nullptr);
        ASSERT_NE(m_font, nullptr);
        SelectObject(m_dc, m_font);
        SetTextColor(m_dc, RGB(0, 0, 0));
        SetBkMode(m_dc, TRANSPARENT);
        m_surface->TakeDamage();
    }

    void TearDown() override { Close(); }

    // Gives back the surface's DC and font; a test may Open again afterwards.
    void Close()
    {
        if (m_dc) {
            DeleteDC(m_dc);
        }
        if (m_font) {
            DeleteObject(m_font);
        }
        m_dc = nullptr;
        m_font = nullptr;
        EXPECT_EQ(LiveObjectCounts(), m_before) << "every object created here is given back";
    }

    // Bounds of the pixels that differ from `background` inside `area`; empty when none do.
    RECT Changed(std::uint32_t background, RECT area) const
    {
        RECT box {area.right, area.bottom, area.left, area.top};
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                if (m_surface->Pixel(x, y) != background) {
                    box = RECT {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                        std::max(box.bottom, y + 1)};
                }
            }
        }
        return box.left < box.right ? box : RECT {0, 0, 0, 0};
    }
    RECT Changed(std::uint32_t background) const { return Changed(background, m_surface->Bounds()); }

    static bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

    std::unique_ptr<Surface> m_surface;
    HDC m_dc = nullptr;
    HFONT m_font = nullptr;
    ObjectCounts m_before;
};

TEST_F(TextSurface, KanjiInArialComesFromTheFallbackFace)
{
    Open(200, 100, 200, "Arial");
    const char* kanji = "\x8E"
                        "c";  // 残
    SIZE extent {};
    ASSERT_TRUE(GetTextExtentPoint32(m_dc, kanji, -1, &extent));
    EXPECT_GT(extent.cx, 10);
    ASSERT_TRUE(TextOut(m_dc, 20, 30, kanji, -1));

    RECT cell {20, 30, 20 + extent.cx, 30 + extent.cy};
    RECT ink = Changed(kWhite);
    ASSERT_FALSE(Empty(ink)) << "the kanji draws";
    EXPECT_GE(ink.left, cell.left);
    EXPECT_GE(ink.top, cell.top);
    EXPECT_LE(ink.right, cell.right);
    EXPECT_LE(ink.bottom, cell.bottom);
    // A real glyph, not a missing-glyph box: a box would fill its outline only.
    EXPECT_GT((ink.right - ink.left) * 2, extent.cx);
}

TEST_F(TextSurface, CentredTextIsCentredWithinAPixel)
{
    Open(300, 200, 300, "Arial");
    SetBkMode(m_dc, OPAQUE);
    SetBkColor(m_dc, RGB(255, 0, 0));  // the opaque cell shows where the line was placed
    struct Case {
        const char* text;
        RECT rect;
    };
    for (const Case& c :
        {Case {"42", {0, 0, 300, 200}}, Case {"START", {11, 7, 250, 120}}, Case {" 7", {3, 3, 104, 90}},
            Case {"\x8E"
                  "c"
                  "\x82\xE8"
                  "75"
                  "\x96\x87",
                {0, 0, 299, 199}}}) {
        m_surface->Fill(kWhite);
        RECT rect = c.rect;
        DrawText(m_dc, c.text, -1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        RECT cell = Changed(kWhite);
        ASSERT_FALSE(Empty(cell)) << c.text;
        int leftGap = cell.left - c.rect.left;
        int rightGap = c.rect.right - cell.right;
        int topGap = cell.top - c.rect.top;
        int bottomGap = c.rect.bottom - cell.bottom;
        EXPECT_LE(std::abs(leftGap - rightGap), 1) << c.text << ": " << leftGap << " vs " << rightGap;
        EXPECT_LE(std::abs(topGap - bottomGap), 1) << c.text << ": " << topGap << " vs " << bottomGap;
        SIZE extent {};
        GetTextExtentPoint32(m_dc, c.text, -1, &extent);
        EXPECT_EQ(cell.right - cell.left, extent.cx) << "the cell is the advance width";
        EXPECT_EQ(cell.bottom - cell.top, extent.cy) << "and the cell height";
    }
}

TEST_F(TextSurface, TransparentTouchesOnlyGlyphStrokes)
{
    Open(240, 80, 300, "Arial");
    auto pattern
        = [](int x, int y) { return 0xFF000000u | static_cast<std::uint32_t>((x * 7 + y * 13) & 0xFF) << 8 | 0x40; };
    const char* text = "B8 "
                       "\x8E\xBF\x96\xE2";  // Latin, a space and 質問

    // Reference: the same text on white shows which pixels the strokes cover.
    RECT rect {0, 0, 240, 80};
    DrawText(m_dc, text, -1, &rect, DT_LEFT | DT_SINGLELINE);
    Surface reference(240, 80);
    std::copy_n(m_surface->Pixels(), 240 * 80, reference.Pixels());

    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 240; ++x) {
            m_surface->Pixels()[y * 240 + x] = pattern(x, y);
        }
    }
    DrawText(m_dc, text, -1, &rect, DT_LEFT | DT_SINGLELINE);
    int strokes = 0;
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 240; ++x) {
            bool covered = reference.Pixel(x, y) != kWhite;
            strokes += covered;
            if (!covered) {
                ASSERT_EQ(m_surface->Pixel(x, y), pattern(x, y)) << "background changed at " << x << "," << y;
            } else if (reference.Pixel(x, y) == 0xFF000000u) {
                ASSERT_EQ(m_surface->Pixel(x, y), 0xFF000000u) << "a full stroke is the text colour";
            }
        }
    }
    EXPECT_GT(strokes, 100);
}

TEST_F(TextSurface, ThreeHundredTwentyPointSpaceSeven)
{
    Open(545, 444, 3200, kDisplayFace);
    RECT rect {0, 0, 545, 444};
    DrawText(m_dc, "7", -1, &rect, DT_LEFT | DT_SINGLELINE);
    RECT seven = Changed(kWhite);
    ASSERT_FALSE(Empty(seven)) << "a 320-point 7 draws";
    EXPECT_GT(seven.bottom - seven.top, 200) << "and is huge";

    SIZE space {};
    GetTextExtentPoint32(m_dc, " ", 1, &space);
    EXPECT_GT(space.cx, 0);
    m_surface->Fill(kWhite);
    DrawText(m_dc, " 7", -1, &rect, DT_LEFT | DT_SINGLELINE);
    RECT spaced = Changed(kWhite);
    EXPECT_EQ(spaced.left, seven.left + space.cx) << "the space advances the 7";
    EXPECT_EQ(spaced.top, seven.top);

    // The popup's form: centred at the top, in colour, with the damage covering the ink.
    m_surface->Fill(kWhite);
    m_surface->TakeDamage();
    SetTextColor(m_dc, RGB(200, 0, 0));
    DrawText(m_dc, " 7", -1, &rect, DT_CENTER);
    RECT ink = Changed(kWhite);
    ASSERT_FALSE(Empty(ink));
    // The stand-in keeps the display face's cell, so the number stays whole inside the
    // popup's 443-pixel label instead of running off its bottom.
    EXPECT_GT(ink.top, 0);
    EXPECT_LT(ink.bottom, 443);
    RECT damage = m_surface->Damage().Bounds();
    EXPECT_LE(damage.left, ink.left);
    EXPECT_LE(damage.top, ink.top);
    EXPECT_GE(damage.right, ink.right);
    EXPECT_GE(damage.bottom, ink.bottom);
    bool solid = false;
    for (int y = ink.top; y < ink.bottom && !solid; ++y) {
        for (int x = ink.left; x < ink.right && !solid; ++x) {
            solid = m_surface->Pixel(x, y) == ArgbFromColorref(RGB(200, 0, 0));
        }
    }
    EXPECT_TRUE(solid) << "stroke interiors are the text colour";
}

// The display face is fixed-pitch and its stand-in wider: every number text must keep the
// named face's width, or the popup's word-wrapped label breaks "12" into "1" and "2" and the
// big-number button clips its text.
TEST_F(TextSurface, NumberTextsFitTheirWindowsInTheDisplayFace)
{
    struct Case {
        int tenths;
        int width;  // of the window the number is drawn in
        int height;
        UINT format;
    };
    for (const Case& c : {Case {3200, 544, 443, DT_CENTER | DT_WORDBREAK},
             Case {850, 144, 120, DT_CENTER | DT_VCENTER | DT_SINGLELINE}}) {
        Open(c.width, c.height, c.tenths, kDisplayFace);
        TEXTMETRIC tm {};
        GetTextMetrics(m_dc, &tm);
        const int em = FontInstanceOf(m_font).EmPixels();
        int widest = 0;
        for (int n = 1; n <= 75; ++n) {
            char text[8];
            std::snprintf(text, sizeof text, "%2d", n);
            SIZE extent {};
            ASSERT_TRUE(GetTextExtentPoint32(m_dc, text, 2, &extent));
            EXPECT_EQ(extent.cx, 2 * ((em + 1) / 2)) << "every half-width character is half the em: " << text;
            widest = std::max(widest, static_cast<int>(extent.cx));

            RECT measured {0, 0, c.width, c.height};
            EXPECT_EQ(DrawText(m_dc, text, 2, &measured, c.format | DT_CALCRECT), tm.tmHeight) << "one line: " << text;
            EXPECT_EQ(measured.right, extent.cx) << text;

            m_surface->Fill(kWhite);
            RECT rect {0, 0, c.width, c.height};
            DrawText(m_dc, text, 2, &rect, c.format | DT_NOCLIP);
            const RECT ink = Changed(kWhite);
            ASSERT_FALSE(Empty(ink)) << text;
            const int cellLeft = (c.width - extent.cx) / 2;
            EXPECT_GE(ink.left, cellLeft) << "the ink stays in the measured cells: " << text;
            EXPECT_LE(ink.right, cellLeft + extent.cx) << text;
            if (HasFailure()) {
                break;  // the first number that fails tells enough
            }
        }
        EXPECT_LE(widest, c.width) << c.tenths;
        Close();
    }
}

// The stand-in's glyphs are narrowed to the display face's cells only when the display face
// is asked for: the same face asked for by its own name keeps its widths, whichever is drawn
// first, and full-width characters take the whole em.
TEST_F(TextSurface, NarrowedGlyphsAreKeptApartFromTheFacesOwn)
{
    Open(700, 460, 3200, kDisplayFace);
    HFONT own = CreatePointFont(3200, "RocknRoll One");
    ASSERT_EQ(FontInstanceOf(own).PrimaryFamily(), FontInstanceOf(m_font).PrimaryFamily());
    auto inkWidth = [this](HFONT font) {
        SelectObject(m_dc, font);
        m_surface->Fill(kWhite);
        RECT rect {0, 0, 700, 460};
        DrawText(m_dc, "0", 1, &rect, DT_LEFT | DT_SINGLELINE);
        const RECT ink = Changed(kWhite);
        return ink.right - ink.left;
    };
    const int ownFirst = inkWidth(own);
    const int narrowed = inkWidth(m_font);
    EXPECT_LT(narrowed, ownFirst);
    EXPECT_LE(narrowed, (FontInstanceOf(m_font).EmPixels() + 1) / 2);
    EXPECT_EQ(inkWidth(own), ownFirst) << "the narrowed glyph is cached apart from the face's own";
    SIZE ownZero {};
    GetTextExtentPoint32(m_dc, "0", 1, &ownZero);
    EXPECT_GT(ownZero.cx, (FontInstanceOf(m_font).EmPixels() + 1) / 2) << "the stand-in is wider than the cell";

    SelectObject(m_dc, m_font);
    SIZE reach {};
    GetTextExtentPoint32(m_dc, "\x83\x8A\x81\x5B\x83\x60", 6, &reach);  // リーチ
    EXPECT_EQ(reach.cx, 3 * FontInstanceOf(m_font).EmPixels());
    DeleteObject(own);
}

// "MS UI Gothic" is proportional, as its stand-in is.
TEST_F(TextSurface, GuiFaceKeepsItsProportionalWidths)
{
    Open(200, 60, 90, "MS UI Gothic");
    SIZE narrow {}, wide {};
    GetTextExtentPoint32(m_dc, "i", 1, &narrow);
    GetTextExtentPoint32(m_dc, "W", 1, &wide);
    EXPECT_LT(narrow.cx, wide.cx);
}

TEST_F(TextSurface, ClippedToTheRectangleUnlessNoClip)
{
    Open(200, 120, 300, "Arial");
    const RECT box {40, 40, 70, 60};
    RECT rect = box;
    DrawText(m_dc, "WWWW", -1, &rect, DT_LEFT);
    RECT ink = Changed(kWhite);
    ASSERT_FALSE(Empty(ink));
    EXPECT_GE(ink.left, box.left);
    EXPECT_GE(ink.top, box.top);
    EXPECT_LE(ink.right, box.right);
    EXPECT_LE(ink.bottom, box.bottom);

    m_surface->Fill(kWhite);
    rect = box;
    DrawText(m_dc, "WWWW", -1, &rect, DT_LEFT | DT_NOCLIP);
    EXPECT_GT(Changed(kWhite).right, box.right);

    // The DC's own clip region holds even with DT_NOCLIP.
    m_surface->Fill(kWhite);
    HRGN left = CreateRectRgn(0, 0, 60, 120);
    SelectClipRgn(m_dc, left);
    DeleteObject(left);
    rect = box;
    DrawText(m_dc, "WWWW", -1, &rect, DT_LEFT | DT_NOCLIP);
    EXPECT_LE(Changed(kWhite).right, 60);
    SelectClipRgn(m_dc, nullptr);
    EXPECT_EQ(GetClipBox(m_dc, &rect), SIMPLEREGION) << "the rectangle clip is undone after drawing";
    EXPECT_EQ(rect.right, 200);
}

TEST_F(TextSurface, PrefixUnderlinesTheMnemonic)
{
    Open(200, 80, 200, "Arial");
    auto ink = [this](const char* text, UINT format) {
        m_surface->Fill(kWhite);
        RECT rect {10, 10, 190, 70};
        DrawText(m_dc, text, -1, &rect, format);
        return Changed(kWhite);
    };
    TEXTMETRIC tm {};
    GetTextMetrics(m_dc, &tm);
    const RECT plain = ink("W", 0);
    const RECT marked = ink("&W", 0);
    EXPECT_EQ(marked.left, plain.left) << "the '&' takes no room";
    EXPECT_GT(marked.bottom, plain.bottom) << "the W is underlined";
    EXPECT_LE(marked.bottom, 10 + tm.tmHeight);
    EXPECT_GT(ink("&W", DT_NOPREFIX).right, plain.right) << "DT_NOPREFIX shows the '&'";
}

TEST_F(TextSurface, MeasuringLinesAndBadBytes)
{
    Open(300, 200, 200, "Arial");
    TEXTMETRIC tm {};
    ASSERT_TRUE(GetTextMetrics(m_dc, &tm));

    const char* title = "Orvel BINGO\r\n- Bridal Edition -\r\n2005/2/19";
    RECT rect {10, 20, 10, 20};
    int height = DrawText(m_dc, title, -1, &rect, DT_CENTER | DT_CALCRECT);
    EXPECT_EQ(height, 3 * tm.tmHeight);
    EXPECT_EQ(rect.bottom - rect.top, 3 * tm.tmHeight);
    SIZE widest {};
    GetTextExtentPoint32(m_dc, "- Bridal Edition -", -1, &widest);
    EXPECT_EQ(rect.right - rect.left, widest.cx);
    EXPECT_TRUE(Empty(Changed(kWhite))) << "measuring draws nothing";

    // The length counts bytes; -1 reads to the terminator.
    SIZE two {}, all {};
    GetTextExtentPoint32(m_dc, "42abc", 2, &two);
    GetTextExtentPoint32(m_dc, "42", -1, &all);
    EXPECT_EQ(two.cx, all.cx);

    // Bytes that are no character draw as U+FFFD instead of failing or reading on.
    for (const char* bad : {"\x81", "\xA0", "A\x81\x20"}) {
        SIZE size {};
        EXPECT_TRUE(GetTextExtentPoint32(m_dc, bad, -1, &size));
        EXPECT_GT(size.cx, 0) << "U+FFFD has width";
        m_surface->Fill(kWhite);
        EXPECT_TRUE(TextOut(m_dc, 5, 5, bad, -1));
        EXPECT_FALSE(Empty(Changed(kWhite)));
    }

    EXPECT_EQ(DrawText(nullptr, "x", -1, &rect, 0), 0);
    EXPECT_EQ(DrawText(m_dc, nullptr, -1, &rect, 0), 0);
    EXPECT_FALSE(TextOut(m_dc, 0, 0, nullptr, 0));
}

}  // namespace
