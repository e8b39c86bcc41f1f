// The window system's one stream of changes: every change a user could see or a screen reader
// would announce, told in order to every subscriber while the call that made it runs. The
// headless runner's trace (Trace.h) and the accessibility tree (platform/a11y/) both subscribe,
// and each keeps what it shows; neither depends on the other being there.
#pragma once

#include <string_view>

#include "platform/api/Types.h"

namespace plat::window {

enum class ChangeKind {
    Create,  // a top-level window exists (a dialog: its controls are made, still hidden)
    Show,  // a top-level window became visible
    Hide,  // a top-level window became hidden (destroying a window tells Destroy only)
    Destroy,  // a top-level window is being destroyed; its controls go with it
    Text,  // a control's text was set (told on every set, even to the same text)
    Enable,  // a control's enabled state changed
    Font,  // a control was given a font
    Visible,  // a control was shown or hidden
    Caption,  // a top-level window's text was set
    Focus,  // the keyboard focus moved (GetFocus says where)
    Active,  // the active window changed (GetActiveWindow says which)
    DesktopFocus,  // the desktop gave its keyboard focus to a window of ours, or took it away
};

struct WindowChange {
    ChangeKind kind = ChangeKind::Create;
    // The window that changed: the top-level window, or the control for control changes;
    // NULL for Focus, Active and DesktopFocus.
    HWND window = nullptr;
    UINT win = 0;  // its top-level window's template ID (0: not made from a resource)
    int id = 0;  // the control's ID (control changes)
    // Create/Show/Hide/Destroy/Caption: the caption. Text: the new text. Font: the face as
    // asked for. Code page 932 bytes, valid during the call only.
    std::string_view text {};
    bool on = false;  // Enable, Visible
    int tenths = 0;  // Font: the size in tenths of a point
    // Whether its top-level window's Create had been told (true for Create itself). While a
    // window is being made (a dialog's controls from its template, what a window's WM_CREATE
    // does) it is false: the window is told whole by its Create, and what it shows then.
    bool afterCreate = false;
};

class ChangeObserver {
public:
    ChangeObserver();
    // Leaves the stream, if it is still subscribed.
    virtual ~ChangeObserver();
    ChangeObserver(const ChangeObserver&) = default;
    ChangeObserver& operator=(const ChangeObserver&) = default;
    // Runs inside the window system's call that made the change: it may read windows but
    // must not change them, send them messages or post to them.
    virtual void OnChange(const WindowChange& change) = 0;
};

// Not owned: the observer stays alive while it is subscribed (its destructor unsubscribes it).
// Subscribers hear each change in the order they subscribed; subscribing twice is once. An
// observer may unsubscribe itself or another while it hears a change: one gone hears no more.
void Subscribe(ChangeObserver& observer);
void Unsubscribe(ChangeObserver& observer);

}  // namespace plat::window
