// The keys assistive technology hears first, and the clicks it asks for.

#include "platform/window/Access.h"

#include "platform/display/DisplayBackend.h"
#include "platform/window/Geometry.h"
#include "platform/window/Input.h"
#include "platform/window/Window.h"

namespace plat::window {

namespace {

AccessKeyListener*& Listener()
{
    static AccessKeyListener* listener = nullptr;
    return listener;
}

// Every window from the control up to its top-level one is enabled and shown.
bool TakesClicksNow(const Window& control)
{
    if (control.destroying || !IsEffectivelyVisible(control))
        return false;
    for (const Window* w = &control; w; w = w->IsChild() ? Find(w->parent).Get() : nullptr)
        if (w->destroying || !w->Enabled())
            return false;
    return true;
}

}  // namespace

void SetAccessKeyListener(AccessKeyListener* listener)
{
    Listener() = listener;
}

bool DesktopFocusIsOurs()
{
    const WindowSystemState& s = State();
    return !s.desktopFocusTold || s.desktopFocus != nullptr;
}

bool KeyTakenByAccess(const display::InputEvent& key)
{
    AccessKeyListener* listener = Listener();
    if (!listener)
        return false;
    return listener->OnKey(AccessKey {.press = key.kind == display::InputKind::KeyDown,
        .keysym = key.keysym,
        .keycode = key.keycode,
        .modifiers = key.modifiers,
        .time = key.time,
        .text = key.keyText});
}

AccessRole AccessRoleOf(HWND window)
{
    WindowPtr w = Find(window);
    if (!w)
        return AccessRole::Other;
    if (!w->IsChild())
        return w->dialog && w->owner ? AccessRole::Dialog : AccessRole::Window;
    switch (w->kind) {
    case ControlKind::Button: {
        const DWORD type = w->style & BS_TYPEMASK;
        return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON ? AccessRole::PushButton : AccessRole::Other;
    }
    case ControlKind::Static:
        return AccessRole::Label;
    default:
        return AccessRole::Other;
    }
}

bool IsDefaultButton(HWND button)
{
    WindowPtr w = Find(button);
    return w && w->kind == ControlKind::Button && (w->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

bool IsPressable(HWND control)
{
    WindowPtr w = Find(control);
    if (!w || !w->IsChild())
        return false;
    return AccessRoleOf(control) == AccessRole::PushButton
        || (w->kind == ControlKind::Static && (w->style & SS_NOTIFY) != 0);
}

bool PressControl(HWND control)
{
    WindowPtr w = Find(control);
    if (!w || !IsPressable(control) || !TakesClicksNow(*w))
        return false;
    if (w->kind == ControlKind::Button) {
        Post(control, BM_CLICK, 0, 0, PostedBy::Assistive, Shift::Up);
        return true;
    }
    // A label reports its click on the press; the release completes the click as the
    // mouse would, and is dropped if the click took the label away.
    const LPARAM centre = MAKELPARAM(w->Width() / 2, w->Height() / 2);
    Post(control, WM_LBUTTONDOWN, MK_LBUTTON, centre, PostedBy::Assistive, Shift::Up);
    Post(control, WM_LBUTTONUP, 0, centre, PostedBy::Assistive, Shift::Up);
    return true;
}

}  // namespace plat::window
