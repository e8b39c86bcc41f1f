// Keyboard focus, mouse capture and activation.
//
// Each dialog remembers where its focus was when it lost activation and puts it back when it
// is activated again, so a modal popup in between leaves the owner's focus as it was. A
// control that loses the focus because it is disabled is remembered too, and takes the focus
// back when it is enabled again, unless the focus went to another control of its dialog
// meanwhile.
//
// A disabled top-level window is never activated. It is disabled because it owns a modal
// popup, so activating it (a click, its title bar, the desktop giving it the focus) activates
// its last active enabled popup instead, and puts that popup back on top on the desktop.

#include "platform/window/Focus.h"
#include "platform/window/Dialog.h"
#include "platform/window/Geometry.h"
#include "platform/window/Tell.h"
#include "platform/window/Window.h"
#include "platform/window/WindowBackend.h"
#include "platform/window/WindowSystem.h"

namespace plat::window {

namespace {

bool Inside(HWND top, HWND window)
{
    return window && (window == top || ::IsChild(top, window));
}

bool CanTakeFocus(HWND top, HWND window)
{
    WindowPtr w = Find(window);
    return w && Inside(top, window) && IsEffectivelyVisible(*w) && w->Enabled();
}

// Where the focus goes when a dialog is activated.
HWND FocusOnActivation(Window& top)
{
    if (!top.dialog)
        return top.handle;
    HWND saved = top.dialog->savedFocus;
    if (saved == top.handle || CanTakeFocus(top.handle, saved))
        return saved;
    if (HWND first = GetNextDlgTabItem(top.handle, nullptr, FALSE))
        return first;
    return top.handle;
}

void NoteFocusMove(Window& top, HWND window)
{
    if (!top.dialog)
        return;
    top.dialog->savedFocus = window;
    if (window != top.handle && top.dialog->refocusOnEnable && top.dialog->refocusOnEnable != window)
        top.dialog->refocusOnEnable = nullptr;
}

// The most recently activated top-level window that the test accepts; NULL when none does.
template <typename Accept> HWND LatestActivated(Accept accept)
{
    HWND best = nullptr;
    std::uint64_t bestOrder = 0;
    for (HWND t : State().topLevels) {
        WindowPtr tw = Find(t);
        if (tw && accept(*tw) && (!best || tw->top->activationOrder > bestOrder)) {
            best = t;
            bestOrder = tw->top->activationOrder;
        }
    }
    return best;
}

HWND NextToActivate(HWND leaving)
{
    WindowPtr w = Find(leaving);
    if (w && w->owner)
        if (WindowPtr owner = Find(w->owner); owner && owner->Visible() && owner->Enabled() && !owner->destroying)
            return owner->handle;
    return LatestActivated(
        [leaving](const Window& tw) { return tw.handle != leaving && tw.Visible() && tw.Enabled() && !tw.destroying; });
}

void RaiseOnDesktop(const Window& top)
{
    if (display::DisplayBackend* backend = BackendShowing(top))
        backend->Focus(top.top->backendId);
}

}  // namespace

HWND EnabledPopupOf(HWND owner)
{
    const HWND popup
        = LatestActivated([owner](const Window& tw) { return tw.owner == owner && tw.Visible() && !tw.destroying; });
    if (!popup)
        return nullptr;
    // A popup that owns a modal popup of its own hands on in turn.
    return IsWindowEnabled(popup) ? popup : EnabledPopupOf(popup);
}

void ActivateWindow(HWND topLevel)
{
    WindowSystemState& s = State();
    WindowPtr w = Find(topLevel);
    if (!w || w->IsChild())
        return;
    if (!w->Enabled()) {
        const HWND popup = EnabledPopupOf(topLevel);
        WindowPtr p = Find(popup);
        if (!p)
            return;
        if (s.active == popup) {
            RaiseOnDesktop(*p);  // the desktop may have put the owner over it
            return;
        }
        topLevel = popup;
        w = p;
    }
    if (s.active == topLevel)
        return;
    const HWND old = s.active;
    if (WindowPtr ow = Find(old); ow && ow->dialog && Inside(old, s.focus))
        ow->dialog->savedFocus = s.focus;
    if (IsWindow(old))
        SendMessage(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(topLevel));
    w = Find(topLevel);
    if (!w)
        return;
    s.active = topLevel;
    w->top->activationOrder = ++s.activationCounter;
    Tell(ChangeKind::Active);
    RaiseOnDesktop(*w);
    SendMessage(topLevel, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(old));
    w = Find(topLevel);
    if (w && s.active == topLevel && !Inside(topLevel, s.focus))
        SetFocus(FocusOnActivation(*w));
}

void OnWindowDisabled(HWND window)
{
    WindowSystemState& s = State();
    if (Inside(window, s.capture))
        ReleaseCapture();
    WindowPtr w = Find(window);
    if (!w || !w->IsChild() || !Inside(window, s.focus))
        return;
    WindowPtr top = FindTopLevel(window);
    if (top->dialog)
        top->dialog->refocusOnEnable = s.focus;
    SetFocus(top->handle);
}

void OnWindowEnabled(HWND window)
{
    WindowSystemState& s = State();
    WindowPtr w = Find(window);
    if (!w || !w->IsChild())
        return;
    WindowPtr top = FindTopLevel(window);
    if (!top->dialog || top->dialog->refocusOnEnable != window)
        return;
    top->dialog->refocusOnEnable = nullptr;
    if (s.active == top->handle && CanTakeFocus(top->handle, window))
        SetFocus(window);
    else
        top->dialog->savedFocus = window;
}

void OnWindowHiddenOrDestroyed(HWND window)
{
    WindowSystemState& s = State();
    WindowPtr w = Find(window);
    if (!w)
        return;
    if (Inside(window, s.capture))
        ReleaseCapture();
    w = Find(window);
    if (!w)
        return;
    if (Inside(window, s.focus)) {
        if (w->IsChild()) {
            SetFocus(FindTopLevel(window)->handle);
        } else {
            const HWND old = s.focus;
            s.focus = nullptr;
            Tell(ChangeKind::Focus);
            if (IsWindow(old))
                SendMessage(old, WM_KILLFOCUS, 0, 0);
        }
    }
    w = Find(window);
    if (w && !w->IsChild() && s.active == window) {
        s.active = nullptr;
        Tell(ChangeKind::Active);
        if (HWND next = NextToActivate(window))
            ActivateWindow(next);
    }
}

void OnDesktopActivated(HWND topLevel)
{
    // The desktop moved its focus (a click, Alt+Tab, a restore). The owner of a modal popup
    // hands it on to the popup at once: otherwise keys would reach a window that cannot take
    // them and the popup could sit out of sight under its owner.
    WindowPtr w = Find(topLevel);
    if (w && !w->IsChild() && !w->Enabled() && w->Visible())
        ActivateWindow(topLevel);
}

}  // namespace plat::window

