// Regions against a brute-force pixel grid, and the classic region calls' result codes.
#include <gtest/gtest.h>

#include <bitset>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <random>
#include <string>

#include "GraphicsTestUtil.h"
#include "platform/api/Gdi.h"
#include "platform/graphics/Region.h"
#include "platform/graphics/RegionObject.h"
#include "tests/platform/graphics/RegionGrid.h"

namespace {

using plat::gfx::Region;

// Builds regions through the HRGN calls and the Region class and compares them with answers worked
// out independently. In the random test each step goes two ways: CombineRgn changes the region
// while CombineGrids changes a bitset, then Pixels samples the region with PtInRegion and the two
// grids must match. The result code and the bounding box are derived from that same bitset. The
// other tests use fixed shapes for result codes, copying, equality of empty sets and coordinates
// at the limits of int.
constexpr int kGrid = 24;
using Grid = std::bitset<kGrid * kGrid>;

// Pixel (x, y) is bit y * 24 + x, so (3, 2) is bit 51. Anything outside 0..23 goes unseen, so
// callers must keep their shapes inside the grid.
Grid Pixels(HRGN rgn)
{
    Grid g;
    for (int y = 0; y < kGrid; ++y)
        for (int x = 0; x < kGrid; ++x)
            g[y * kGrid + x] = PtInRegion(rgn, x, y) != 0;
    return g;
}

// Right and bottom are exclusive. An inverted rectangle, say left 9 and right 4, sets no bit, so
// the region calls are held to treating it as empty.
Grid RectGrid(const RECT& r)
{
    Grid g;
    for (int y = 0; y < kGrid; ++y)
        for (int x = 0; x < kGrid; ++x)
            g[y * kGrid + x] = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
    return g;
}

RECT RandomRect(std::mt19937& rng)
{
    // Some rectangles are empty or inverted on purpose.
    std::uniform_int_distribution<int> d(0, kGrid);
    // Braces fix the order of the four draws from left to right, which a replayed seed depends on.
    // The range includes 24, so a rectangle can reach the grid's far edge.
    return RECT {d(rng), d(rng), d(rng), d(rng)};
}

// Seeded per case; set BINGO_REGION_CASE to replay one.
TEST(Region, RandomCombinationsMatchPixelGrid)
{
    bingo::test::graphics::ObjectCountGuard counts;
    int first = 0, last = 400;
    // Both ends are inclusive, so this runs one case. Text that is not a number makes atoi return
    // 0 and runs case 0.
    if (const char* one = std::getenv("BINGO_REGION_CASE"))
        first = last = std::atoi(one);
    for (int seed = first; seed <= last; ++seed) {
        SCOPED_TRACE("replay with BINGO_REGION_CASE=" + std::to_string(seed));
        // A fresh generator per case lets one case be replayed without running those before it.
        std::mt19937 rng(static_cast<unsigned>(seed));
        HRGN acc = CreateRectRgn(0, 0, 0, 0);
        Grid expected;
        for (int step = 0; step < 6; ++step) {
            const RECT r = RandomRect(rng);
            const int mode = std::uniform_int_distribution<int>(RGN_AND, RGN_COPY)(rng);
            HRGN operand = CreateRectRgn(r.left, r.top, r.right, r.bottom);
            // RGN_COPY takes its first source, so the operand goes there. In the other modes acc
            // is both source and destination, which tests combining in place.
            const int code = CombineRgn(acc, mode == RGN_COPY ? operand : acc, operand, mode);
            // CombineGrids returns its first grid unchanged for RGN_COPY, so that mode is handled
            // here.
            expected = mode == RGN_COPY ? RectGrid(r) : bingo::test::CombineGrids(expected, RectGrid(r), mode);
            // Deleted before the checks, so the result must stand without its operand.
            DeleteObject(operand);

            ASSERT_EQ(Pixels(acc), expected) << "step " << step << " mode " << mode;
            const Region& region = *plat::gfx::RegionFromHandle(acc);
            ASSERT_TRUE(region.IsValid());
            const int rects = region.RectCount();
            ASSERT_EQ(code, expected.none() ? NULLREGION : rects == 1 ? SIMPLEREGION : COMPLEXREGION);
            RECT box {};
            GetRgnBox(acc, &box);
            // Starts inside out so that the first set pixel fixes all four sides: bit 51 alone
            // gives {3, 2, 4, 3}.
            RECT want {kGrid, kGrid, 0, 0};
            for (int i = 0; i < kGrid * kGrid; ++i)
                if (expected[i]) {
                    want.left = std::min<LONG>(want.left, i % kGrid);
                    want.top = std::min<LONG>(want.top, i / kGrid);
                    want.right = std::max<LONG>(want.right, i % kGrid + 1);
                    want.bottom = std::max<LONG>(want.bottom, i / kGrid + 1);
                }
            // With no pixel set the box is still inside out, while GetRgnBox must report zeros for
            // an empty region.
            if (expected.none())
                want = RECT {0, 0, 0, 0};
            ASSERT_EQ(box.left, want.left);
            ASSERT_EQ(box.top, want.top);
            ASSERT_EQ(box.right, want.right);
            ASSERT_EQ(box.bottom, want.bottom);
        }
        DeleteObject(acc);
    }
}

TEST(Region, XorOfOnePixelRemovesExactlyThatPixel)
{
    bingo::test::graphics::ObjectCountGuard counts;
    HRGN r = CreateRectRgn(0, 0, 8, 6);
    HRGN pixel = CreateRectRgn(3, 2, 4, 3);
    // The hole splits row 2 into two pieces, so one rectangle no longer covers the region.
    EXPECT_EQ(CombineRgn(r, r, pixel, RGN_XOR), COMPLEXREGION);
    Grid want = RectGrid({0, 0, 8, 6});
    want[2 * kGrid + 3] = false;
    EXPECT_EQ(Pixels(r), want);
    // Again: the pixel comes back and the region is one rectangle again.
    EXPECT_EQ(CombineRgn(r, r, pixel, RGN_XOR), SIMPLEREGION);
    EXPECT_EQ(Pixels(r), RectGrid({0, 0, 8, 6}));
    DeleteObject(pixel);
    DeleteObject(r);
}

TEST(Region, ResultCodes)
{
    bingo::test::graphics::ObjectCountGuard counts;
    HRGN a = CreateRectRgn(0, 0, 10, 10);
    HRGN b = CreateRectRgn(5, 5, 15, 15);
    HRGN far = CreateRectRgn(20, 20, 21, 21);
    HRGN d = CreateRectRgn(0, 0, 0, 0);
    // Here a and b share {5, 5, 10, 10}, a single rectangle, while their union and a without b are
    // not rectangles. The region d is empty.
    struct Case {
        const char* what;
        HRGN s1, s2;
        int mode, code;
    } cases[] = {
        {"overlap AND", a, b, RGN_AND, SIMPLEREGION},
        {"disjoint AND", a, far, RGN_AND, NULLREGION},
        {"overlap OR", a, b, RGN_OR, COMPLEXREGION},
        {"self OR", a, a, RGN_OR, SIMPLEREGION},
        {"self XOR", a, a, RGN_XOR, NULLREGION},
        {"self DIFF", a, a, RGN_DIFF, NULLREGION},
        {"corner DIFF", a, b, RGN_DIFF, COMPLEXREGION},
        {"COPY ignores the second", a, nullptr, RGN_COPY, SIMPLEREGION},
        {"COPY of empty", d, nullptr, RGN_COPY, NULLREGION},
        {"unknown mode", a, b, 99, ERROR},
        {"missing second", a, nullptr, RGN_OR, ERROR},
        {"not a region", reinterpret_cast<HRGN>(GetStockObject(WHITE_BRUSH)), b, RGN_OR, ERROR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new destination for each case, so no result carries over into the next.
        HRGN dst = CreateRectRgn(0, 0, 0, 0);
        EXPECT_EQ(CombineRgn(dst, c.s1, c.s2, c.mode), c.code);
        DeleteObject(dst);
    }
    EXPECT_EQ(CombineRgn(nullptr, a, b, RGN_OR), ERROR);
    // A deleted region is no region: its handle is never given to another.
    DeleteObject(far);
    EXPECT_EQ(CombineRgn(d, far, nullptr, RGN_COPY), ERROR);
    EXPECT_FALSE(PtInRegion(far, 20, 20));
    RECT box {1, 1, 1, 1};
    EXPECT_EQ(GetRgnBox(far, &box), ERROR);
    // The region far is left out because it was deleted above.
    for (HRGN r : {a, b, d})
        DeleteObject(r);
}

TEST(Region, CopiesAndMovesAreIndependent)
{
    Region a(0, 0, 4, 4);
    a.Union(RECT {10, 0, 12, 2});
    Region b(a);
    b.Translate(1, 1);
    EXPECT_TRUE(a.Contains(0, 0));
    EXPECT_FALSE(b.Contains(0, 0));
    // From here b is moved from and not read again.
    Region c(std::move(b));
    EXPECT_TRUE(c.Contains(11, 2));
    Region d;
    d = c;
    // Covers all of d. The checks on c below show that d = c did not tie the two together.
    d.Subtract(Region(0, 0, 100, 100));
    EXPECT_TRUE(d.IsEmpty());
    // After the move by (1, 1) the parts are {1, 1, 5, 5} and {11, 1, 13, 3}: rows 1 and 2 cross
    // both, rows 3 and 4 only the first.
    EXPECT_EQ(c.RectCount(), 3);  // two bands: two rectangles, then one
    EXPECT_TRUE(c.IsValid());
}

// Used to compare unequal: pixman compares extents first, and an emptied region keeps some.
TEST(Region, EmptySetsAreEqualHoweverTheyWereEmptied)
{
    auto emptied = [](auto change) {
        Region r(5, 5, 9, 9);
        change(r);
        return r;
    };
    // Each entry becomes empty by a different route: built empty, intersected with something
    // apart, empty or inverted, combined with a copy of itself, or cleared.
    const Region empties[] = {
        Region(),
        Region(3, 3, 3, 8),
        emptied([](Region& r) {
            r.Intersect(RECT {20, 20, 30, 30});
        }),
        emptied([](Region& r) {
            r.Translate(3, 3);
            r.Intersect(Region());
        }),
        emptied([](Region& r) { r.Subtract(Region(r)); }),
        emptied([](Region& r) { r.Xor(Region(r)); }),
        emptied([](Region& r) {
            r.Intersect(RECT {7, 7, 6, 6});
        }),
        emptied([](Region& r) { r.SetEmpty(); }),
    };
    for (std::size_t i = 0; i < std::size(empties); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(empties[i].IsEmpty());
        EXPECT_TRUE(empties[i] == empties[0]);
        // Equality is checked from both sides, and the next line rules out an operator that says
        // yes to everything.
        EXPECT_TRUE(empties[0] == empties[i]);
        EXPECT_FALSE(empties[i] == Region(5, 5, 6, 6));
    }
}

// Used to overflow int while taking the width or height of a rectangle wider than INT_MAX.
TEST(Region, RectanglesOfAnyIntValue)
{
    bingo::test::graphics::ObjectCountGuard counts;
    constexpr int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    // The first is 4294967295 wide and high, twice what int holds; the last is 2147483649 wide,
    // just past the limit.
    const RECT rects[] = {{lo, lo, hi, hi}, {lo, 0, hi, 1}, {-1, lo, 0, hi}, {lo, lo, lo + 1, lo + 1},
        {hi - 1, hi - 1, hi, hi}, {-2, -3, hi, 7}};
    for (const RECT& r : rects) {
        SCOPED_TRACE(std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + ","
            + std::to_string(r.bottom));
        HRGN rgn = CreateRectRgn(r.left, r.top, r.right, r.bottom);
        RECT box {};
        EXPECT_EQ(GetRgnBox(rgn, &box), SIMPLEREGION);
        EXPECT_EQ(box.left, r.left);
        EXPECT_EQ(box.top, r.top);
        EXPECT_EQ(box.right, r.right);
        EXPECT_EQ(box.bottom, r.bottom);
        EXPECT_TRUE(PtInRegion(rgn, r.left, r.top));
        // The far edges are exclusive, so the last pixel inside is one less. Each right and bottom
        // here is above the minimum, so the subtraction cannot overflow.
        EXPECT_TRUE(PtInRegion(rgn, r.right - 1, r.bottom - 1));
        DeleteObject(rgn);

        Region grown(0, 0, 1, 1);
        grown.Union(r);
        EXPECT_TRUE(grown.Contains(r.left, r.top) && grown.Contains(0, 0) && grown.IsValid());
        Region cut(-4, -4, 4, 4);
        cut.Intersect(r);
        // The origin survives only if r holds it: {-1, lo, 0, hi} stops just short, as its right
        // edge 0 is exclusive.
        EXPECT_EQ(cut.Contains(0, 0), r.left <= 0 && r.right > 0 && r.top <= 0 && r.bottom > 0);
    }
}

}  // namespace
