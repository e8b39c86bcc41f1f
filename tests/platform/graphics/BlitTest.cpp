// Device contexts, blits and fills, pixel-exact on tiny bitmaps, and reading pixels back.
#include <gtest/gtest.h>

#include "GraphicsTestUtil.h"
#include "platform/api/Gdi.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/Draw.h"
#include "platform/graphics/Png.h"
#include "platform/graphics/RegionObject.h"

namespace {

using plat::gfx::Surface;

// Checks blits, fills and pixel reads by working out the expected colour of each pixel separately
// and comparing it with the surface. A MemoryCanvas pairs a DC with a selected bitmap and starts
// from a known pattern: sources usually hold Marker, whose colour tells where a pixel came from,
// and destinations hold this blank colour. A test draws through the GDI calls, then reads the
// Surface directly. The surface also records which area was written, its damage, and several tests
// compare that with the pixels that should have changed.
constexpr std::uint32_t kBlank = 0xFF102030;

// A distinct opaque colour for every pixel position.
std::uint32_t Marker(int x, int y)
{
    // Green holds x and blue holds y + 1, so Marker(2, 3) is 0xFF000204. The colours are distinct
    // while both values fit a byte. Red stays 0, so a marker can never equal kBlank, whose red is
    // 0x10.
    return 0xFF000000u | (static_cast<std::uint32_t>(x) << 8) | static_cast<std::uint32_t>(y + 1);
}

// A memory DC with its own bitmap selected, filled by a function of the position.
struct MemoryCanvas {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
    // Takes a plain function pointer, so a lambda passed as fill must not capture anything.
    MemoryCanvas(int w, int h, std::uint32_t (*fill)(int, int))
    {
        // The window DC serves as the model for the memory DC and the bitmap, and is given back as
        // soon as both exist.
        HDC screen = GetWindowDC(nullptr);
        dc = CreateCompatibleDC(screen);
        bitmap = CreateCompatibleBitmap(screen, w, h);
        ReleaseDC(nullptr, screen);
        previous = SelectObject(dc, bitmap);
        // Writes the pixels straight into the surface, row by row with w pixels to a row, so that
        // the starting pattern does not depend on the drawing calls under test.
        Surface& s = *plat::gfx::SurfaceOf(bitmap);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                s.Pixels()[y * w + x] = fill(x, y);
        // Empties the damage record, so that what a test takes later comes from its own drawing
        // alone.
        s.TakeDamage();
    }
    ~MemoryCanvas()
    {
        // The bitmap must leave the DC first, because DeleteObject refuses a bitmap that is still
        // selected.
        SelectObject(dc, previous);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    Surface& surface() { return *plat::gfx::SurfaceOf(bitmap); }
};

std::uint32_t Blank(int, int)
{
    // Ignores the position; the parameters are there to fit the constructor's fill argument.
    return kBlank;
}

TEST(BitBlt, ClippedAtEveryEdge)
{
    // Declared first, so it is destroyed last, after the canvases have released their handles.
    bingo::test::graphics::ObjectCountGuard counts;
    constexpr int kSrc = 6, kDst = 10;
    struct Case {
        const char* what;
        // The destination rectangle as corner and size, then the source corner.
        int x, y, w, h, sx, sy;
    } cases[] = {
        {"inside", 2, 3, 4, 4, 1, 1},
        {"past the left edge", -2, 2, 5, 3, 0, 0},
        {"past the top edge", 3, -3, 4, 5, 0, 0},
        {"past the right edge", 8, 1, 6, 6, 0, 0},
        {"past the bottom edge", 1, 7, 6, 6, 0, 0},
        {"past every edge", -5, -5, 20, 20, 0, 0},
        {"source past its left and top", 2, 2, 5, 5, -2, -1},
        {"source past its right and bottom", 0, 0, 6, 6, 3, 4},
        {"wholly outside", 12, 12, 3, 3, 0, 0},
        {"zero size", 2, 2, 0, 3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets new canvases, so pixels and damage from one case cannot hide a fault in
        // the next.
        MemoryCanvas src(kSrc, kSrc, Marker);
        MemoryCanvas dst(kDst, kDst, Blank);
        // Success is expected even when nothing is copied, as in the cases wholly outside and of
        // zero size.
        EXPECT_TRUE(BitBlt(dst.dc, c.x, c.y, c.w, c.h, src.dc, c.sx, c.sy, SRCCOPY));
        plat::gfx::Region touched;
        for (int y = 0; y < kDst; ++y)
            for (int x = 0; x < kDst; ++x) {
                // Maps a destination pixel back to its source. In the case with source corner (-2,
                // -1) and destination (2, 2), pixel (2, 2) maps to (-2, -1) and stays blank, while
                // (4, 3) maps to (0, 0) and is copied.
                const int sx = x - c.x + c.sx, sy = y - c.y + c.sy;
                // A pixel is written only if it lies in the destination rectangle and its source
                // pixel exists. Where the source runs out, the destination keeps its old colour.
                const bool copied = x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h && sx >= 0 && sx < kSrc
                    && sy >= 0 && sy < kSrc;
                ASSERT_EQ(dst.surface().Pixel(x, y), copied ? Marker(sx, sy) : kBlank) << x << "," << y;
                if (copied)
                    touched.Union(RECT {x, y, x + 1, y + 1});
            }
        // The damage is exactly what was written.
        EXPECT_TRUE(dst.surface().TakeDamage() == touched);
    }
}

TEST(BitBlt, HonoursTheSelectedClipRegionAndTheSurfaceDcOrigin)
{
    bingo::test::graphics::ObjectCountGuard counts;
    MemoryCanvas src(8, 8, Marker);
    Surface window(12, 12);
    window.Fill(kBlank);
    window.TakeDamage();
    // A child at (2, 3) of the window whose visible part leaves out the window's column 4.
    plat::gfx::Region visible(2, 3, 10, 11);
    // Takes out a strip one pixel wide, so the visible part becomes two rectangles and no longer a
    // plain one.
    visible.Subtract(plat::gfx::Region(4, 0, 5, 12));
    // The point is the DC's origin on the surface: logical (0, 0) lands on window pixel (2, 3).
    // The visible region is given in window coordinates, unlike the clip region below.
    HDC dc = plat::gfx::CreateSurfaceDC(window, POINT {2, 3}, visible);
    HRGN clip = CreateRectRgn(0, 0, 5, 5);  // logical coordinates of the DC
    EXPECT_EQ(SelectClipRgn(dc, clip), COMPLEXREGION);
    DeleteObject(clip);  // the DC keeps its own copy
    EXPECT_TRUE(BitBlt(dc, 0, 0, 8, 8, src.dc, 0, 0, SRCCOPY));
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            // The clip of 5 by 5 moved by the origin covers columns 2 to 6 and rows 3 to 7, less
            // the hidden column 4.
            const bool inside = x >= 2 && x < 7 && y >= 3 && y < 8 && x != 4;
            ASSERT_EQ(window.Pixel(x, y), inside ? Marker(x - 2, y - 3) : kBlank) << x << "," << y;
        }
    RECT box {};
    EXPECT_EQ(GetClipBox(dc, &box), COMPLEXREGION);
    // The box is in logical coordinates again and spans the gap: window columns 2 to 7 become 0 to
    // 5.
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.right, 5);
    EXPECT_TRUE(DeleteDC(dc));
}

TEST(BitBlt, OverlappingCopyWithinOneBitmap)
{
    bingo::test::graphics::ObjectCountGuard counts;
    MemoryCanvas c(8, 4, Marker);
    // Source and destination overlap by four columns. A simple copy from left to right would
    // overwrite column 2 before reading it for column 4, which would then show Marker(0, y) and
    // not Marker(2, y).
    EXPECT_TRUE(BitBlt(c.dc, 2, 0, 6, 4, c.dc, 0, 0, SRCCOPY));
    for (int y = 0; y < 4; ++y)
        for (int x = 2; x < 8; ++x)
            ASSERT_EQ(c.surface().Pixel(x, y), Marker(x - 2, y));
}

TEST(StretchBlt, OnePixelFillsExactlyTheRectangle)
{
    bingo::test::graphics::ObjectCountGuard counts;
    MemoryCanvas src(1, 1, [](int, int) { return 0xFFAA5500u; });
    MemoryCanvas dst(16, 9, Blank);
    // The single source pixel must cover ten columns from 3 and five rows from 2, with nothing
    // spilling over the edges.
    EXPECT_TRUE(StretchBlt(dst.dc, 3, 2, 10, 5, src.dc, 0, 0, 1, 1, SRCCOPY));
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool inside = x >= 3 && x < 13 && y >= 2 && y < 7;
            ASSERT_EQ(dst.surface().Pixel(x, y), inside ? 0xFFAA5500u : kBlank) << x << "," << y;
        }
}

