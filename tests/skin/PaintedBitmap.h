// Bitmaps painted pixel by pixel, for the skin's tests.
#pragma once

#include <functional>

#include "platform/api/Gdi.h"

namespace bingo::test::skinned {

// A bitmap of the screen's format painted pixel by pixel.
HBITMAP MakeBitmap(int width, int height, const std::function<COLORREF(int, int)>& colour);

}  // namespace bingo::test::skinned
