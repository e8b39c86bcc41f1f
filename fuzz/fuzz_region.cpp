// Region operations from a byte-coded program, each checked against a brute-force pixel grid.
// Four slots hold a region handle and the set of pixels it should hold; every step changes a
// slot through the region calls (CombineRgn in every mode, aliased or not, offsets, rectangle
// unions and intersections, regions made from rectangle lists, rectangles of any int value)
// and the slot is then compared with its grid rectangle by rectangle, with its bounds and its
// result code. The grid covers every pixel a slot can hold: a step that would carry one out of
// it is skipped, and rectangles of any value enter a slot only through AND and DIFF.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzCheck.h"
#include "platform/api/Gdi.h"
#include "platform/graphics/GdiObject.h"
#include "platform/graphics/Region.h"
#include "platform/graphics/RegionObject.h"
#include "tests/platform/graphics/RegionGrid.h"

namespace {

using plat::gfx::Region;

constexpr int kOrigin = -16;  // the grid covers [kOrigin, kOrigin + kSide) in x and y
constexpr int kSide = 64;
constexpr int kNear = 4;  // ordinary rectangles stay this far inside the grid
using Grid = std::bitset<kSide * kSide>;

bool InGrid(long long x, long long y)
{
    return x >= kOrigin && x < kOrigin + kSide && y >= kOrigin && y < kOrigin + kSide;
}
std::size_t Bit(int x, int y)
{
    return static_cast<std::size_t>(y - kOrigin) * kSide + static_cast<std::size_t>(x - kOrigin);
}

// The pixels of a rectangle of any value that fall in the grid.
Grid GridOf(const RECT& r)
{
    Grid g;
    const long long left = std::max<long long>(r.left, kOrigin), right = std::min<long long>(r.right, kOrigin + kSide);
    const long long top = std::max<long long>(r.top, kOrigin), bottom = std::min<long long>(r.bottom, kOrigin + kSide);
    for (long long y = top; y < bottom; ++y)
        for (long long x = left; x < right; ++x)
            g[Bit(static_cast<int>(x), static_cast<int>(y))] = true;
    return g;
}

RECT BoundsOf(const Grid& g)
{
    if (g.none())
        return RECT {0, 0, 0, 0};
    RECT b {INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int y = kOrigin; y < kOrigin + kSide; ++y)
        for (int x = kOrigin; x < kOrigin + kSide; ++x)
            if (g[Bit(x, y)]) {
                b.left = std::min<LONG>(b.left, x);
                b.top = std::min<LONG>(b.top, y);
                b.right = std::max<LONG>(b.right, x + 1);
                b.bottom = std::max<LONG>(b.bottom, y + 1);
            }
    return b;
}

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

Grid Shifted(const Grid& g, int dx, int dy, bool& stays)
{
    Grid out;
    stays = true;
    for (int y = kOrigin; y < kOrigin + kSide; ++y)
        for (int x = kOrigin; x < kOrigin + kSide; ++x)
            if (g[Bit(x, y)]) {
                if (!InGrid(x + dx, y + dy)) {
                    stays = false;
                    return out;
                }
                out[Bit(x + dx, y + dy)] = true;
            }
    return out;
}

struct Slot {
    HRGN handle;
    Grid pixels;
};

// The rectangles of the region, in the grid, must be exactly the slot's pixels.
void CheckSlot(const Slot& slot)
{
    const Region* region = plat::gfx::RegionFromHandle(slot.handle);
    FUZZ_CHECK(region && region->IsValid());
    Grid seen;
    for (const RECT& r : region->Rects()) {
        FUZZ_CHECK(InGrid(r.left, r.top) && InGrid(r.right - 1LL, r.bottom - 1LL));
        const Grid g = GridOf(r);
        FUZZ_CHECK((seen & g).none());  // no two rectangles share a pixel
        seen |= g;
    }
    FUZZ_CHECK(seen == slot.pixels);
    RECT box {};
    const int code = GetRgnBox(slot.handle, &box);
    FUZZ_CHECK(SameRect(box, BoundsOf(slot.pixels)));
    const int rects = region->RectCount();
    FUZZ_CHECK(code == (rects == 0 ? NULLREGION : rects == 1 ? SIMPLEREGION : COMPLEXREGION));
    FUZZ_CHECK(region->IsEmpty() == slot.pixels.none());
}

RECT NearRect(FuzzedDataProvider& in)
{
    auto c = [&] { return in.ConsumeIntegralInRange<LONG>(kOrigin + kNear, kOrigin + kSide - kNear); };
    return RECT {c(), c(), c(), c()};  // may be empty or inverted
}

RECT AnyRect(FuzzedDataProvider& in)
{
    // Mostly the extremes and their neighbours, where arithmetic on coordinates overflows.
    auto c = [&]() -> LONG {
        switch (in.ConsumeIntegralInRange(0, 3)) {
        case 0:
            return in.ConsumeBool() ? INT_MIN + in.ConsumeIntegralInRange(0, 2)
                                    : INT_MAX - in.ConsumeIntegralInRange(0, 2);
        case 1:
            return in.ConsumeIntegralInRange<LONG>(kOrigin - 4, kOrigin + kSide + 4);
        default:
            return in.ConsumeIntegral<LONG>();
        }
    };
    return RECT {c(), c(), c(), c()};
}

int CodeOf(const Grid& g, HRGN handle)
{
    const int rects = plat::gfx::RegionFromHandle(handle)->RectCount();
    return g.none() ? NULLREGION : rects == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// One step; the slot it changed, or null for a step that only asks.
const Slot* Step(FuzzedDataProvider& in, std::array<Slot, 4>& slots)
{
    auto pick = [&]() -> Slot& { return slots[in.ConsumeIntegralInRange<std::size_t>(0, slots.size() - 1)]; };
    switch (in.ConsumeIntegralInRange(0, 7)) {
    case 0: {  // a rectangle, copied in
        Slot& s = pick();
        const RECT r = NearRect(in);
        HRGN rect = CreateRectRgn(r.left, r.top, r.right, r.bottom);
        s.pixels = GridOf(r);
        FUZZ_CHECK(CombineRgn(s.handle, rect, nullptr, RGN_COPY) == CodeOf(s.pixels, s.handle));
        DeleteObject(rect);
        return &s;
    }
    case 1: {  // CombineRgn of slots, destination and sources possibly the same
        Slot& d = pick();
        const Slot& a = pick();
        const Slot& b = pick();
        const int mode = in.ConsumeIntegralInRange(0, 6);  // 0 and 6 are no mode
        const Grid want = mode == RGN_COPY ? a.pixels : bingo::test::CombineGrids(a.pixels, b.pixels, mode);
        const int code = CombineRgn(d.handle, a.handle, b.handle, mode);
        if (mode < RGN_AND || mode > RGN_COPY) {
            FUZZ_CHECK(code == ERROR);
            return &d;  // unchanged
        }
        d.pixels = want;
        FUZZ_CHECK(code == CodeOf(d.pixels, d.handle));
        return &d;
    }
    case 2: {  // an offset that keeps the region in the grid
        Slot& s = pick();
        const int dx = in.ConsumeIntegralInRange(-12, 12), dy = in.ConsumeIntegralInRange(-12, 12);
        bool stays = false;
        const Grid moved = Shifted(s.pixels, dx, dy, stays);
        if (stays) {
            plat::gfx::RegionFromHandle(s.handle)->Translate(dx, dy);
            s.pixels = moved;
        }
        return &s;
    }
    case 3: {  // union or intersection with a rectangle, straight on the region
        Slot& s = pick();
        const RECT r = NearRect(in);
        Region& region = *plat::gfx::RegionFromHandle(s.handle);
        if (in.ConsumeBool()) {
            region.Union(r);
            s.pixels |= GridOf(r);
        } else {
            region.Intersect(r);
            s.pixels &= GridOf(r);
        }
        return &s;
    }
    case 4: {  // a rectangle of any value, through AND or DIFF only
        Slot& s = pick();
        const RECT r = AnyRect(in);
        HRGN any = CreateRectRgn(r.left, r.top, r.right, r.bottom);
        const bool empty = r.right <= r.left || r.bottom <= r.top;
        RECT box {};
        FUZZ_CHECK(GetRgnBox(any, &box) == (empty ? NULLREGION : SIMPLEREGION));
        FUZZ_CHECK(SameRect(box, empty ? RECT {0, 0, 0, 0} : r));
        if (!empty) {
            FUZZ_CHECK(PtInRegion(any, r.left, r.top) && PtInRegion(any, r.right - 1, r.bottom - 1));
            FUZZ_CHECK(!PtInRegion(any, r.right, r.top) && !PtInRegion(any, r.left, r.bottom));
        }
        const int mode = in.ConsumeBool() ? RGN_AND : RGN_DIFF;
        s.pixels = bingo::test::CombineGrids(s.pixels, empty ? Grid() : GridOf(r), mode);
        FUZZ_CHECK(CombineRgn(s.handle, s.handle, any, mode) == CodeOf(s.pixels, s.handle));
        DeleteObject(any);
        return &s;
    }
    case 5: {  // a region made from a list of rectangles
        Slot& s = pick();
        std::vector<RECT> rects(in.ConsumeIntegralInRange<std::size_t>(0, 6));
        Grid want;
        for (RECT& r : rects) {
            r = NearRect(in);
            want |= GridOf(r);
        }
        *plat::gfx::RegionFromHandle(s.handle) = Region::FromRects(rects);
        s.pixels = want;
        return &s;
    }
    case 6: {  // points, and whether a rectangle meets the region
        const Slot& s = pick();
        const int x = in.ConsumeIntegralInRange(kOrigin - 2, kOrigin + kSide + 2);
        const int y = in.ConsumeIntegralInRange(kOrigin - 2, kOrigin + kSide + 2);
        FUZZ_CHECK((PtInRegion(s.handle, x, y) != 0) == (InGrid(x, y) && s.pixels[Bit(x, y)]));
        const RECT r = NearRect(in);
        Region meet(*plat::gfx::RegionFromHandle(s.handle));
        meet.Intersect(r);
        FUZZ_CHECK(meet.IsEmpty() == (s.pixels & GridOf(r)).none());
        return nullptr;
    }
    default: {  // equal regions are equal pixel sets
        const Slot& a = pick();
        const Slot& b = pick();
        FUZZ_CHECK((*plat::gfx::RegionFromHandle(a.handle) == *plat::gfx::RegionFromHandle(b.handle))
            == (a.pixels == b.pixels));
        return nullptr;
    }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const plat::gfx::ObjectCounts before = plat::gfx::LiveObjectCounts();
    FuzzedDataProvider in(data, size);
    std::array<Slot, 4> slots;
    for (Slot& s : slots)
        s = Slot {CreateRectRgn(0, 0, 0, 0), Grid()};
    for (int step = 0; step < 64 && in.remaining_bytes() > 0; ++step)
        if (const Slot* changed = Step(in, slots))
            CheckSlot(*changed);
    for (Slot& s : slots)
        FUZZ_CHECK(DeleteObject(s.handle));
    FUZZ_CHECK(plat::gfx::LiveObjectCounts() == before);
    return 0;
}