TEST(StretchBlt, DoublesEachPixelAndClips)
{
    bingo::test::graphics::ObjectCountGuard counts;
    MemoryCanvas src(3, 2, Marker);
    MemoryCanvas dst(5, 5, Blank);
    // The target is 6 by 4 on a 5 by 5 bitmap, so its last column is cut off and row 4 is never
    // reached. Clipping must not change the scale: column 4 still shows source column 2.
    EXPECT_TRUE(StretchBlt(dst.dc, 0, 0, 6, 4, src.dc, 0, 0, 3, 2, SRCCOPY));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            ASSERT_EQ(dst.surface().Pixel(x, y), y < 4 ? Marker(x / 2, y / 2) : kBlank) << x << "," << y;
}

TEST(Fill, BrushesAndTheNullBrush)
{
    bingo::test::graphics::ObjectCountGuard counts;
    MemoryCanvas c(6, 6, Blank);
    const RECT r {1, 1, 4, 3};
    // The call reports success but must neither change a pixel nor record damage.
    EXPECT_EQ(FillRect(c.dc, &r, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))), 1);
    EXPECT_TRUE(c.surface().TakeDamage().IsEmpty());
    for (int i = 0; i < 36; ++i)
        ASSERT_EQ(c.surface().Pixels()[i], kBlank);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    EXPECT_EQ(FillRect(c.dc, &r, red), 1);
    // The right and bottom edges are exclusive, so the rectangle covers columns 1 to 3 and rows 1
    // and 2.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            ASSERT_EQ(c.surface().Pixel(x, y), x >= 1 && x < 4 && y >= 1 && y < 3 ? 0xFFFF0000u : kBlank);
    EXPECT_TRUE(c.surface().TakeDamage() == plat::gfx::Region(r));
    DeleteObject(red);
    EXPECT_EQ(FillRect(c.dc, &r, red), 0);  // a deleted brush fills nothing
}

