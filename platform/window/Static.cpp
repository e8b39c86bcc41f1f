// The static label: text laid out by DrawText on a background the parent chooses through
// WM_CTLCOLORSTATIC. A NULL_BRUSH reply with TRANSPARENT mode leaves the parent's own
// background showing between the glyphs. SS_NOTIFY labels report clicks (STN_CLICKED); other
// labels let clicks through to the parent.

#include "platform/graphics/Draw.h"
#include "platform/graphics/Font.h"
#include "platform/window/Paint.h"
#include "platform/window/Tell.h"
#include "platform/window/Window.h"
#include "platform/window/WindowClass.h"

namespace plat::window {

namespace {

UINT TextFormat(DWORD style)
{
    UINT format = 0;
    switch (style & SS_TYPEMASK) {
    case SS_CENTER:
        format |= DT_CENTER;
        break;
    case SS_RIGHT:
        format |= DT_RIGHT;
        break;
    default:
        break;
    }
    if (style & SS_CENTERIMAGE)
        format |= DT_VCENTER | DT_SINGLELINE;
    else
        format |= DT_WORDBREAK;
    return format;
}

void Paint(HWND handle, HDC dc)
{
    WindowPtr w = Find(handle);
    if (!w)
        return;
    auto brush = reinterpret_cast<HBRUSH>(
        SendMessage(w->parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(handle)));
    if (!brush)
        brush = reinterpret_cast<HBRUSH>(DefWindowProc(
            w->parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(handle)));
    w = Find(handle);
    if (!w)
        return;
    RECT r {0, 0, w->Width(), w->Height()};
    if (w->style & SS_SUNKEN) {
        gfx::DrawEdgeSunken(dc, r);
        r = RECT {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    }
    FillRect(dc, &r, brush);
    if (w->text.empty())
        return;
    SelectObject(dc, w->font ? w->font : gfx::DefaultGuiFont());
    if (!w->Enabled())
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    DrawText(dc, w->text.data(), static_cast<int>(w->text.size()), &r, TextFormat(w->style));
}

}  // namespace

LRESULT StaticProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowPtr w = Find(handle);
    if (!w)
        return 0;
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        if (HDC dc = BeginPaint(handle, &ps)) {
            Paint(handle, dc);
            EndPaint(handle, &ps);
        }
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;  // the background is WM_CTLCOLORSTATIC's, drawn with the text
    case WM_SETTEXT:
        DefWindowProc(handle, message, wParam, lParam);
        if ((w = Find(handle)))
            InvalidateWindow(*w, nullptr, true);
        return TRUE;
    case WM_SETFONT:
        w->font = reinterpret_cast<HFONT>(wParam);
        if (auto request = gfx::GetFontRequest(w->font))
            TellControl(*w, {.kind = ChangeKind::Font, .text = request->faceCp932, .tenths = request->tenths});
        if (lParam)
            InvalidateWindow(*w, nullptr, true);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(w->font);
    case WM_ENABLE:
        InvalidateWindow(*w, nullptr, true);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if ((w->style & SS_NOTIFY) && w->IsChild() && w->Enabled())
            SendMessage(w->parent, WM_COMMAND, MAKEWPARAM(w->id, STN_CLICKED), reinterpret_cast<LPARAM>(handle));
        return 0;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    default:
        return DefWindowProc(handle, message, wParam, lParam);
    }
}

}  // namespace plat::window
