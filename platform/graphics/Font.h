// Fonts as the window system and the framework ask for them: by face name (code page 932
// bytes) and size in tenths of a point, at the screen's DPI (ScreenDpi). The public GDI calls
// (CreateFontIndirect, GetTextMetrics, DrawText, ...) are declared in platform/api/Gdi.h;
// this header adds what the framework and the window system need beyond them.
//
// For GetStockObject(DEFAULT_GUI_FONT): return plat::gfx::DefaultGuiFont(). The stock font
// is created on first use, lives for the whole process and DeleteObject leaves it alone.
#pragma once

#include "platform/api/Gdi.h"
#include "platform/api/Types.h"

#include <optional>
#include <string>

namespace plat::gfx {

// The classic screen's resolution, at which templates and bitmaps were laid out.
inline constexpr int kBaseDpi = 96;
// The lowest and highest resolution the platform draws at; SetScreenDpi clamps to them.
inline constexpr int kMinDpi = 24;
inline constexpr int kMaxDpi = 960;

// The screen's resolution: point sizes become pixels through it, and dialog base units, icon
// sizes and line widths follow it. kBaseDpi until SetScreenDpi; the window system sets it from
// its display backend before any window exists. Fonts made before a change keep their pixels.
int ScreenDpi();
void SetScreenDpi(int dpi);
// value * ScreenDpi() / kBaseDpi, rounded half away from zero: a length of the 96 DPI screen
// at the screen's DPI.
int ScaleToDpi(int value);

// What a font was asked for, as asked: the face before any stand-in replaced it, and the
// size in tenths of a point (for a LOGFONT given in pixels, the size those pixels make at
// the screen's DPI, rounded).
struct FontRequest {
    std::string faceCp932;
    int tenths = 0;
};

// A screen font of that size and face: the character (em) height is tenths * DPI / 720
// pixels, rounded, as a LOGFONT with that negative lfHeight would ask. NULL for a NULL face
// or a size that is not positive. The caller owns the handle (DeleteObject).
HFONT CreatePointFont(int tenths, LPCSTR faceCp932);

// The request behind a font handle; nullopt for anything that is not a live font.
std::optional<FontRequest> GetFontRequest(HFONT font);

// The stock "MS UI Gothic" 9-point font: never freed, the same handle on every call at one DPI.
HFONT DefaultGuiFont();

// Dialog base units of a template font: cx is the average width of a-z and A-Z, rounded,
// cy the cell height, in pixels at the given DPI (the screen's when 0). They follow the face
// the template names rather than the face that stands in for it, so a layout is the same on
// every machine: known faces come from a table of their 96 DPI units, scaled by DPI / 96 and
// rounded ("MS UI Gothic" at 9 points gives 6 x 12 at 96 DPI, 9 x 18 at 144); for any other
// face the resolved face's own metrics at that DPI serve. A template's x dialog units are
// x * cx / 4 pixels, its y units y * cy / 8.
SIZE DialogBaseUnits(LPCSTR faceCp932, int pointSize, int dpi = 0);

}  // namespace plat::gfx