TEST(Fill, FocusRectTwiceLeavesNoTrace)
{
    bingo::test::graphics::ObjectCountGuard counts;
    MemoryCanvas c(9, 7, Marker);
    const RECT r {1, 1, 8, 6};
    // The focus rectangle is drawn by inverting with XOR, so a second call at the same place
    // undoes the first. The dots alternate, which is why (1, 1) changes and its neighbour (2, 1)
    // does not.
    EXPECT_TRUE(DrawFocusRect(c.dc, &r));
    EXPECT_NE(c.surface().Pixel(1, 1), Marker(1, 1));
    EXPECT_EQ(c.surface().Pixel(2, 1), Marker(2, 1));
    EXPECT_TRUE(DrawFocusRect(c.dc, &r));
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x)
            ASSERT_EQ(c.surface().Pixel(x, y), Marker(x, y));
}

TEST(Fill, RoundRectCornersAreCutAndTheFillStaysInside)
{
    bingo::test::graphics::ObjectCountGuard counts;
    MemoryCanvas c(20, 12, Blank);
    const RECT r {2, 1, 18, 11};
    plat::gfx::FillRoundRectGradientV(c.dc, r, 3, RGB(255, 255, 255), RGB(200, 200, 200));
    // Drawn after the gradient so that the outline lies on top. Blue 80 is 0x50, which makes the
    // outline 0xFF000050 on the surface.
    plat::gfx::FrameRoundRect(c.dc, r, 3, RGB(0, 0, 80));
    const Surface& s = c.surface();
    EXPECT_EQ(s.Pixel(2, 1), kBlank);  // the corner is cut
    // The rectangle ends at 18 and 11 exclusive, so this is its last pixel, the corner opposite to
    // the one above.
    EXPECT_EQ(s.Pixel(17, 10), kBlank);
    EXPECT_EQ(s.Pixel(10, 1), 0xFF000050u);  // top edge
    EXPECT_EQ(s.Pixel(2, 6), 0xFF000050u);  // left edge
    EXPECT_EQ(s.Pixel(10, 1) & 0xFF, 0x50u);  // the outline over the gradient
    EXPECT_GE(s.Pixel(10, 2) & 0xFF, 0xF0u);  // the gradient starts near white at the top
    EXPECT_EQ(s.Pixel(1, 6), kBlank);
    EXPECT_EQ(s.Pixel(18, 6), kBlank);
    // The outline is closed: every row in between has both side pixels.
    for (int y = 1; y < 11; ++y) {
        // Counts outline pixels across the whole row, because near the corners the sides are not
        // in the outermost columns.
        int inked = 0;
        for (int x = 0; x < 20; ++x)
            inked += s.Pixel(x, y) == 0xFF000050u;
        EXPECT_GE(inked, 2) << "row " << y;
    }
}

