// What the window system tells an observer about every change a user could see: top-level
// windows appearing, showing, hiding and going away, and controls changing text, enabled
// state, font or visibility. The headless runner turns these into its JSON trace.
#pragma once

#include <string_view>

#include "platform/api/Types.h"

namespace plat::window {

enum class TraceKind {
    Create,  // a top-level window exists (a dialog: its controls are made, still hidden)
    Show,  // a top-level window became visible
    Hide,  // a top-level window became hidden (destroying a window reports Destroy only)
    Destroy,  // a top-level window is being destroyed
    Text,  // a control's text was set (reported on every set, even to the same text)
    Enable,  // a control's enabled state changed
    Font,  // a control was given a font
    Visible,  // a control was shown or hidden
};

// Control events are reported only once their top-level window's Create has been reported,
// so building a dialog from its template is one Create event, not one per control.
struct TraceEvent {
    TraceKind kind = TraceKind::Create;
    HWND window = nullptr;  // the top-level window, or the control for control events
    UINT win = 0;  // the top-level window's template ID (0: not made from a resource)
    int id = 0;  // the control's ID (control events)
    // Create/Show/Hide/Destroy: the caption. Text: the new text. Font: the face as asked for.
    // Code page 932 bytes, valid during the call only.
    std::string_view text;
    bool on = false;  // Enable, Visible
    int tenths = 0;  // Font: the size in tenths of a point
};

class TraceObserver {
public:
    virtual ~TraceObserver() = default;
    virtual void OnTrace(const TraceEvent& event) = 0;
};

// Not owned: the caller keeps it alive while it is set. nullptr: none.
void SetTraceObserver(TraceObserver* observer);

}  // namespace plat::window
