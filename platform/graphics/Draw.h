// Drawing primitives for control painting. Coordinates are the DC's logical ones; every call
// is clipped to the DC and marks what it touched as damage on the target surface. Colours
// are COLORREF and always opaque.
#pragma once

#include "platform/api/Types.h"

namespace plat::gfx {

class CoverageRuns;

void FillSolid(HDC dc, const RECT& rect, COLORREF color);
// A 1-pixel outline on the rectangle's edge, with corners cut by a quarter circle of the radius.
void FrameRoundRect(HDC dc, const RECT& rect, int radius, COLORREF color);
// The area inside FrameRoundRect's outline of the same rectangle and radius, plus the outline's
// pixels, filled with a vertical gradient.
void FillRoundRectGradientV(HDC dc, const RECT& rect, int radius, COLORREF top, COLORREF bottom);
// Every other pixel of the rectangle's edge, starting at its top-left corner.
void DrawDottedRect(HDC dc, const RECT& rect, COLORREF color);
// Grey on the top and left edges, white on the bottom and right, 1 pixel each.
void DrawEdgeSunken(HDC dc, const RECT& rect);
void SetPixel(HDC dc, int x, int y, COLORREF color);
void HLine(HDC dc, int x0, int x1, int y, COLORREF color);  // pixels x0 .. x1-1
void VLine(HDC dc, int x, int y0, int y1, COLORREF color);  // pixels y0 .. y1-1

// Blends a coverage image (0 nothing .. 255 full colour) in colour with its top-left corner at
// logical (x, y): how glyphs reach a surface. Pixels of coverage 255 become the colour itself,
// what the blend gives for them.
void BlendCoverage(HDC dc, int x, int y, const CoverageRuns& coverage, COLORREF color);

}  // namespace plat::gfx
