// A dialog's layout from its template at a DPI: dialog units become pixels through the base
// units of the template's font at that DPI (x units are x * cx / 4 pixels, y units y * cy / 8,
// rounded to the nearest pixel). The same sums make a dialog, measure what would fit the
// screen, and lay a dialog out again when the DPI changes at run time. Internal to
// platform/window/.
#pragma once

#include "platform/api/DialogTemplate.h"
#include "platform/api/Types.h"

namespace plat::window {

RECT UnitsToPixels(SIZE base, int x, int y, int cx, int cy);

// The template's font, made at the screen's DPI now set (the stock font, never freed, where the
// template names none or its face cannot be made), and the base units it lays out by.
struct DialogFont {
    HFONT font = nullptr;
    HFONT owned = nullptr;  // the font when it was made for the dialog, which frees it
    SIZE baseUnits {};
};
DialogFont MakeDialogFont(const DialogTemplate& t);

// The template's client area at a DPI: its position (from its owner's client corner) and size.
RECT TemplateRectAt(const DialogTemplate& t, int dpi);

// The template a dialog was made from; null for any other window.
const DialogTemplate* LayoutOf(HWND window);

// Gives a top-level window the client area `client` (screen pixels), its content's corner at
// `corner` in it (where it was at `oldCorner`), on a new surface when its size changes, to be
// repainted whole. With dpiChanged, a dialog made from a template is laid out again at the
// screen's DPI now set (each control's place and size, the template's font given again to the
// controls that had it) and is then told by WM_DPICHANGED, so that what the program sized by
// the DPI (its fonts, its bitmaps) is made again; any other window's children only move.
// The backend is not told: the caller says what became of the window there.
void Relayout(HWND window, RECT client, POINT oldCorner, POINT corner, bool dpiChanged);

}  // namespace plat::window
