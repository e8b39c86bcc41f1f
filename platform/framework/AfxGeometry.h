// CPoint, CSize and CRect: the framework's value types over POINT, SIZE and RECT. They keep
// the layout of the structures they extend, so a CRect* passes wherever a RECT* is asked.
#pragma once

#include "platform/api/Types.h"

using LPRECT = RECT*;
using LPCRECT = const RECT*;
using LPPOINT = POINT*;

class CSize : public SIZE {
public:
    CSize() : SIZE {0, 0} { }
    CSize(int initCX, int initCY) : SIZE {initCX, initCY} { }
    CSize(SIZE initSize) : SIZE(initSize) { }  // NOLINT(google-explicit-constructor)

    bool operator==(const SIZE& other) const { return cx == other.cx && cy == other.cy; }
    bool operator!=(const SIZE& other) const { return !(*this == other); }
};

class CPoint : public POINT {
public:
    CPoint() : POINT {0, 0} { }
    CPoint(int initX, int initY) : POINT {initX, initY} { }
    CPoint(POINT initPt) : POINT(initPt) { }  // NOLINT(google-explicit-constructor)
    // Packed coordinates as mouse messages carry them: x in the low word, y in the high word.
    explicit CPoint(LPARAM packed) : POINT {GET_X_LPARAM(packed), GET_Y_LPARAM(packed)} { }

    void Offset(int xOffset, int yOffset)
    {
        x += xOffset;
        y += yOffset;
    }
    bool operator==(const POINT& other) const { return x == other.x && y == other.y; }
    bool operator!=(const POINT& other) const { return !(*this == other); }
    CPoint operator+(SIZE size) const { return CPoint(x + size.cx, y + size.cy); }
    CPoint operator-(SIZE size) const { return CPoint(x - size.cx, y - size.cy); }
};

class CRect : public RECT {
public:
    CRect() : RECT {0, 0, 0, 0} { }
    CRect(int l, int t, int r, int b) : RECT {l, t, r, b} { }
    CRect(const RECT& srcRect) : RECT(srcRect) { }  // NOLINT(google-explicit-constructor)
    CRect(POINT topLeft, SIZE size) : RECT {topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy} { }

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    CPoint TopLeft() const { return CPoint(left, top); }
    CPoint BottomRight() const { return CPoint(right, bottom); }
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
    BOOL IsRectEmpty() const { return left >= right || top >= bottom; }
    BOOL IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    BOOL PtInRect(POINT pt) const { return pt.x >= left && pt.x < right && pt.y >= top && pt.y < bottom; }

    void SetRect(int l, int t, int r, int b)
    {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    void OffsetRect(int dx, int dy)
    {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    void InflateRect(int dx, int dy)
    {
        left -= dx;
        right += dx;
        top -= dy;
        bottom += dy;
    }
    void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }

    operator LPRECT() { return this; }  // NOLINT(google-explicit-constructor)
    operator LPCRECT() const { return this; }  // NOLINT(google-explicit-constructor)
    bool operator==(const RECT& other) const
    {
        return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
    }
    bool operator!=(const RECT& other) const { return !(*this == other); }
};
