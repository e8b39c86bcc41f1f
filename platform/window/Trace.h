// What the headless runner's trace shows of the window system's changes (Changes.h): top-level
// windows appearing, showing, hiding and going away, and controls changing text, enabled
// state, font or visibility. The runner turns these into its JSON trace; tests read the same.
#pragma once

#include "platform/window/Changes.h"

namespace plat::window {

// Whether the trace shows the change. Not the focus, the activation or the desktop's focus,
// nor a caption set after the window was made (the window's own lines carry its caption as
// it is then); and nothing of a window before its Create, so that building a dialog from its
// template is one Create line, not one per control.
bool InTrace(const WindowChange& change);

// A subscriber that hears what the trace shows, and nothing else.
class TraceObserver : public ChangeObserver {
public:
    void OnChange(const WindowChange& change) final
    {
        if (InTrace(change))
            OnTrace(change);
    }
    virtual void OnTrace(const WindowChange& change) = 0;
};

}  // namespace plat::window
