// What assistive technology is told of the windows and how it acts on them. The window system
// reports each change a screen reader would announce to one observer (platform/a11y/ turns
// them into the desktop's accessibility events); the observer reads the rest through the
// window system's own calls. Nothing here knows of any accessibility toolkit.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/api/Types.h"

namespace plat::display {
struct InputEvent;
}  // namespace plat::display

namespace plat::window {

enum class AccessChange {
    Shown,  // a top-level window became visible
    Hidden,  // a top-level window became hidden
    Destroyed,  // a window is being destroyed (a top-level window; its controls go with it)
    Text,  // a window's text or caption was set
    Enabled,  // a control was enabled or disabled
    Visible,  // a control was shown or hidden
    Focus,  // the keyboard focus moved (GetFocus says where)
    Active,  // the active window changed (GetActiveWindow says which)
    DesktopFocus,  // the desktop gave its keyboard focus to a window of ours, or took it away
};

struct AccessEvent {
    AccessChange change = AccessChange::Shown;
    HWND window = nullptr;  // the window that changed; NULL for Focus, Active and DesktopFocus
};

// A key pressed or released, as the desktop names it (display::InputEvent's key fields).
struct AccessKey {
    bool press = true;
    std::uint32_t keysym = 0;
    std::uint16_t keycode = 0;
    std::uint16_t modifiers = 0;
    std::uint32_t time = 0;
    std::string_view text;
};

class AccessObserver {
public:
    virtual ~AccessObserver() = default;
    // Runs inside the window system's call that made the change: it may read windows but
    // must not change them, send them messages or post to them.
    virtual void OnAccessChange(const AccessEvent& event) = 0;
    // Every key press and release that reaches the program, before the window system aims
    // it: a screen reader hears each one and may take it for its own command. True: taken,
    // and the program never sees it. It may read windows and serve assistive technology's
    // requests meanwhile, as the observer's changes may.
    virtual bool OnKey(const AccessKey&) { return false; }
};

// Not owned: the caller keeps it alive while it is set. nullptr: none.
void SetAccessObserver(AccessObserver* observer);

enum class AccessRole { Window, Dialog, PushButton, Label, Other };
// Dialog: a top-level dialog that has an owner (a popup); Window: any other top-level window.
AccessRole AccessRoleOf(HWND window);
// Whether the desktop's keyboard focus is on one of the program's windows; true until the
// desktop first says otherwise.
bool DesktopFocusIsOurs();

// The observer hears the key first (OnKey); true when it took it.
bool KeyTakenByAccess(const display::InputEvent& key);

// Whether a push button is the default one of its dialog (Enter presses it).
bool IsDefaultButton(HWND button);
// Whether the control takes clicks: push buttons, and labels that notify them.
bool IsPressable(HWND control);

// A click on the control by assistive technology, as a user's click would be: refused (false)
// when the control, or its top-level window, could not take a click now (disabled, hidden,
// gone, the owner of an open modal popup); otherwise posted as the user's input, so that it
// is checked again when the message loop takes it and acts only if it still can.
bool PressControl(HWND control);

}  // namespace plat::window
