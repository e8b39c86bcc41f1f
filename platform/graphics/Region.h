// A set of pixels stored as y-x banded rectangles (pixman's 32-bit regions): the rectangles
// are sorted by top edge, then left edge, rectangles in one band share top and bottom, and no
// two rectangles overlap or touch horizontally within a band. Every operation keeps that form,
// so equal pixel sets have equal rectangle lists.
//
// Coordinates follow RECT: left/top inclusive, right/bottom exclusive. An empty or inverted
// rectangle is the empty set.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/api/Types.h"

namespace plat::gfx {

class Region {
public:
    Region();  // empty
    explicit Region(const RECT& rect);
    Region(int left, int top, int right, int bottom);
    Region(const Region& other);
    Region(Region&& other) noexcept;
    Region& operator=(const Region& other);
    Region& operator=(Region&& other) noexcept;
    ~Region();

    static Region Rect(int left, int top, int right, int bottom) { return Region(left, top, right, bottom); }
    static Region FromRects(const std::vector<RECT>& rects);

    void SetEmpty();
    void SetRect(const RECT& rect);

    void Union(const Region& other);
    void Union(const RECT& rect);
    void Intersect(const Region& other);
    void Intersect(const RECT& rect);
    void Subtract(const Region& other);
    void Xor(const Region& other);
    void Translate(int dx, int dy);

    bool Contains(int x, int y) const;
    bool IsEmpty() const;
    // The smallest rectangle holding every pixel; all zero for the empty set.
    RECT Bounds() const;
    int RectCount() const;
    std::vector<RECT> Rects() const;

    // The banding invariant above, checked rectangle by rectangle.
    bool IsValid() const;

    bool operator==(const Region& other) const;

    // The pixman_region32_t behind the region, for graphics code that hands it to pixman.
    void* Native() { return m_storage; }
    const void* Native() const { return m_storage; }

private:
    void CheckValid() const;  // stops the program at a region that breaks it (PLAT_VERIFY)

    // Holds a pixman_region32_t in place, so pixman stays out of this header and a region of
    // one rectangle needs no allocation. Its size is checked where pixman is visible.
    alignas(void*) unsigned char m_storage[32];
};

}  // namespace plat::gfx
