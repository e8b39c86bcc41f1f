// Colour-key regions against a brute-force oracle: a pixel is in the region exactly when it
// lies within the readable width and is not of the key colour.
#include <gtest/gtest.h>

#include <functional>

#include "platform/graphics/GdiObject.h"
#include "skin/SkinDialog.h"
#include "tests/skin/PaintedBitmap.h"

namespace {

using bingo::test::skinned::MakeBitmap;

void ExpectRegion(HRGN hRegion, int width, int height, const std::function<bool(int, int)>& inside)
{
    ASSERT_NE(hRegion, nullptr);
    for (int y = -1; y <= height; ++y) {
        for (int x = -1; x <= width + 2; ++x) {
            ASSERT_EQ(::PtInRegion(hRegion, x, y) != FALSE, inside(x, y)) << "pixel " << x << "," << y;
        }
    }
}

constexpr COLORREF kKey = RGB(255, 0, 255);

class ColorKeyRegion : public ::testing::Test {
protected:
    void SetUp() override { m_start = plat::gfx::LiveObjectCounts(); }
    void TearDown() override { EXPECT_EQ(plat::gfx::LiveObjectCounts(), m_start) << "objects left over"; }
    plat::gfx::ObjectCounts m_start;
};

// Width 50 reads 48 columns; the two rightmost are outside whatever their colour.
TEST_F(ColorKeyRegion, WidthIsRoundedDownToAMultipleOfFour)
{
    HBITMAP hBitmap = MakeBitmap(50, 6, [](int, int) { return RGB(10, 20, 30); });
    HRGN hRegion = CSkinDialog::MakeColorKeyRegion(hBitmap, 255, 0, 255);
    RECT box = {};
    EXPECT_EQ(::GetRgnBox(hRegion, &box), SIMPLEREGION);
    EXPECT_EQ(box.right - box.left, 48);
    ExpectRegion(hRegion, 50, 6, [](int x, int y) { return x >= 0 && x < 48 && y >= 0 && y < 6; });
    ::DeleteObject(hRegion);
    ::DeleteObject(hBitmap);
}

TEST_F(ColorKeyRegion, KeyPixelsAreCutOutOneByOne)
{
    struct Case {
        const char* name;
        std::function<COLORREF(int, int)> colour;
        std::function<bool(int, int)> keyed;
    };
    const Case cases[] = {
        {"no key pixel", [](int, int) { return RGB(0, 0, 0); }, [](int, int) { return false; }},
        {"every pixel keyed", [](int, int) { return kKey; }, [](int, int) { return true; }},
        {"a checkerboard", [](int x, int y) { return (x + y) % 2 ? kKey : RGB(1, 2, 3); },
            [](int x, int y) { return (x + y) % 2 == 1; }},
        // Off by one in a single channel: none of these is the key.
        {"near misses",
            [](int x, int) { return x % 3 == 0 ? RGB(254, 0, 255)
                                 : x % 3 == 1  ? RGB(255, 1, 255)
                                               : RGB(255, 0, 254); },
            [](int, int) { return false; }},
        {"a keyed column", [](int x, int) { return x == 5 ? kKey : RGB(255, 255, 255); },
            [](int x, int) { return x == 5; }},
    };
    constexpr int kWidth = 12;
    constexpr int kHeight = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HBITMAP hBitmap = MakeBitmap(kWidth, kHeight, c.colour);
        HRGN hRegion = CSkinDialog::MakeColorKeyRegion(hBitmap, GetRValue(kKey), GetGValue(kKey), GetBValue(kKey));
        ExpectRegion(hRegion, kWidth, kHeight,
            [&](int x, int y) { return x >= 0 && x < kWidth && y >= 0 && y < kHeight && !c.keyed(x, y); });
        ::DeleteObject(hRegion);
        ::DeleteObject(hBitmap);
    }
}

TEST_F(ColorKeyRegion, EveryPixelKeyedGivesAnEmptyRegion)
{
    HBITMAP hBitmap = MakeBitmap(8, 4, [](int, int) { return kKey; });
    HRGN hRegion = CSkinDialog::MakeColorKeyRegion(hBitmap, 255, 0, 255);
    RECT box = {};
    EXPECT_EQ(::GetRgnBox(hRegion, &box), NULLREGION);
    ::DeleteObject(hRegion);
    ::DeleteObject(hBitmap);
}

TEST_F(ColorKeyRegion, PixelsReadTopRowFirstInBlueGreenRedOrder)
{
    const COLORREF top = RGB(200, 100, 50);
    HBITMAP hBitmap = MakeBitmap(4, 2, [&](int, int y) { return y == 0 ? top : RGB(0, 0, 0); });
    int width = 0;
    int height = 0;
    std::unique_ptr<BYTE[]> bits = ReadBitmapBits24(hBitmap, &width, &height);
    ASSERT_TRUE(bits);
    EXPECT_EQ(width, 4);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(bits[0], 50);
    EXPECT_EQ(bits[1], 100);
    EXPECT_EQ(bits[2], 200);
    EXPECT_EQ(bits[4 * 3], 0);
    ::DeleteObject(hBitmap);
}

// Nothing can be read from a bitmap narrower than four pixels, nor from a handle that is not
// a bitmap: no region, and nothing made on the way.
TEST_F(ColorKeyRegion, NothingReadableGivesNoRegion)
{
    HBITMAP hNarrow = MakeBitmap(3, 3, [](int, int) { return RGB(0, 0, 0); });
    EXPECT_EQ(CSkinDialog::MakeColorKeyRegion(hNarrow, 0, 0, 0), nullptr);
    ::DeleteObject(hNarrow);
    HBITMAP hStale = MakeBitmap(4, 4, [](int, int) { return RGB(0, 0, 0); });
    ::DeleteObject(hStale);
    EXPECT_EQ(CSkinDialog::MakeColorKeyRegion(hStale, 0, 0, 0), nullptr);
}

}  // namespace
