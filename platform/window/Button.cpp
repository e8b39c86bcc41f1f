// The push button's window procedure: ButtonBehaviour decides, ButtonPaint draws.
//
// A push button repaints at once when its text, its font (redraw TRUE), its enabled state or
// its pressed look changes, without waiting for the message loop: the caller's roulette
// changes buttons between Sleep calls and relies on each frame being drawn before it sleeps.

#include "platform/graphics/Font.h"
#include "platform/window/ButtonBehaviour.h"
#include "platform/window/ButtonPaint.h"
#include "platform/window/Geometry.h"
#include "platform/window/Paint.h"
#include "platform/window/Tell.h"
#include "platform/window/Window.h"
#include "platform/window/WindowClass.h"
#include "platform/window/WindowSystem.h"

namespace plat::window {

namespace {

struct ButtonData final : ControlData {
    ButtonBehaviour behaviour;
    bool highlighted = false;  // BM_SETSTATE
};

ButtonData& Data(Window& w)
{
    if (!w.control)
        w.control = std::make_unique<ButtonData>();
    return static_cast<ButtonData&>(*w.control);
}

void Paint(HWND handle, HDC given)
{
    WindowPtr w = Find(handle);
    if (!w || !IsEffectivelyVisible(*w))
        return;
    HDC dc = given ? given : GetWindowDCFor(handle);
    if (!dc)
        return;
    auto brush = reinterpret_cast<HBRUSH>(
        SendMessage(w->parent, WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(handle)));
    w = Find(handle);
    if (w) {
        ButtonData& data = Data(*w);
        ButtonLook look;
        look.rect = RECT {0, 0, w->Width(), w->Height()};
        look.text = w->text;
        look.font = w->font;
        look.background = brush;
        look.pressed = data.behaviour.LooksPressed() || data.highlighted;
        look.focused = State().focus == handle;
        look.isDefault = (w->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
        look.enabled = w->Enabled();
        look.themed = ThemedControls();
        PaintButton(dc, look);
    }
    if (!given)
        ReleaseWindowDC(handle, dc);
}

void Apply(HWND handle, const ButtonBehaviour::Effect& effect)
{
    if (effect.capture)
        SetCapture(handle);
    if (effect.release && GetCapture() == handle)
        ReleaseCapture();
    if (effect.redraw)
        Paint(handle, nullptr);
    if (effect.click) {
        WindowPtr w = Find(handle);
        if (w && w->IsChild())
            SendMessage(w->parent, WM_COMMAND, MAKEWPARAM(w->id, BN_CLICKED), reinterpret_cast<LPARAM>(handle));
    }
}

bool Inside(const Window& w, LPARAM lParam)
{
    const int x = GET_X_LPARAM(lParam);
    const int y = GET_Y_LPARAM(lParam);
    return x >= 0 && y >= 0 && x < w.Width() && y < w.Height();
}

}  // namespace

LRESULT ButtonProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowPtr w = Find(handle);
    if (!w)
        return 0;
    Data(*w);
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
        return 1;  // the face covers the whole button
    case WM_SETTEXT:
        DefWindowProc(handle, message, wParam, lParam);
        Paint(handle, nullptr);
        return TRUE;
    case WM_SETFONT: {
        w->font = reinterpret_cast<HFONT>(wParam);
        if (auto request = gfx::GetFontRequest(w->font))
            TellControl(*w, {.kind = ChangeKind::Font, .text = request->faceCp932, .tenths = request->tenths});
        if (lParam)
            Paint(handle, nullptr);
        return 0;
    }
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(w->font);
    case WM_ENABLE:
        if (!wParam)
            Apply(handle, Data(*w).behaviour.Cancel());
        Paint(handle, nullptr);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // A disabled button takes no press, however the message reached it.
        if (!w->Enabled())
            return 0;
        if (GetFocus() != handle)
            SetFocus(handle);
        if ((w = Find(handle)))
            Apply(handle, Data(*w).behaviour.MouseDown(Inside(*w, lParam)));
        return 0;
    case WM_MOUSEMOVE:
        Apply(handle, Data(*w).behaviour.MouseMove(Inside(*w, lParam)));
        return 0;
    case WM_LBUTTONUP:
        Apply(handle, Data(*w).behaviour.MouseUp(Inside(*w, lParam)));
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE && w->Enabled())
            Apply(handle, Data(*w).behaviour.SpaceDown((lParam & KEY_WAS_DOWN) != 0));
        return 0;
    case WM_KEYUP:
        if (wParam == VK_SPACE)
            Apply(handle, Data(*w).behaviour.SpaceUp());
        return 0;
    case WM_CAPTURECHANGED:
        if (Data(*w).behaviour.Current() == ButtonBehaviour::Press::Mouse)
            Apply(handle, Data(*w).behaviour.Cancel());
        return 0;
    case WM_KILLFOCUS:
        Apply(handle, Data(*w).behaviour.Cancel());
        Paint(handle, nullptr);
        return 0;
    case WM_SETFOCUS:
        Paint(handle, nullptr);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_BUTTON | ((w->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case BM_GETSTATE:
        return ((Data(*w).behaviour.LooksPressed() || Data(*w).highlighted) ? BST_PUSHED : 0)
            | (State().focus == handle ? BST_FOCUS : 0);
    case BM_SETSTATE:
        Data(*w).highlighted = wParam != 0;
        Paint(handle, nullptr);
        return 0;
    case BM_SETSTYLE:
        w->style = (w->style & ~BS_TYPEMASK) | (static_cast<DWORD>(wParam) & BS_TYPEMASK);
        if (lParam)
            Paint(handle, nullptr);
        return 0;
    case BM_CLICK:
        if (w->Enabled() && w->IsChild())
            SendMessage(w->parent, WM_COMMAND, MAKEWPARAM(w->id, BN_CLICKED), reinterpret_cast<LPARAM>(handle));
        return 0;
    default:
        return DefWindowProc(handle, message, wParam, lParam);
    }
}

}  // namespace plat::window
