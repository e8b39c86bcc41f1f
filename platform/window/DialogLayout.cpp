// Dialogs laid out from their templates, at the DPI they open at and again when it changes.
#include "platform/window/DialogLayout.h"

#include "platform/graphics/Font.h"
#include "platform/window/Dialog.h"
#include "platform/window/Paint.h"
#include "platform/window/Window.h"
#include "platform/window/WindowBackend.h"

namespace plat::window {

namespace {

// Rounds to the nearest whole number with halves going away from zero, so negative offsets mirror
// positive ones: 7 * 6 / 4 gives (42 + 2) / 4 = 11, and -7 gives -11. The denominator must be
// positive.
int MulDivRound(int value, int numerator, int denominator)
{
    // Widened before multiplying, so the product cannot overflow an int.
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

RECT Moved(RECT r, POINT by)
{
    return RECT {r.left + by.x, r.top + by.y, r.right + by.x, r.bottom + by.y};
}

// The control of the template's item at index i: the dialog's children are in template order
// unless something reordered them, when the ID finds it.
HWND ControlOfItem(const Window& dialog, const DialogTemplate& t, std::size_t i)
{
    // The index is only a first guess, trusted when the ID there matches; a reordered, shortened
    // or stale child list falls through to the search by ID.
    if (i < dialog.children.size())
        if (WindowPtr c = Find(dialog.children[i]); c && c->id == t.items[i].id)
            return c->handle;
    return GetDlgItem(dialog.handle, static_cast<int>(t.items[i].id));
}

// Each control where the template puts it at the new base units, from the content's corner,
// and the template's new font where the old one was; the old font goes once nothing has it.
void LayOutControls(HWND dialog, const DialogTemplate& t, POINT corner)
{
    const DialogFont made = MakeDialogFont(t);
    WindowPtr d = FindDialog(dialog);
    // Both old handles are copied out before being overwritten: the loop compares against one, and
    // the other is freed at the end even if the dialog has gone by then.
    const HFONT oldFont = d->dialog->font;
    const HFONT oldOwned = d->dialog->ownedFont;
    d->dialog->font = made.font;
    d->dialog->ownedFont = made.owned;
    d->dialog->baseUnits = made.baseUnits;
    for (std::size_t i = 0; i < t.items.size(); ++i) {
        // WM_SETFONT runs a control's own code, which may destroy the dialog, so it is looked up
        // afresh on each pass.
        d.Refresh();
        if (!d)
            break;
        const HWND control = ControlOfItem(*d, t, i);
        WindowPtr c = Find(control);
        if (!c)
            continue;
        const DialogItemTemplate& item = t.items[i];
        c->rect = Moved(UnitsToPixels(made.baseUnits, item.x, item.y, item.cx, item.cy), corner);
        // A control given some other font keeps it. No redraw is asked for here, since Relayout
        // invalidates the whole window afterwards.
        if (c->font == oldFont)
            SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(made.font), FALSE);
    }
    // Freed only after the loop, because controls still hold it until their WM_SETFONT.
    if (oldOwned && oldOwned != made.font)
        DeleteObject(oldOwned);
}

}  // namespace

RECT UnitsToPixels(SIZE base, int x, int y, int cx, int cy)
{
    // Position and size are rounded separately, so controls of equal width stay equal wherever
    // they stand. The right edge can then differ from rounding the sum: with base.cx 6, x 3 and cx
    // 3 give 5 + 5 = 10, while 6 units alone give 9.
    const int left = MulDivRound(x, base.cx, 4);
    const int top = MulDivRound(y, base.cy, 8);
    return RECT {left, top, left + MulDivRound(cx, base.cx, 4), top + MulDivRound(cy, base.cy, 8)};
}

DialogFont MakeDialogFont(const DialogTemplate& t)
{
    DialogFont made;
    if ((t.style & DS_SETFONT) && t.fontFace) {
        made.baseUnits = gfx::DialogBaseUnits(t.fontFace, t.pointSize);
        made.font = gfx::CreatePointFont(t.pointSize * 10, t.fontFace);
        made.owned = made.font;
    }
    // Also reached when the named face could not be made; the base units are replaced too, so that
    // layout matches the fallback font. owned stays null, which keeps the stock font from being
    // deleted.
    if (!made.font) {
        made.font = gfx::DefaultGuiFont();
        made.baseUnits = gfx::DialogBaseUnits("MS UI Gothic", 9);
    }
    return made;
}

RECT TemplateRectAt(const DialogTemplate& t, int dpi)
{
    const SIZE base = (t.style & DS_SETFONT) && t.fontFace ? gfx::DialogBaseUnits(t.fontFace, t.pointSize, dpi)
                                                           : gfx::DialogBaseUnits("MS UI Gothic", 9, dpi);
    return UnitsToPixels(base, t.x, t.y, t.cx, t.cy);
}

const DialogTemplate* LayoutOf(HWND window)
{
    WindowPtr d = FindDialog(window);
    return d ? d->dialog->layout : nullptr;
}

void Relayout(HWND window, RECT client, POINT oldCorner, POINT corner, bool dpiChanged)
{
    WindowPtr w = Find(window);
    if (!w || !w->top)
        return;
    const DialogTemplate* layout = dpiChanged ? LayoutOf(window) : nullptr;
    if (layout) {
        LayOutControls(window, *layout, corner);
    } else {
        // Children shift by the corner's change: from (240, 60) to (0, 0) moves each by (-240,
        // -60).
        const POINT by {corner.x - oldCorner.x, corner.y - oldCorner.y};
        for (HWND c : w->children)
            if (WindowPtr child = Find(c))
                child->rect = Moved(child->rect, by);
    }
    // Laying out sends messages, so the window may no longer exist.
    if (!w.Refresh())
        return;
    // Compared before rect is overwritten; the new surface below then takes its size from the new
    // rect.
    const bool resized = client.right - client.left != w->Width() || client.bottom - client.top != w->Height();
    w->rect = client;
    if (resized) {
        RetireDCsOf(*w);
        w->top->surface = NewTopSurface(w->Width(), w->Height(), BackendShowing(*w), w->top->backendId);
    }
    InvalidateWindow(*w, nullptr, true);
    const int width = w->Width();
    const int height = w->Height();
    SendMessage(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(width, height));
    // The WM_SIZE handler may have destroyed the window.
    if (layout && IsWindow(window)) {
        const WPARAM dpi = static_cast<WPARAM>(gfx::ScreenDpi());
        // The message carries a pointer to this local copy, valid only during the call; changes a
        // handler makes to it are not read back.
        RECT given = client;
        SendMessage(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&given));
    }
}

}  // namespace plat::window
