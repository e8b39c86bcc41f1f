// Regions behind HRGN handles.
#pragma once

#include "platform/api/Types.h"
#include "platform/graphics/GdiObject.h"
#include "platform/graphics/Region.h"

namespace plat::gfx {

class RegionObject final : public GdiObject {
public:
    static constexpr GdiKind kKind = GdiKind::Region;
    explicit RegionObject(Region region) : GdiObject(kKind), region(std::move(region)) { }
    Region region;
};

// The region behind a live HRGN, or null.
Region* RegionFromHandle(HRGN rgn);
// A new HRGN holding a copy of the region; the caller owns the handle.
HRGN CreateRegionHandle(const Region& region);

// NULLREGION, SIMPLEREGION or COMPLEXREGION for the region's shape.
int RegionComplexity(const Region& region);

}  // namespace plat::gfx