using namespace plat::window;

HWND SetFocus(HWND window)
{
    WindowSystemState& s = State();
    const HWND old = s.focus;
    if (!window) {
        s.focus = nullptr;
        if (old)
            Tell(ChangeKind::Focus);
        if (IsWindow(old))
            SendMessage(old, WM_KILLFOCUS, 0, 0);
        return old;
    }
    WindowPtr top = FindTopLevel(window);
    if (!top)
        return nullptr;
    if (!top->Visible()) {
        // A hidden dialog (one being built) takes the focus when it is shown.
        NoteFocusMove(*top, window);
        return old;
    }
    if (s.active != top->handle) {
        ActivateWindow(top->handle);
        top = FindTopLevel(window);
        if (!top)
            return old;
    }
    NoteFocusMove(*top, window);
    if (s.focus == window)
        return old;
    const HWND previous = s.focus;
    s.focus = window;
    Tell(ChangeKind::Focus);
    if (IsWindow(previous))
        SendMessage(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    if (s.focus == window && IsWindow(window))
        SendMessage(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    if (s.focus == window)
        if (WindowPtr t = FindTopLevel(window))
            DefaultFollowsFocus(t->handle, window);
    return old;
}

HWND GetFocus()
{
    return State().focus;
}

HWND SetCapture(HWND window)
{
    WindowSystemState& s = State();
    const HWND old = s.capture;
    if (!IsWindow(window))
        return old;
    s.capture = window;
    if (old && old != window && IsWindow(old))
        SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
    return old;
}

BOOL ReleaseCapture()
{
    WindowSystemState& s = State();
    const HWND old = s.capture;
    s.capture = nullptr;
    if (old && IsWindow(old))
        SendMessage(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture()
{
    return State().capture;
}

HWND GetActiveWindow()
{
    return State().active;
}

HWND SetActiveWindow(HWND window)
{
    const HWND old = State().active;
    WindowPtr w = Find(window);
    if (w && !w->IsChild() && w->Visible())
        ActivateWindow(window);
    return old;
}

void SetMainWindow(HWND window)
{
    State().mainWindow = window;
}
