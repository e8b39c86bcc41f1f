// Stock objects: created on first use, never freed, never counted as live.
#pragma once

#include "platform/api/Types.h"

namespace plat::gfx {

// The stock object for a GetStockObject index, or null for an index this layer lacks.
HGDIOBJ StockObject(int which);
// The 1 x 1 bitmap a new memory DC starts with.
HBITMAP StockBitmap();
// The screen's DC (GetWindowDC(NULL)).
HDC ScreenDC();

}  // namespace plat::gfx
