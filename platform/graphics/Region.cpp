#include "platform/graphics/Region.h"

#include <pixman.h>

#include <algorithm>
#include <new>

#include "platform/runtime/Verify.h"

namespace plat::gfx {
namespace {

static_assert(sizeof(pixman_region32_t) <= 32, "Region storage too small for pixman_region32_t");
static_assert(alignof(pixman_region32_t) <= alignof(void*), "Region storage under-aligned");

pixman_region32_t* R(void* p)
{
    return static_cast<pixman_region32_t*>(p);
}
const pixman_region32_t* R(const void* p)
{
    return static_cast<const pixman_region32_t*>(p);
}

// The length of [from, to) for from < to. It can pass INT_MAX (from INT_MIN to INT_MAX), so it
// is taken in unsigned arithmetic, where it always fits; pixman adds it back the same way.
unsigned Extent(int from, int to)
{
    return static_cast<unsigned>(to) - static_cast<unsigned>(from);
}

void InitRect(pixman_region32_t* r, int left, int top, int right, int bottom)
{
    if (right <= left || bottom <= top)
        pixman_region32_init(r);
    else
        pixman_region32_init_rect(r, left, top, Extent(left, right), Extent(top, bottom));
}

}  // namespace

Region::Region()
{
    pixman_region32_init(new (m_storage) pixman_region32_t);
}

Region::Region(const RECT& rect) : Region(rect.left, rect.top, rect.right, rect.bottom)
{
}

Region::Region(int left, int top, int right, int bottom)
{
    InitRect(new (m_storage) pixman_region32_t, left, top, right, bottom);
}

Region::Region(const Region& other)
{
    pixman_region32_init(new (m_storage) pixman_region32_t);
    pixman_region32_copy(R(m_storage), R(other.m_storage));
}

Region::Region(Region&& other) noexcept : Region()
{
    std::swap_ranges(m_storage, m_storage + sizeof(m_storage), other.m_storage);
}

Region& Region::operator=(const Region& other)
{
    if (this != &other)
        pixman_region32_copy(R(m_storage), R(other.m_storage));
    return *this;
}

Region& Region::operator=(Region&& other) noexcept
{
    // pixman regions hold no pointer into themselves, so swapping the bytes swaps the regions.
    std::swap_ranges(m_storage, m_storage + sizeof(m_storage), other.m_storage);
    return *this;
}

Region::~Region()
{
    pixman_region32_fini(R(m_storage));
}

Region Region::FromRects(const std::vector<RECT>& rects)
{
    Region result;
    for (const RECT& r : rects)
        result.Union(r);
    return result;
}

// The invariant is checked after every operation, as pixman's own debug build does: a broken
// region stops the program where it was made, not where it is next drawn.
void Region::CheckValid() const
{
    PLAT_VERIFY(IsValid(), "an operation broke a region's y-x bands");
}

void Region::SetEmpty()
{
    pixman_region32_clear(R(m_storage));
    CheckValid();
}

void Region::SetRect(const RECT& rect)
{
    pixman_region32_fini(R(m_storage));
    InitRect(R(m_storage), rect.left, rect.top, rect.right, rect.bottom);
    CheckValid();
}

void Region::Union(const Region& other)
{
    pixman_region32_union(R(m_storage), R(m_storage), R(other.m_storage));
    CheckValid();
}

void Region::Union(const RECT& rect)
{
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    pixman_region32_union_rect(
        R(m_storage), R(m_storage), rect.left, rect.top, Extent(rect.left, rect.right), Extent(rect.top, rect.bottom));
    CheckValid();
}

void Region::Intersect(const Region& other)
{
    pixman_region32_intersect(R(m_storage), R(m_storage), R(other.m_storage));
    CheckValid();
}

void Region::Intersect(const RECT& rect)
{
    if (rect.right <= rect.left || rect.bottom <= rect.top) {
        SetEmpty();
        return;
    }
    pixman_region32_intersect_rect(
        R(m_storage), R(m_storage), rect.left, rect.top, Extent(rect.left, rect.right), Extent(rect.top, rect.bottom));
    CheckValid();
}

void Region::Subtract(const Region& other)
{
    pixman_region32_subtract(R(m_storage), R(m_storage), R(other.m_storage));
    CheckValid();
}

void Region::Xor(const Region& other)
{
    // pixman has no exclusive-or: (a - b) + (b - a).
    Region onlyOther(other);
    onlyOther.Subtract(*this);
    Subtract(other);
    Union(onlyOther);
}

void Region::Translate(int dx, int dy)
{
    pixman_region32_translate(R(m_storage), dx, dy);
    CheckValid();
}

bool Region::Contains(int x, int y) const
{
    return pixman_region32_contains_point(const_cast<pixman_region32_t*>(R(m_storage)), x, y, nullptr) != 0;
}

bool Region::IsEmpty() const
{
    return pixman_region32_not_empty(const_cast<pixman_region32_t*>(R(m_storage))) == 0;
}

RECT Region::Bounds() const
{
    if (IsEmpty())
        return RECT {0, 0, 0, 0};
    const pixman_box32_t* e = pixman_region32_extents(const_cast<pixman_region32_t*>(R(m_storage)));
    return RECT {e->x1, e->y1, e->x2, e->y2};
}

int Region::RectCount() const
{
    return IsEmpty() ? 0 : pixman_region32_n_rects(const_cast<pixman_region32_t*>(R(m_storage)));
}

std::vector<RECT> Region::Rects() const
{
    std::vector<RECT> out;
    if (IsEmpty())
        return out;
    int n = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(const_cast<pixman_region32_t*>(R(m_storage)), &n);
    out.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        out.push_back(RECT {boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2});
    return out;
}

bool Region::IsValid() const
{
    const std::vector<RECT> rects = Rects();
    if (rects.empty())
        return true;
    RECT ext {rects[0].left, rects[0].top, rects[0].right, rects[0].bottom};
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const RECT& r = rects[i];
        if (r.right <= r.left || r.bottom <= r.top)
            return false;
        ext.left = std::min(ext.left, r.left);
        ext.top = std::min(ext.top, r.top);
        ext.right = std::max(ext.right, r.right);
        ext.bottom = std::max(ext.bottom, r.bottom);
        if (i == 0)
            continue;
        const RECT& p = rects[i - 1];
        if (r.top == p.top) {
            // Same band: same height, strictly left to right, not touching.
            if (r.bottom != p.bottom || r.left <= p.right)
                return false;
        } else if (r.top < p.bottom) {
            // A new band starts at or below the previous band's bottom.
            return false;
        }
    }
    const RECT b = Bounds();
    return b.left == ext.left && b.top == ext.top && b.right == ext.right && b.bottom == ext.bottom;
}

bool Region::operator==(const Region& other) const
{
    // pixman compares extents first, and an emptied region keeps the extents the operation
    // that emptied it left there (an intersection keeps its corner), so empty sets are
    // compared as sets.
    if (IsEmpty() || other.IsEmpty())
        return IsEmpty() && other.IsEmpty();
    return pixman_region32_equal(
               const_cast<pixman_region32_t*>(R(m_storage)), const_cast<pixman_region32_t*>(R(other.m_storage)))
        != 0;
}

}  // namespace plat::gfx
