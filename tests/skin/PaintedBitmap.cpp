#include "tests/skin/PaintedBitmap.h"

namespace bingo::test::skinned {

HBITMAP MakeBitmap(int width, int height, const std::function<COLORREF(int, int)>& colour)
{
    HDC hdcScreen = ::GetWindowDC(NULL);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hdcScreen, width, height);
    HDC hdc = ::CreateCompatibleDC(hdcScreen);
    ::ReleaseDC(NULL, hdcScreen);
    HGDIOBJ hOld = ::SelectObject(hdc, hBitmap);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            HBRUSH hBrush = ::CreateSolidBrush(colour(x, y));
            RECT rc = {x, y, x + 1, y + 1};
            ::FillRect(hdc, &rc, hBrush);
            ::DeleteObject(hBrush);
        }
    }
    ::SelectObject(hdc, hOld);
    ::DeleteDC(hdc);
    return hBitmap;
}

}  // namespace bingo::test::skinned
