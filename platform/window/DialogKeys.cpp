// Keys in dialogs: Tab and Shift+Tab among the enabled tab stops, Enter for the default
// button (IDOK when there is none), Escape for IDCANCEL. Everything else, Space included,
// goes on to the window it was aimed at.
//
// The default button is the focused push button while it has the focus, and the dialog's own
// (DM_GETDEFID, the template's) otherwise: Tab to START and Enter presses START, and the rim
// that marks the default moves with it, so the room sees what Enter will do.

#include "platform/window/Dialog.h"
#include "platform/window/Window.h"

namespace plat::window {

namespace {

bool IsRepeat(const MSG& msg)
{
    return (msg.lParam & KEY_WAS_DOWN) != 0;
}

void SendCommand(HWND dialog, int id, HWND control)
{
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

bool IsPushButton(HWND window)
{
    WindowPtr w = Find(window);
    if (!w || w->kind != ControlKind::Button)
        return false;
    const DWORD type = w->style & BS_TYPEMASK;
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

bool IsTabStop(HWND window)
{
    WindowPtr w = Find(window);
    return w && (w->style & WS_TABSTOP) && w->Visible() && w->Enabled();
}

}  // namespace

void DefaultFollowsFocus(HWND dialog, HWND focus)
{
    WindowPtr d = FindDialog(dialog);
    if (!d)
        return;
    const std::vector<HWND> children = d->children;  // BM_SETSTYLE runs window procedures
    const HWND rim
        = focus != dialog && ::IsChild(dialog, focus) && IsPushButton(focus) ? focus : DefaultButtonOf(dialog);
    for (HWND c : children) {
        if (!IsPushButton(c))
            continue;
        WindowPtr w = Find(c);
        const DWORD type = w->style & BS_TYPEMASK;
        const DWORD wanted = c == rim ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        if (type != wanted)
            SendMessage(c, BM_SETSTYLE, wanted, TRUE);
    }
}

}  // namespace plat::window

using namespace plat::window;

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous)
{
    WindowPtr d = Find(dialog);
    if (!d)
        return nullptr;
    const std::vector<HWND>& items = d->children;
    const int n = static_cast<int>(items.size());
    if (n == 0)
        return nullptr;
    int start = -1;
    for (int i = 0; i < n; ++i)
        if (items[i] == control)
            start = i;
    if (start < 0)
        start = previous ? 0 : n - 1;  // so that the first step lands on the first or last item
    for (int step = 1; step <= n; ++step) {
        const int i = previous ? (start - step + n * 2) % n : (start + step) % n;
        if (IsTabStop(items[i]))
            return items[i];
    }
    return nullptr;
}

BOOL IsDialogMessage(HWND dialog, MSG* msg)
{
    if (!msg || !IsWindow(dialog))
        return FALSE;
    if (msg->hwnd != dialog && !::IsChild(dialog, msg->hwnd))
        return FALSE;
    const bool keyDown = msg->message == WM_KEYDOWN;
    const bool keyUp = msg->message == WM_KEYUP;
    if (keyDown || keyUp) {
        const UINT code
            = static_cast<UINT>(SendMessage(msg->hwnd, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg)));
        const bool wantsAll = (code & DLGC_WANTALLKEYS) != 0;
        switch (msg->wParam) {
        case VK_TAB:
            if (wantsAll || (code & DLGC_WANTTAB))
                break;
            if (keyDown) {
                const bool back = (GetKeyState(VK_SHIFT) & KEY_STATE_DOWN) != 0;
                HWND focus = GetFocus();
                if (focus != dialog && !::IsChild(dialog, focus))
                    focus = nullptr;
                if (HWND next = GetNextDlgTabItem(dialog, focus == dialog ? nullptr : focus, back ? TRUE : FALSE))
                    SetFocus(next);
            }
            return TRUE;
        case VK_ESCAPE:
            if (wantsAll)
                break;
            // A held key acts once: its repeats do not close the next window too.
            if (keyDown && !IsRepeat(*msg))
                SendCommand(dialog, IDCANCEL, GetDlgItem(dialog, IDCANCEL));
            return TRUE;
        case VK_RETURN:
            if (wantsAll)
                break;
            if (keyDown && !IsRepeat(*msg)) {
                // A focused push button is the default while it has the focus.
                if ((code & DLGC_DEFPUSHBUTTON) && msg->hwnd != dialog) {
                    if (IsWindowEnabled(msg->hwnd))
                        SendCommand(dialog, GetDlgCtrlID(msg->hwnd), msg->hwnd);
                } else if (HWND def = DefaultButtonOf(dialog)) {
                    if (IsWindowEnabled(def))
                        SendCommand(dialog, GetDlgCtrlID(def), def);
                } else {
                    SendCommand(dialog, IDOK, GetDlgItem(dialog, IDOK));
                }
            }
            return TRUE;
        default:
            break;
        }
    }
    TranslateMessage(msg);
    DispatchMessage(msg);
    return TRUE;
}
