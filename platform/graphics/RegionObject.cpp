// Region handles and the classic region calls.
#include "platform/graphics/RegionObject.h"

#include "platform/api/Gdi.h"

namespace plat::gfx {

// The pointer reaches into the object behind the handle, so CombineRgn's writes through it change
// the region that every later call on that handle sees.
Region* RegionFromHandle(HRGN rgn)
{
    auto* o = Lookup<RegionObject>(rgn);
    return o ? &o->region : nullptr;
}

HRGN CreateRegionHandle(const Region& region)
{
    return static_cast<HRGN>(RegisterObject(std::make_unique<RegionObject>(region)));
}

int RegionComplexity(const Region& region)
{
    // The count alone decides, because banding gives equal pixel sets equal rectangle lists: an L
    // shape needs two bands, so n is 2 and the result is COMPLEXREGION.
    const int n = region.RectCount();
    return n == 0 ? NULLREGION : n == 1 ? SIMPLEREGION : COMPLEXREGION;
}

}  // namespace plat::gfx

using namespace plat::gfx;

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    return CreateRegionHandle(Region(left, top, right, bottom));
}

int CombineRgn(HRGN dst, HRGN src1, HRGN src2, int mode)
{
    Region* d = RegionFromHandle(dst);
    const Region* a = RegionFromHandle(src1);
    if (!d || !a)
        return ERROR;
    // Copying is settled before src2 is looked up, so src2 may be null in this mode.
    if (mode == RGN_COPY) {
        *d = *a;
        return RegionComplexity(*d);
    }
    const Region* b = RegionFromHandle(src2);
    if (!b)
        return ERROR;
    // Work on a copy: dst may be the same region as either source.
    Region result(*a);
    switch (mode) {
    case RGN_AND:
        result.Intersect(*b);
        break;
    case RGN_OR:
        result.Union(*b);
        break;
    case RGN_XOR:
        result.Xor(*b);
        break;
    case RGN_DIFF:
        result.Subtract(*b);
        break;
    default:
        // An unknown mode leaves dst as it was, since only result has been touched.
        return ERROR;
    }
    *d = std::move(result);
    return RegionComplexity(*d);
}

BOOL PtInRegion(HRGN region, int x, int y)
{
    const Region* r = RegionFromHandle(region);
    return r && r->Contains(x, y) ? TRUE : FALSE;
}

int GetRgnBox(HRGN region, RECT* out)
{
    const Region* r = RegionFromHandle(region);
    // On ERROR the caller's rectangle is not written; an empty region does write it, all zero, and
    // returns NULLREGION.
    if (!r || !out)
        return ERROR;
    *out = r->Bounds();
    return RegionComplexity(*r);
}
