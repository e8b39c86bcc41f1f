// The caller's client area as the desktop tests expect it at any DPI, worked out from its
// template rather than read from the program under test.
#pragma once

#include <cmath>

namespace bingo::test {

inline int RoundHalfUp(double v)
{
    return static_cast<int>(std::floor(v + 0.5));
}

struct ClientSize {
    int width, height;
};

// The caller's client area at a DPI: its 363 x 296 template in the base units of "MS UI
// Gothic" 9 points, 6 x 12 at 96 DPI scaled by DPI / 96, each rounded half up.
inline ClientSize ClientAt(int dpi)
{
    const int cx = RoundHalfUp(6.0 * dpi / 96), cy = RoundHalfUp(12.0 * dpi / 96);
    return ClientSize {RoundHalfUp(363.0 * cx / 4), RoundHalfUp(296.0 * cy / 8)};
}

// The largest DPI at which the caller fits an area (from 48 to 768, the desktop's 96 halved
// and times 8): the DPI of full screen.
inline int LargestDpiWithin(int width, int height)
{
    int largest = 48;
    for (int dpi = 48; dpi <= 768; ++dpi)
        if (ClientAt(dpi).width <= width && ClientAt(dpi).height <= height)
            largest = dpi;
    return largest;
}

}  // namespace bingo::test