TEST(DeviceContext, DefaultsAndSelections)
{
    bingo::test::graphics::ObjectCountGuard counts;
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    // The setters return the previous value, so each expectation also confirms the state left by
    // the line before.
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
    EXPECT_EQ(SetBkColor(dc, RGB(1, 2, 3)), RGB(255, 255, 255));
    EXPECT_EQ(GetBkColor(dc), RGB(1, 2, 3));
    HBITMAP a = CreateCompatibleBitmap(dc, 4, 4);
    HBITMAP b = CreateCompatibleBitmap(dc, 4, 4);
    HGDIOBJ original = SelectObject(dc, a);
    ASSERT_NE(original, nullptr);
    // Selecting b hands back a, which is then free to be selected elsewhere. The DC's own original
    // bitmap is kept in original for the way back.
    EXPECT_EQ(SelectObject(dc, b), a);
    // A selected bitmap is not deleted; once deselected it is.
    EXPECT_FALSE(DeleteObject(b));
    // Restoring the original bitmap releases b, and only then does deleting it succeed.
    EXPECT_EQ(SelectObject(dc, original), b);
    EXPECT_TRUE(DeleteObject(b));
    HDC other = CreateCompatibleDC(nullptr);
    // Bitmap a now belongs to the second DC, so the first one must be refused until that DC is
    // gone.
    EXPECT_NE(SelectObject(other, a), nullptr);
    EXPECT_EQ(SelectObject(dc, a), nullptr);  // one DC at a time
    DeleteDC(other);  // deleting a DC lets go of its bitmap
    EXPECT_TRUE(DeleteObject(a));
    EXPECT_EQ(SelectObject(dc, a), nullptr);  // stale handle
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_FALSE(DeleteDC(dc));
}

TEST(Objects, CountsStockObjectsAndStaleHandles)
{
    // Counts are compared by hand here because the test also looks at them while the objects are
    // alive.
    const plat::gfx::ObjectCounts start = plat::gfx::LiveObjectCounts();
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bmp = CreateCompatibleBitmap(dc, 2, 2);
    HRGN rgn = CreateRectRgn(0, 0, 1, 1);
    HBRUSH brush = CreateSolidBrush(RGB(1, 1, 1));
    plat::gfx::ObjectCounts now = plat::gfx::LiveObjectCounts();
    EXPECT_EQ(now.dcs, start.dcs + 1);
    EXPECT_EQ(now.bitmaps, start.bitmaps + 1);
    EXPECT_EQ(now.regions, start.regions + 1);
    EXPECT_EQ(now.brushes, start.brushes + 1);

    BITMAP bm {};
    EXPECT_EQ(GetObject(bmp, sizeof(bm), &bm), static_cast<int>(sizeof(BITMAP)));
    // Two pixels of 4 bytes each make a row of 8 bytes.
    EXPECT_EQ(bm.bmWidthBytes, 8);
    // GetObject gives 0 for a region, for a DC and for a value that is no handle. A buffer one
    // byte short of a BITMAP gets the same answer.
    EXPECT_EQ(GetObject(rgn, sizeof(bm), &bm), 0);
    EXPECT_EQ(GetObject(dc, sizeof(bm), &bm), 0);
    EXPECT_EQ(GetObject(reinterpret_cast<HGDIOBJ>(0x1234), sizeof(bm), &bm), 0);
    EXPECT_EQ(GetObject(bmp, sizeof(bm) - 1, &bm), 0);

    for (HGDIOBJ o : {static_cast<HGDIOBJ>(bmp), static_cast<HGDIOBJ>(rgn), static_cast<HGDIOBJ>(brush)})
        EXPECT_TRUE(DeleteObject(o));
    // The handle is stale after the loop, so a second delete must fail and GetObject must no
    // longer describe it.
    EXPECT_FALSE(DeleteObject(bmp));
    EXPECT_EQ(GetObject(bmp, sizeof(bm), &bm), 0);
    EXPECT_FALSE(DeleteObject(dc));  // DCs go through DeleteDC
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_TRUE(plat::gfx::LiveObjectCounts() == start);

    // Stock objects survive DeleteObject and are not counted.
    for (int which : {WHITE_BRUSH, BLACK_BRUSH, NULL_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH}) {
        HGDIOBJ stock = GetStockObject(which);
        ASSERT_NE(stock, nullptr);
        EXPECT_TRUE(DeleteObject(stock));
        EXPECT_EQ(GetStockObject(which), stock);
        const RECT one {0, 0, 1, 1};
        EXPECT_EQ(FillRect(GetWindowDC(nullptr), &one, static_cast<HBRUSH>(stock)), 1);
    }
    // System colour brushes behave like stock ones: the delete reports success and the brush still
    // has its colour afterwards.
    EXPECT_TRUE(DeleteObject(GetSysColorBrush(COLOR_BTNFACE)));
    EXPECT_EQ(plat::gfx::BrushColor(GetSysColorBrush(COLOR_BTNFACE)), GetSysColor(COLOR_BTNFACE));
    EXPECT_TRUE(plat::gfx::LiveObjectCounts() == start);
}

