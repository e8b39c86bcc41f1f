// Default processing for every window.

#include <algorithm>
#include <cstring>

#include "platform/graphics/Icon.h"
#include "platform/runtime/CodePage.h"
#include "platform/window/Tell.h"
#include "platform/window/Window.h"
#include "platform/window/WindowBackend.h"

namespace plat::window {

namespace {

// Finds the brush that WM_ERASEBKGND fills with. A window with no class, or a class with no
// background, gives null, and the caller then leaves the client area unerased.
HBRUSH ClassBrush(const Window& w)
{
    HBRUSH brush = w.cls ? w.cls->background : nullptr;
    // The classic convention: a system colour index plus one stands for its brush.
    const auto value = reinterpret_cast<std::uintptr_t>(brush);
    // Zero has to stay out of the range, since it means no brush. A stored value of 16 gives
    // system colour 15, while anything above 31 is taken as a real brush handle.
    if (value > 0 && value <= 31)
        return GetSysColorBrush(static_cast<int>(value - 1));
    return brush;
}

// Handles WM_SETTEXT for controls and top-level windows alike; a null text clears it. The new text
// is stored first because the change told to subscribers carries a view of w->text, not of the
// caller's buffer.
void SetText(HWND window, LPCSTR text)
{
    WindowPtr w = Find(window);
    if (!w)
        return;
    w->text = text ? text : "";
    if (w->IsChild()) {
        TellControl(*w, {.kind = ChangeKind::Text, .text = w->text});
    } else {
        // The backend takes UTF-8 while the window keeps its code page 932 bytes. With no backend
        // showing the window this step is skipped, but subscribers still hear of the new caption.
        if (display::DisplayBackend* backend = BackendShowing(*w))
            backend->SetCaption(w->top->backendId, Cp932ToUtf8(w->text));
        TellTop(*w, ChangeKind::Caption);
    }
}

// Sets one of the two icon slots of the top-level window, even when the message went to a child.
// The previous handle is returned and not destroyed here, so it remains the caller's to deal with.
LRESULT SetIcon(HWND window, WPARAM which, HICON icon)
{
    WindowPtr w = FindTopLevel(window);
    if (!w)
        return 0;
    HICON& slot = which == ICON_BIG ? w->top->iconBig : w->top->iconSmall;
    HICON old = slot;
    slot = icon;
    if (display::DisplayBackend* backend = BackendShowing(*w)) {
        // The desktop shows the big icon where it can; the small one serves until one is set.
        HICON shown = w->top->iconBig ? w->top->iconBig : w->top->iconSmall;
        backend->SetIcon(w->top->backendId, shown ? gfx::IconImage(shown, 32) : display::PixelView {});
    }
    return reinterpret_cast<LRESULT>(old);
}

// Answers the WM_CTLCOLOR messages. Edits and list boxes get the window colours, the rest the
// button face colours. The text background and the returned brush use the same system colour, so
// text does not sit in a box of another shade.
LRESULT CtlColor(HDC dc, UINT message)
{
    const bool window = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
    SetTextColor(dc, GetSysColor(window ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
    SetBkColor(dc, GetSysColor(window ? COLOR_WINDOW : COLOR_BTNFACE));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(window ? COLOR_WINDOW : COLOR_BTNFACE));
}

}  // namespace

}  // namespace plat::window

using namespace plat::window;

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowPtr w = Find(window);
    if (!w)
        return 0;
    switch (message) {
    case WM_NCCREATE:
        return TRUE;
    case WM_CREATE:
        return 0;
    case WM_SETTEXT:
        SetText(window, reinterpret_cast<LPCSTR>(lParam));
        return TRUE;
    case WM_GETTEXT: {
        auto* out = reinterpret_cast<char*>(lParam);
        const auto size = static_cast<std::size_t>(wParam);
        if (!out || size == 0)
            return 0;
        // One byte is kept back for the terminator: with a buffer of 5 and a text of 8 bytes, 4
        // are copied, out[4] becomes the terminator and 4 is returned.
        const std::size_t n = std::min(size - 1, w->text.size());
        std::memcpy(out, w->text.data(), n);
        out[n] = '\0';
        return static_cast<LRESULT>(n);
    }
    // The length excludes the terminator, so a buffer for WM_GETTEXT needs one byte more than
    // this.
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(w->text.size());
    // A window that wants to ask the user first, or only hide, must handle WM_CLOSE itself and not
    // pass it on.
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_ERASEBKGND:
    case WM_ICONERASEBKGND: {
        HBRUSH brush = ClassBrush(*w);
        // Zero tells the sender that the background was not erased.
        if (!brush)
            return 0;
        RECT client {0, 0, w->Width(), w->Height()};
        FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // Nothing is drawn, but the begin and end pair still has to run: it marks the area as
        // painted, which would otherwise keep asking for WM_PAINT.
        if (BeginPaint(window, &ps))
            EndPaint(window, &ps);
        return 0;
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return CtlColor(reinterpret_cast<HDC>(wParam), message);
    case WM_SETICON:
        return SetIcon(window, wParam, reinterpret_cast<HICON>(lParam));
    case WM_QUERYDRAGICON: {
        WindowPtr top = FindTopLevel(window);
        return reinterpret_cast<LRESULT>(top && top->cls ? top->cls->icon : nullptr);
    }
    case WM_NCLBUTTONDOWN:
        if (wParam == HTCAPTION) {
            // The move follows the pointer from where it is now; the message's point is the
            // classic screen position, which the backend does not need.
            WindowPtr top = FindTopLevel(window);
            if (plat::display::DisplayBackend* backend = top ? BackendShowing(*top) : nullptr)
                backend->BeginMove(top->top->backendId, top->top->lastPointer);
        }
        return 0;
    default:
        return 0;
    }
}
