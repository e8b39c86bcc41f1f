// Icons: the program's 16-colour icon and a 32-bit icon with alpha, both chosen by size from
// their .ico directory, drawn with their masks, shared per resource.
#include <gtest/gtest.h>

#include <array>

#include "GraphicsTestUtil.h"
#include "platform/api/Gdi.h"
#include "platform/api/Resource.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Icon.h"

namespace {

// Feeds .ico bytes through an in-memory resource table to LoadIcon, then checks the result twice:
// as the pixels IconImage returns for a wanted size, and as what DrawIcon leaves on a bitmap
// selected into a memory DC. At reads one ARGB pixel of such an image, stepping rows by stride,
// not by width. A ResourceRegistration makes its table findable while in scope; the last test
// registers and removes tables by hand to check the lookup order. Entries hand back the caller's
// own pointer, so the bytes must outlive the registration.
std::uint32_t At(const plat::display::PixelView& v, int x, int y)
{
    return v.pixels[y * v.stride + x];
}

TEST(Icon, ProgramIconHasBothImagesAndIsShared)
{
    // Declared first and so destroyed last, after the registration below has ended.
    bingo::test::graphics::ObjectCountGuard counts;
    const auto file = bingo::test::graphics::ReadFile(bingo::test::graphics::SourceDir() / "app/res/bingo.ico");
    const std::array<ResourceEntry, 1> table = {{{RT_GROUP_ICON, 128, file.data(), file.size()}}};
    ResourceRegistration registration(table);
    HINSTANCE module = GetModuleHandle(nullptr);
    HICON icon = LoadIcon(module, MAKEINTRESOURCE(128));
    ASSERT_NE(icon, nullptr);
    // The same handle comes back on a second load, so the test has no icon of its own to destroy.
    EXPECT_EQ(LoadIcon(module, MAKEINTRESOURCE(128)), icon);
    EXPECT_EQ(LoadIcon(module, MAKEINTRESOURCE(129)), nullptr);

    const auto big = plat::gfx::IconImage(icon, 32);
    ASSERT_EQ(big.width, 32);
    ASSERT_EQ(big.height, 32);
    EXPECT_EQ(At(big, 0, 0), 0xFF000000u);  // black field
    EXPECT_EQ(At(big, 6, 2), 0xFFFFFF00u);  // the yellow B, top row
    EXPECT_EQ(At(big, 3, 20), 0xFFFF0000u);  // the red G's left stroke
    const auto small = plat::gfx::IconImage(icon, 16);
    ASSERT_EQ(small.width, 16);
    EXPECT_EQ(At(small, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(At(small, 15, 15), 0xFF0000FFu);
    EXPECT_EQ(At(small, 4, 2), 0xFFFFFF00u);
    EXPECT_EQ(plat::gfx::IconImage(nullptr, 32).pixels, nullptr);

    // Drawn on a memory DC at an offset: the 32 x 32 image lands there, clipped at the edge.
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bmp = CreateCompatibleBitmap(dc, 40, 20);
    HGDIOBJ old = SelectObject(dc, bmp);
    EXPECT_TRUE(DrawIcon(dc, 4, -2, icon));
    const plat::gfx::Surface& s = *plat::gfx::SurfaceOf(bmp);
    // With the offset (4, -2), image pixel (6, 2) lands at (10, 0): the image's top two rows fall
    // above the bitmap. In the same way (3, 20) lands at (7, 18).
    EXPECT_EQ(s.Pixel(4 + 6, 0), 0xFFFFFF00u);
    EXPECT_EQ(s.Pixel(4 + 3, 18), 0xFFFF0000u);
    // GDI wants a bitmap selected out of its DC before it is deleted, so the old one goes back
    // first.
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
}

TEST(Icon, ThirtyTwoBitIconKeepsItsAlpha)
{
    const auto out = bingo::test::graphics::ScratchDir() / "alpha.ico";
    const auto file
        = bingo::test::graphics::Convert("-size 32x32 xc:none -fill 'rgba(255,0,0,1)' -draw 'rectangle 0,0 15,31' "
                                         "-fill 'rgba(0,0,255,0.5)' -draw 'rectangle 16,0 31,15' "
                                         "-define icon:auto-resize=32,16 ICO:"
                + out.string(),
            out);
    // A 6-byte header and one 16-byte entry must be there before byte 12, the low byte of that
    // entry's bit count, can be read.
    ASSERT_GT(file.size(), 6u + 16u);
    ASSERT_EQ(file[6 + 6], 32);  // the first entry is a 32-bit image
    const std::array<ResourceEntry, 1> table = {{{RT_GROUP_ICON, 77, file.data(), file.size()}}};
    ResourceRegistration registration(table);
    HICON icon = LoadIcon(GetModuleHandle(nullptr), MAKEINTRESOURCE(77));
    ASSERT_NE(icon, nullptr);
    const auto big = plat::gfx::IconImage(icon, 32);
    ASSERT_EQ(big.width, 32);
    EXPECT_EQ(At(big, 0, 0), 0xFFFF0000u);
    // This pixel is in neither drawn rectangle. Only its alpha is checked, as a fully transparent
    // pixel's colour does not show.
    EXPECT_EQ(At(big, 20, 20) >> 24, 0u);
    EXPECT_NEAR(static_cast<int>(At(big, 20, 4) >> 24), 128, 2);
    // Blue stays 255 at half alpha, so the image holds straight colours; premultiplied blue would
    // be about 128.
    EXPECT_EQ(At(big, 20, 4) & 0xFF, 0xFFu);

    // Over white: transparent pixels leave white, half-transparent blue mixes.
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bmp = CreateCompatibleBitmap(dc, 32, 32);
    HGDIOBJ old = SelectObject(dc, bmp);
    const RECT all {0, 0, 32, 32};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_TRUE(DrawIcon(dc, 0, 0, icon));
    const plat::gfx::Surface& s = *plat::gfx::SurfaceOf(bmp);
    EXPECT_EQ(s.Pixel(20, 20), 0xFFFFFFFFu);
    EXPECT_EQ(s.Pixel(0, 0), 0xFFFF0000u);
    const std::uint32_t mixed = s.Pixel(20, 4);
    // The blue source has no red, so white gives all of it: 255 * (1 - 0.5) is about 127. Blue is
    // 255 on both sides and stays 255.
    EXPECT_NEAR(static_cast<int>((mixed >> 16) & 0xFF), 127, 3);
    EXPECT_EQ(mixed & 0xFF, 0xFFu);
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
}

TEST(Icon, BadIcoFilesGiveNull)
{
    // In the fourth file the entry claims 65535 bytes at offset 22, which is exactly where the
    // file ends (6 + 16).
    const std::vector<std::vector<std::uint8_t>> files = {
        {}, {0, 0, 1, 0}, {0, 0, 1, 0, 5, 0},  // five entries, none present
        {0, 0, 1, 0, 1, 0, 32, 32, 16, 0, 1, 0, 4, 0, 0xFF, 0xFF, 0, 0, 22, 0, 0, 0},  // image past the end
        {0, 0, 2, 0, 1, 0, 32, 32, 0, 0, 1, 0, 32, 0, 0, 0, 0, 0, 22, 0, 0, 0},  // a cursor file
    };
    for (std::size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(i);
        const std::array<ResourceEntry, 1> table = {{{RT_GROUP_ICON, 500, files[i].data(), files[i].size()}}};
        // Ends with each pass, so id 500 names only the current file.
        ResourceRegistration registration(table);
        EXPECT_EQ(LoadIcon(GetModuleHandle(nullptr), MAKEINTRESOURCE(500)), nullptr);
    }
}

TEST(Resources, LaterTableShadowsEarlierUntilRemoved)
{
    static const char first[] = "first", second[] = "second";
    const std::array<ResourceEntry, 1> a = {{{RT_MANIFEST, 1, first, sizeof(first)}}};
    const std::array<ResourceEntry, 1> b = {{{RT_MANIFEST, 1, second, sizeof(second)}}};
    HINSTANCE module = GetModuleHandle(nullptr);
    RegisterResources(a);
    // Compares addresses, not text, so a copy of the data would fail here.
    EXPECT_EQ(FindResourceEntry(module, MAKEINTRESOURCE(1), RT_MANIFEST)->data, first);
    RegisterResources(b);
    // A null module finds the program's resources too. Both tables use the same type and id, so
    // only the order of registration decides.
    EXPECT_EQ(FindResourceEntry(nullptr, MAKEINTRESOURCE(1), RT_MANIFEST)->data, second);
    EXPECT_EQ(FindResourceEntry(module, MAKEINTRESOURCE(1), RT_BITMAP), nullptr);
    EXPECT_EQ(FindResourceEntry(module, MAKEINTRESOURCE(2), RT_MANIFEST), nullptr);
    UnregisterResources(b);
    EXPECT_EQ(FindResourceEntry(module, MAKEINTRESOURCE(1), RT_MANIFEST)->data, first);
    UnregisterResources(a);
    EXPECT_EQ(FindResourceEntry(module, MAKEINTRESOURCE(1), RT_MANIFEST), nullptr);
    EXPECT_EQ(GetModuleHandle("other.dll"), nullptr);
}

}  // namespace