TEST(GetDIBits, TopDownBgrRows)
{
    bingo::test::graphics::ObjectCountGuard counts;
    constexpr int kW = 8, kH = 3;  // 8 columns: 24 bytes a row, no padding
    // Each channel follows its own rule: red is x * 20, green y * 50 and blue x + y. A swapped
    // channel, row or column would therefore show. The largest value, 180 in column 9, still fits
    // a byte.
    MemoryCanvas c(kW + 2, kH, [](int x, int y) { return 0xFF000000u | (x * 20u << 16) | (y * 50u << 8) | (x + y); });
    // The bitmap is read while selected into a DC, as the program does.
    HDC screen = GetWindowDC(nullptr);
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = kW;  // narrower than the bitmap: the last two columns are not read
    // A negative height asks for rows from the top down; a positive one would put the bottom row
    // first.
    info.bmiHeader.biHeight = -kH;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    // The size of the whole buffer, 8 * 3 * 3 = 72 bytes. A failing case below lowers it.
    info.bmiHeader.biSizeImage = kW * kH * 3;
    // Filled with 0xEE, which no expected byte equals, so a byte that was not written is noticed.
    std::vector<std::uint8_t> bits(kW * kH * 3, 0xEE);
    EXPECT_EQ(GetDIBits(screen, c.bitmap, 0, kH, bits.data(), &info, DIB_RGB_COLORS), kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // Three bytes to a pixel in the order blue, green, red. Pixel (2, 1) starts at byte 30
            // and holds 3, 50, 40.
            const std::uint8_t* p = &bits[(y * kW + x) * 3];
            ASSERT_EQ(p[0], x + y);
            ASSERT_EQ(p[1], y * 50);
            ASSERT_EQ(p[2], x * 20);
        }
    // Failures copy nothing.
    EXPECT_EQ(GetDIBits(screen, nullptr, 0, kH, bits.data(), &info, DIB_RGB_COLORS), 0);
    HRGN rgn = CreateRectRgn(0, 0, 1, 1);
    // A valid handle of the wrong kind must be refused just like a null one.
    EXPECT_EQ(GetDIBits(screen, reinterpret_cast<HBITMAP>(rgn), 0, kH, bits.data(), &info, DIB_RGB_COLORS), 0);
    DeleteObject(rgn);
    BITMAPINFO bad = info;
    bad.bmiHeader.biBitCount = 16;
    EXPECT_EQ(GetDIBits(screen, c.bitmap, 0, kH, bits.data(), &bad, DIB_RGB_COLORS), 0);
    bad = info;
    // Room for 24 bytes while three rows need 72, so the call must fail and not fill what fits.
    bad.bmiHeader.biSizeImage = kW * 3;  // room for one row only
    EXPECT_EQ(GetDIBits(screen, c.bitmap, 0, kH, bits.data(), &bad, DIB_RGB_COLORS), 0);
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
}

TEST(Png, WritesAndReadsBackThePixels)
{
    Surface s(5, 3);
    // The factors spread the markers over the byte range: green reaches 160 and blue 141, still
    // with a distinct colour for each pixel.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            s.Pixels()[y * 5 + x] = Marker(x * 40, y * 70);
    const std::string path = (bingo::test::graphics::ScratchDir() / "roundtrip.png").string();
    ASSERT_TRUE(plat::gfx::WritePng(path, s.View()));
    std::optional<Surface> back = plat::gfx::ReadPng(path);
    ASSERT_TRUE(back.has_value());
    // The size is asserted before the loop, which indexes 15 pixels of the image read back.
    ASSERT_EQ(back->Width(), 5);
    ASSERT_EQ(back->Height(), 3);
    for (int i = 0; i < 15; ++i)
        ASSERT_EQ(back->Pixels()[i], s.Pixels()[i]) << i;
    // Missing directories are not created: writing there reports failure, and reading a missing
    // file gives an empty optional.
    EXPECT_FALSE(plat::gfx::WritePng((bingo::test::graphics::ScratchDir() / "no/such/dir.png").string(), s.View()));
    EXPECT_FALSE(plat::gfx::ReadPng((bingo::test::graphics::ScratchDir() / "missing.png").string()).has_value());
}

}  // namespace
