// Input from the backend: aimed when it arrives, queued with its target fixed.
//
// A click goes to the topmost visible, enabled window under the pointer; a disabled child's
// click goes to its parent, and a static label without SS_NOTIFY lets clicks through to what
// lies beneath it. Mouse input for a disabled or hidden top-level window is dropped; keys go
// to the active window whichever window the desktop gave them to. Because the
// target is fixed on arrival, input that comes while the thread is inside Sleep cannot reach
// a control that was disabled at that moment, even once it is enabled again.

#include <chrono>
#include <thread>

#include "platform/graphics/RegionObject.h"
#include "platform/window/Access.h"
#include "platform/window/Focus.h"
#include "platform/window/Geometry.h"
#include "platform/window/Input.h"
#include "platform/window/Paint.h"
#include "platform/window/Tell.h"
#include "platform/window/Window.h"
#include "platform/window/WindowSystem.h"

namespace plat::window {

namespace {

bool ContainsInShape(const Window& w, POINT clientPoint)
{
    if (!w.windowRgn)
        return true;
    gfx::Region* shape = gfx::RegionFromHandle(w.windowRgn);
    return !shape || shape->Contains(clientPoint.x, clientPoint.y);
}

bool TransparentToMouse(const Window& w)
{
    return w.kind == ControlKind::Static && !(w.style & SS_NOTIFY);
}

// The window under a point of `parent`'s client area, searching its children topmost first.
Window* HitTest(Window& parent, POINT point)
{
    for (HWND c : parent.children) {
        WindowPtr child = Find(c);
        if (!child || !child->Visible())
            continue;
        if (point.x < child->rect.left || point.x >= child->rect.right || point.y < child->rect.top
            || point.y >= child->rect.bottom)
            continue;
        POINT inner {point.x - child->rect.left, point.y - child->rect.top};
        if (!ContainsInShape(*child, inner) || TransparentToMouse(*child))
            continue;
        if (!child->Enabled())
            return &parent;
        return HitTest(*child, inner);
    }
    return &parent;
}

LPARAM PointParam(POINT p)
{
    return MAKELPARAM(p.x, p.y);
}

// Only the desktop's word counts: a focus move among our own windows may come as the new
// window's gain before the old one's loss.
void DesktopFocusMoved(HWND topLevel, bool gained)
{
    WindowSystemState& s = State();
    const bool wasOurs = DesktopFocusIsOurs();
    if (gained && topLevel)
        s.desktopFocus = topLevel;
    else if (!gained && (s.desktopFocus == topLevel || !s.desktopFocusTold))
        s.desktopFocus = nullptr;
    s.desktopFocusTold = true;
    if (DesktopFocusIsOurs() != wasOurs)
        Tell(ChangeKind::DesktopFocus);
}

class Aimer final : public display::InputSink {
public:
    void OnInput(const display::InputEvent& e) override;

private:
    void Mouse(Window& top, const display::InputEvent& e);
    void Key(Window& top, const display::InputEvent& e);
};

void Aimer::OnInput(const display::InputEvent& e)
{
    WindowSystemState& s = State();
    HWND topHandle = WindowFromBackend(e.window);
    if (e.kind == display::InputKind::Activate || e.kind == display::InputKind::Deactivate) {
        DesktopFocusMoved(topHandle, e.kind == display::InputKind::Activate);
        if (topHandle && e.kind == display::InputKind::Activate)
            OnDesktopActivated(topHandle);
        return;
    }
    if (e.kind == display::InputKind::Exposed) {
        PresentWhole(e.window);
        return;
    }
    const bool key = e.kind == display::InputKind::KeyDown || e.kind == display::InputKind::KeyUp;
    // Assistive technology hears every key before the program does; what it takes is its own.
    if (key && (KeyTakenByAccess(e) || e.vk == 0))
        return;
    if (key) {
        // Keys go to the window system's focus. The desktop's may still be on the owner of a
        // modal popup for a moment (or on no window of ours, without a window manager).
        WindowPtr t = Find(topHandle);
        if (!t || !t->Enabled())
            topHandle = s.active;
    }
    WindowPtr top = Find(topHandle);
    if (!top || !top->Visible() || !top->Enabled() || top->destroying)
        return;
    switch (e.kind) {
    case display::InputKind::Close:
        Post(topHandle, WM_CLOSE, 0, 0, PostedBy::User, ShiftOf(s.shiftDown));
        break;
    case display::InputKind::KeyDown:
    case display::InputKind::KeyUp:
        Key(*top, e);
        break;
    default:
        Mouse(*top, e);
        break;
    }
}

void Aimer::Key(Window& top, const display::InputEvent& e)
{
    WindowSystemState& s = State();
    const bool down = e.kind == display::InputKind::KeyDown;
    // A key acts in the window that had the keyboard when it went down, and only there. Its
    // repeats and its release, once another window has the keyboard (a popup opened by the
    // press, or the owner back after the popup closed), do nothing: a held Escape closes the
    // popup and not the caller under it, a held Enter draws once and does not close the
    // number it drew. A key that went down outside the program does nothing until released.
    HWND& downIn = s.keyDownIn[e.vk & 0xFF];
    if (down && !e.repeat) {
        downIn = top.handle;
    } else if (downIn != top.handle) {
        if (!down)
            downIn = nullptr;
        return;
    } else if (!down) {
        downIn = nullptr;
    }
    HWND target = s.focus && (s.focus == top.handle || ::IsChild(top.handle, s.focus)) ? s.focus : top.handle;
    LPARAM flags = 1;  // the repeat count
    if (!down)
        flags |= KEY_WAS_DOWN | KEY_RELEASED;
    else if (e.repeat)
        flags |= KEY_WAS_DOWN;
    const Shift shift = ShiftOf(e.shift || (e.vk == VK_SHIFT && down));
    Post(target, down ? WM_KEYDOWN : WM_KEYUP, e.vk, flags, PostedBy::User, shift);
}

void Aimer::Mouse(Window& top, const display::InputEvent& e)
{
    WindowSystemState& s = State();
    const POINT point {e.x, e.y};
    top.top->lastPointer = point;

    UINT message = WM_MOUSEMOVE;
    if (e.kind == display::InputKind::ButtonDown)
        message = e.button == display::MouseButton::Right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN;
    else if (e.kind == display::InputKind::ButtonUp)
        message = e.button == display::MouseButton::Right ? WM_RBUTTONUP : WM_LBUTTONUP;
    if (e.button == display::MouseButton::Middle && message != WM_MOUSEMOVE)
        return;
    if (message == WM_LBUTTONDOWN)
        s.leftDown = true;
    else if (message == WM_LBUTTONUP)
        s.leftDown = false;
    WPARAM keys = (s.leftDown ? MK_LBUTTON : 0) | (e.shift ? MK_SHIFT : 0);

    WindowPtr target;
    POINT local = point;
    if (WindowPtr cap = Find(s.capture)) {
        // The captured window takes every mouse event, wherever the pointer is.
        target = cap;
        POINT screen = point;
        ClientToScreen(top.handle, &screen);
        ScreenToClient(cap->handle, &screen);
        local = screen;
    } else {
        if (point.x < 0 || point.y < 0 || point.x >= top.Width() || point.y >= top.Height())
            return;
        if (!ContainsInShape(top, point))
            return;  // outside the window's region: not this window at all
        target = WindowPtr(HitTest(top, point));
        const POINT origin = OriginInTop(*target);
        local = POINT {point.x - origin.x, point.y - origin.y};
    }
    Post(target->handle, message, keys, PointParam(local), PostedBy::User, ShiftOf(e.shift));
}

Aimer& TheAimer()
{
    static Aimer aimer;
    return aimer;
}

}  // namespace

display::InputSink& Sink()
{
    return TheAimer();
}

bool WaitForInput()
{
    WindowSystemState& s = State();
    if (!s.backend)
        return false;
    return s.backend->WaitForInput(Sink());
}

void InputEnded()
{
    WindowSystemState& s = State();
    HWND target = InputTopLevel();
    if (!target) {
        // Nothing a user could close: the program would wait for ever, so it is told to end.
        for (HWND t : s.topLevels)
            if (WindowPtr w = Find(t); w && !w->destroying) {
                target = t;
                break;
            }
    }
    if (!target) {
        PostQuitMessage(0);
        return;
    }
    WindowPtr w = Find(target);
    if (w->top->closeSent) {
        // The window was asked to close once and did not: it goes, as an ended session's would.
        DestroyWindow(target);
        return;
    }
    w->top->closeSent = true;
    Post(target, WM_CLOSE, 0, 0, PostedBy::Program, Shift::Up);
}

}  // namespace plat::window

void Sleep(DWORD milliseconds)
{
    using namespace plat::window;
    PresentAll();
    WindowSystemState& s = State();
    if (s.backend)
        s.backend->Sleep(milliseconds, Sink());
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
