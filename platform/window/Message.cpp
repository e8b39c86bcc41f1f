// Sent and posted messages, the queue and the classic message loop.
//
// GetMessage hands out, in order: posted messages (input and PostMessage alike, first in,
// first out), then WM_QUIT once asked for, then WM_PAINT for the first window in tree order
// whose update region is not empty (so parents paint before their children). With nothing
// left it presents every drawn area and waits for input.
//
// Input was aimed when it arrived; it is checked again when it is taken. A mouse or key
// message (or a close box) whose window, or whose top-level window, is disabled or gone by
// then is dropped: a press queued on START before the draw disabled it, or a click on the
// caller window that waited in the queue while a modal popup opened over it, never acts.

#include <algorithm>

#include "platform/graphics/Surface.h"
#include "platform/runtime/Clock.h"
#include "platform/window/Focus.h"
#include "platform/window/FullScreen.h"
#include "platform/window/Input.h"
#include "platform/window/Paint.h"
#include "platform/window/Window.h"

namespace plat::window {
namespace {

// Memory kept for drawing goes back while the program waits with one window showing. With a
// popup open it stays: closing the popup repaints the window under it at once, from the frame
// buffer kept for that, a click's latency against a megabyte the popup holds only for a while.
bool ShowingOneWindow()
{
    int showing = 0;
    for (HWND t : State().topLevels)
        if (WindowPtr w = Find(t); w && w->Visible())
            ++showing;
    return showing <= 1;
}

bool Matches(const MSG& msg, HWND filter, UINT first, UINT last)
{
    if (filter && msg.hwnd != filter && !::IsChild(filter, msg.hwnd))
        return false;
    if (first == 0 && last == 0)
        return true;
    return msg.message >= first && msg.message <= last;
}

// Whether input still has a window to act on.
bool StillAimed(const MSG& msg)
{
    WindowPtr w = Find(msg.hwnd);
    if (!w || w->destroying || !w->Enabled())
        return false;
    WindowPtr top = FindTopLevel(msg.hwnd);
    return top && !top->destroying && top->Enabled() && top->Visible();
}

bool TakePosted(MSG* out, HWND filter, UINT first, UINT last)
{
    WindowSystemState& s = State();
    for (auto it = s.queue.begin(); it != s.queue.end();) {
        if (it->by != PostedBy::Program && !StillAimed(it->msg)) {
            it = s.queue.erase(it);
            continue;
        }
        if (!Matches(it->msg, filter, first, last)) {
            ++it;
            continue;
        }
        *out = it->msg;
        s.shiftDown = it->shift == Shift::Down;
        s.queue.erase(it);
        return true;
    }
    return false;
}

bool TakePaint(MSG* out, HWND filter, UINT first, UINT last)
{
    HWND target = NextWindowToPaint();
    if (!target)
        return false;
    MSG m {};
    m.hwnd = target;
    m.message = WM_PAINT;
    m.time = GetTickCount();
    if (!Matches(m, filter, first, last))
        return false;
    *out = m;
    return true;
}

bool TakeQuit(MSG* out)
{
    WindowSystemState& s = State();
    if (!s.quitPosted)
        return false;
    s.quitPosted = false;
    *out = MSG {};
    out->message = WM_QUIT;
    out->wParam = static_cast<WPARAM>(s.quitCode);
    return true;
}

}  // namespace

void Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam, PostedBy by, Shift shift)
{
    QueuedMessage q;
    q.msg.hwnd = window;
    q.msg.message = message;
    q.msg.wParam = wParam;
    q.msg.lParam = lParam;
    q.msg.time = GetTickCount();
    q.shift = shift;
    q.by = by;
    State().queue.push_back(q);
}

}  // namespace plat::window

using namespace plat::window;

LRESULT CallWindowProc(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!proc)
        return 0;
    NoteProcedureCall();
    return proc(window, message, wParam, lParam);
}

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowPtr w = Find(window);
    if (!w || !w->proc)
        return 0;
    const WNDPROC proc = w->proc;
    NoteProcedureCall();
    return proc(window, message, wParam, lParam);
}

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (window && !IsWindow(window))
        return FALSE;
    Post(window, message, wParam, lParam, PostedBy::Program, ShiftOf(State().shiftDown));
    return TRUE;
}

void PostQuitMessage(int exitCode)
{
    WindowSystemState& s = State();
    s.quitPosted = true;
    s.quitCode = exitCode;
}

BOOL GetMessage(MSG* msg, HWND window, UINT first, UINT last)
{
    if (!msg)
        return FALSE;
    for (;;) {
        if (TakePosted(msg, window, first, last))
            return msg->message == WM_QUIT ? FALSE : TRUE;
        if (TakeQuit(msg))
            return FALSE;
        if (TakePaint(msg, window, first, last))
            return TRUE;
        PresentAll();
        if (ShowingOneWindow())
            plat::gfx::ReleaseIdleMemory();
        if (!WaitForInput())
            InputEnded();
    }
}

BOOL TranslateMessage(const MSG*)
{
    // No character messages: the program and its controls act on key-down and key-up only.
    return FALSE;
}

LRESULT DispatchMessage(const MSG* msg)
{
    if (!msg || !msg->hwnd)
        return 0;
    WindowPtr w = Find(msg->hwnd);
    if (!w)
        return 0;
    if (TakeFullScreenKey(*msg))
        return 0;
    if (msg->message == WM_LBUTTONDOWN || msg->message == WM_RBUTTONDOWN) {
        // A press brings its window to the front, as on the desktop (or, for the owner of a
        // modal popup, the popup).
        WindowPtr top = FindTopLevel(msg->hwnd);
        if (top && State().active != top->handle)
            ActivateWindow(top->handle);
    }
    const LRESULT result = SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    if (msg->message == WM_PAINT) {
        // A window procedure that paints nothing must not be asked again and again.
        if (WindowPtr again = Find(msg->hwnd); again && !again->update.IsEmpty())
            ValidateRect(msg->hwnd, nullptr);
    }
    return result;
}

short GetKeyState(int virtualKey)
{
    WindowSystemState& s = State();
    bool down = false;
    if (virtualKey == static_cast<int>(VK_SHIFT))
        down = s.shiftDown;
    else if (virtualKey == static_cast<int>(VK_LBUTTON))
        down = s.leftDown;
    return down ? KEY_STATE_DOWN : 0;
}
