// Composing frames as the skinned dialogs erase: fills that are written only when needed,
// copies laid along bands straight over unwritten pixels, reused pixel buffers and merged
// damage, all checked against a plain pixel grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "GraphicsTestUtil.h"
#include "platform/api/Gdi.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/Draw.h"

namespace {

using plat::gfx::Surface;

std::uint32_t TilePixel(int x, int y)
{
    return 0xFF000000u | (static_cast<std::uint32_t>(x) << 12) | (static_cast<std::uint32_t>(y) << 4) | 0x5u;
}

// A memory DC with a bitmap of its own.
struct Canvas {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
    Canvas(int w, int h)
    {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateCompatibleBitmap(dc, w, h);
        previous = SelectObject(dc, bitmap);
    }
    ~Canvas()
    {
        SelectObject(dc, previous);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    Surface& surface() { return *plat::gfx::SurfaceOf(bitmap); }
};

// The same pixels kept the plain way, with the damage every operation should report.
struct Grid {
    int w, h;
    std::vector<std::uint32_t> pixels;
    plat::gfx::Region damage;
    Grid(int width, int height) : w(width), h(height), pixels(static_cast<std::size_t>(width * height), 0xFF000000u) { }
    void Fill(RECT r, std::uint32_t argb)
    {
        r = RECT {std::max<LONG>(r.left, 0), std::max<LONG>(r.top, 0), std::min<LONG>(r.right, w),
            std::min<LONG>(r.bottom, h)};
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                pixels[static_cast<std::size_t>(y * w + x)] = argb;
        damage.Union(r);
    }
    // The tile (tw x th) copied with its origin at (x, y).
    void Copy(int x, int y, int tw, int th)
    {
        const RECT r {std::max(x, 0), std::max(y, 0), std::min(x + tw, w), std::min(y + th, h)};
        for (int py = r.top; py < r.bottom; ++py)
            for (int px = r.left; px < r.right; ++px)
                pixels[static_cast<std::size_t>(py * w + px)] = TilePixel(px - x, py - y);
        damage.Union(r);
    }
};

// Compares every pixel, through Pixel() and through the buffer; the first difference named.
::testing::AssertionResult SamePixels(const Grid& grid, Surface& s)
{
    for (int y = 0; y < grid.h; ++y)
        for (int x = 0; x < grid.w; ++x)
            if (s.Pixel(x, y) != grid.pixels[static_cast<std::size_t>(y * grid.w + x)])
                return ::testing::AssertionFailure()
                    << "Pixel(" << x << ", " << y << ") is " << std::hex << s.Pixel(x, y) << ", not "
                    << grid.pixels[static_cast<std::size_t>(y * grid.w + x)];
    const std::uint32_t* p = s.Pixels();
    for (int i = 0; i < grid.w * grid.h; ++i)
        if (p[i] != grid.pixels[static_cast<std::size_t>(i)])
            return ::testing::AssertionFailure() << "pixel " << i % grid.w << ", " << i / grid.w << " in the buffer";
    return ::testing::AssertionSuccess();
}

// Random erases and drawing, seeded by case number (replay one with its seed): tiling in the
// dialogs' order with tiles that do and do not divide the frame, copies out of that order, gaps
// along a band, reads in the middle of a band, partial fills, fills from a row to the bottom,
// copies within the frame and scaled copies, against the grid; then the damage.
TEST(Compose, RandomDrawingMatchesAPixelGrid)
{
    bingo::test::graphics::ObjectCountGuard counts;
    for (unsigned seed = 0; seed < 300; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        // Tiles up to 40 wide, so that rows are copied in pieces as well as pixel by pixel.
        const int w = pick(1, 90), h = pick(1, 30);
        const int tw = pick(1, 40), th = pick(1, 9);
        Canvas frame(w, h);
        Canvas tile(tw, th);
        for (int y = 0; y < th; ++y)
            for (int x = 0; x < tw; ++x)
                tile.surface().Pixels()[y * tw + x] = TilePixel(x, y);
        Grid grid(w, h);
        frame.surface().TakeDamage();
        int nextX = 0, nextY = 0;  // where the dialogs' tiling goes on
        const int steps = pick(1, 60);
        for (int step = 0; step < steps; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            const int what = pick(0, 19);
            if (what < 10) {
                // The next tile in the dialogs' order.
                ASSERT_TRUE(BitBlt(frame.dc, nextX, nextY, tw, th, tile.dc, 0, 0, SRCCOPY));
                grid.Copy(nextX, nextY, tw, th);
                nextX += tw;
                if (nextX >= w) {
                    nextX = 0;
                    nextY = nextY + th >= h ? 0 : nextY + th;
                }
            } else if (what < 13) {
                // A tile anywhere, partly outside or not.
                const int x = pick(-tw, w), y = pick(-th, h);
                ASSERT_TRUE(BitBlt(frame.dc, x, y, tw, th, tile.dc, 0, 0, SRCCOPY));
                grid.Copy(x, y, tw, th);
            } else if (what == 13) {
                // Skips a tile along the band.
                nextX += tw;
            } else if (what == 14) {
                const int top = pick(0, h);
                const std::uint32_t argb = 0xFF000000u | static_cast<std::uint32_t>(pick(0, 0xFFFFFF));
                HBRUSH brush = CreateSolidBrush(plat::gfx::ColorrefFromArgb(argb));
                const RECT r
                    = pick(0, 1) ? RECT {0, top, w, h} : RECT {pick(-2, w), top, pick(0, w + 2), pick(top, h + 2)};
                FillRect(frame.dc, &r, brush);
                DeleteObject(brush);
                grid.Fill(r, argb);
            } else if (what == 15) {
                const int x = pick(0, w - 1), y = pick(0, h - 1);
                ASSERT_EQ(frame.surface().Pixel(x, y), grid.pixels[static_cast<std::size_t>(y * w + x)])
                    << x << "," << y;
            } else if (what == 16) {
                ASSERT_TRUE(SamePixels(grid, frame.surface()));
            } else if (what == 17) {
                // A copy within the frame, overlapping or not.
                const int x = pick(-3, w), y = pick(-3, h), cw = pick(0, w), ch = pick(0, h), sx = pick(0, w),
                          sy = pick(0, h);
                const Grid before = grid;
                ASSERT_TRUE(BitBlt(frame.dc, x, y, cw, ch, frame.dc, sx, sy, SRCCOPY));
                const RECT r {std::max(x, 0), std::max(y, 0), std::min(x + cw, w), std::min(y + ch, h)};
                for (int py = r.top; py < r.bottom; ++py)
                    for (int px = r.left; px < r.right; ++px) {
                        const int fx = px - x + sx, fy = py - y + sy;
                        if (fx < w && fy < h)
                            grid.pixels[static_cast<std::size_t>(py * w + px)]
                                = before.pixels[static_cast<std::size_t>(fy * w + fx)];
                    }
                for (int py = r.top; py < r.bottom; ++py)
                    for (int px = r.left; px < r.right; ++px)
                        if (px - x + sx < w && py - y + sy < h)
                            grid.damage.Union(RECT {px, py, px + 1, py + 1});
            } else if (what == 18) {
                // The tile doubled, pixman's path, which reads and writes the whole buffer.
                const int x = pick(-tw, w), y = pick(-th, h);
                ASSERT_TRUE(StretchBlt(frame.dc, x, y, tw * 2, th * 2, tile.dc, 0, 0, tw, th, SRCCOPY));
                const RECT r {std::max(x, 0), std::max(y, 0), std::min(x + tw * 2, w), std::min(y + th * 2, h)};
                for (int py = r.top; py < r.bottom; ++py)
                    for (int px = r.left; px < r.right; ++px)
                        grid.pixels[static_cast<std::size_t>(py * w + px)] = TilePixel((px - x) / 2, (py - y) / 2);
                grid.damage.Union(r);
            } else {
                ASSERT_TRUE(frame.surface().Damage() == grid.damage);
            }
        }
        ASSERT_TRUE(SamePixels(grid, frame.surface()));
        ASSERT_TRUE(frame.surface().TakeDamage() == grid.damage);
        ASSERT_TRUE(frame.surface().Damage().IsEmpty());
    }
}

// A copy within the frame while tiles are being laid along a band: the pixels of the band the
// tiles have not reached yet are the background, wherever the copy reads them from.
TEST(Compose, CopiesWithinTheFrameReadTheBandsUnwrittenPixels)
{
    bingo::test::graphics::ObjectCountGuard counts;
    constexpr std::uint32_t kBack = 0xFF4080C0u;
    struct Case {
        const char* what;
        int x, y, w, h, sx, sy;
    } cases[] = {
        {"along the band, from its right", 3, 0, 3, 2, 4, 0},
        {"along the band, from the tile", 3, 0, 3, 2, 1, 0},
        {"into the band, from below it", 3, 0, 4, 2, 2, 2},
        {"below the band, from it", 0, 2, 8, 2, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Canvas frame(10, 4);
        Canvas tile(3, 2);
        for (int i = 0; i < 6; ++i)
            tile.surface().Pixels()[i] = TilePixel(i % 3, i / 3);
        Grid grid(10, 4);
        HBRUSH brush = CreateSolidBrush(plat::gfx::ColorrefFromArgb(kBack));
        const RECT all {0, 0, 10, 4};
        FillRect(frame.dc, &all, brush);
        DeleteObject(brush);
        grid.Fill(all, kBack);
        ASSERT_TRUE(BitBlt(frame.dc, 0, 0, 3, 2, tile.dc, 0, 0, SRCCOPY));
        grid.Copy(0, 0, 3, 2);
        ASSERT_TRUE(BitBlt(frame.dc, c.x, c.y, c.w, c.h, frame.dc, c.sx, c.sy, SRCCOPY));
        const Grid before = grid;
        for (int y = c.y; y < c.y + c.h; ++y)
            for (int x = c.x; x < c.x + c.w; ++x)
                grid.pixels[static_cast<std::size_t>(y * 10 + x)]
                    = before.pixels[static_cast<std::size_t>((y - c.y + c.sy) * 10 + x - c.x + c.sx)];
        EXPECT_TRUE(SamePixels(grid, frame.surface()));
    }
}

// The erase itself: background, tiles to the edges, the frame onto a window surface.
TEST(Compose, ATiledEraseReachesTheWindow)
{
    bingo::test::graphics::ObjectCountGuard counts;
    constexpr int kW = 53, kH = 31, kTw = 8, kTh = 6;
    Surface window(kW, kH);
    window.TakeDamage();
    HDC windowDc = plat::gfx::CreateSurfaceDC(window, POINT {0, 0}, plat::gfx::Region(window.Bounds()));
    Canvas tile(kTw, kTh);
    for (int y = 0; y < kTh; ++y)
        for (int x = 0; x < kTw; ++x)
            tile.surface().Pixels()[y * kTw + x] = TilePixel(x, y);
    for (int round = 0; round < 3; ++round) {
        Canvas frame(kW, kH);
        const RECT all {0, 0, kW, kH};
        HBRUSH brush = CreateSolidBrush(RGB(231, 231, 231));
        FillRect(frame.dc, &all, brush);
        DeleteObject(brush);
        for (int y = 0; y < kH; y += kTh)
            for (int x = 0; x < kW; x += kTw)
                BitBlt(frame.dc, x, y, kTw, kTh, tile.dc, 0, 0, SRCCOPY);
        EXPECT_TRUE(frame.surface().TakeDamage() == plat::gfx::Region(all));
        EXPECT_TRUE(BitBlt(windowDc, 0, 0, kW, kH, frame.dc, 0, 0, SRCCOPY));
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                ASSERT_EQ(window.Pixel(x, y), TilePixel(x % kTw, y % kTh)) << x << "," << y;
        EXPECT_TRUE(window.TakeDamage() == plat::gfx::Region(all));
    }
    DeleteDC(windowDc);
}

// A large bitmap's pixels go back for the next bitmap of its size, which must still start
// opaque black (or transparent, with alpha) whatever the last one held.
TEST(Compose, NewSurfacesStartBlackAfterALargeOneWasFreed)
{
    constexpr int kW = 300, kH = 250;  // large enough for its buffer to be kept
    for (bool alpha : {false, true}) {
        SCOPED_TRACE(alpha ? "alpha" : "opaque");
        {
            Surface used(kW, kH, alpha);
            used.Fill(RECT {0, 0, kW, kH / 2}, 0xFF123456u);
            std::fill_n(used.Pixels(), kW * kH, 0x89ABCDEFu);
        }
        Surface fresh(kW, kH, alpha);
        const std::uint32_t black = alpha ? 0u : 0xFF000000u;
        EXPECT_EQ(fresh.Pixel(kW - 1, kH - 1), black);
        const std::uint32_t* p = fresh.Pixels();
        for (int i = 0; i < kW * kH; ++i)
            ASSERT_EQ(p[i], black) << i;
    }
}

// A window's pixels in memory a backend lent: drawn there, starting black whatever the last
// borrower left, and given back once when the surface goes, wherever it was moved meanwhile.
TEST(Compose, LentPixelsAreDrawnInPlaceAndGivenBackOnce)
{
    constexpr int kW = 64, kH = 48;
    struct Loan final : plat::display::LentPixels {
        Loan(std::vector<std::uint32_t>& memory, int& returned) : memory(memory), returned(returned) { }
        ~Loan() override { ++returned; }
        std::uint32_t* Pixels() override { return memory.data(); }
        std::vector<std::uint32_t>& memory;
        int& returned;
    };
    std::vector<std::uint32_t> memory(kW * kH, 0x89ABCDEFu);
    int returned = 0;
    {
        Surface lent(kW, kH, std::make_unique<Loan>(memory, returned));
        EXPECT_EQ(lent.Pixel(kW - 1, kH - 1), 0xFF000000u);
        lent.Fill(RECT {0, 0, kW / 2, kH}, 0xFF112233u);
        EXPECT_EQ(lent.Pixels(), memory.data());
        EXPECT_EQ(memory[kW - 1], 0xFF000000u);
        EXPECT_EQ(memory[0], 0xFF112233u);
        Surface moved(std::move(lent));
        Surface assigned(1, 1);
        assigned = std::move(moved);
        EXPECT_EQ(returned, 0);
        EXPECT_EQ(assigned.View().pixels, memory.data());
    }
    EXPECT_EQ(returned, 1);
}

}  // namespace
