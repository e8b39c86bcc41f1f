// What assistive technology is told of the windows and how it acts on them. It hears each
// change a screen reader would announce from the window system's stream of changes
// (Changes.h; platform/a11y/ turns them into the desktop's accessibility events), every key
// first through one listener, and reads the rest through the window system's own calls.
// Nothing here knows of any accessibility toolkit.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/api/Types.h"

namespace plat::display {
struct InputEvent;
}  // namespace plat::display

namespace plat::window {

// A key pressed or released, as the desktop names it (display::InputEvent's key fields).
struct AccessKey {
    bool press = true;
    std::uint32_t keysym = 0;
    std::uint16_t keycode = 0;
    std::uint16_t modifiers = 0;
    std::uint32_t time = 0;
    std::string_view text;
};

class AccessKeyListener {
public:
    virtual ~AccessKeyListener() = default;
    // Every key press and release that reaches the program, before the window system aims
    // it: a screen reader hears each one and may take it for its own command. True: taken,
    // and the program never sees it. It may read windows and serve assistive technology's
    // requests meanwhile, as a subscriber to the changes may.
    virtual bool OnKey(const AccessKey& key) = 0;
};

// Not owned: the caller keeps it alive while it is set. nullptr: none.
void SetAccessKeyListener(AccessKeyListener* listener);

enum class AccessRole { Window, Dialog, PushButton, Label, Other };
// Dialog: a top-level dialog that has an owner (a popup); Window: any other top-level window.
AccessRole AccessRoleOf(HWND window);
// Whether the desktop's keyboard focus is on one of the program's windows; true until the
// desktop first says otherwise.
bool DesktopFocusIsOurs();

// The listener hears the key first (OnKey); true when it took it.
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
