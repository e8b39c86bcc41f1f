// The desktop program on the accessibility bus: the window tree (AccessTree.h) published
// through the ATK bridge, whose D-Bus traffic the display backend's waits serve on the program's
// thread (MainContextPump.h, display::WaitSource). All of that lives in a module
// (BridgeModule.h) loaded only once the bridge is wanted, so the program links none of the
// accessibility libraries and maps them only when a bus is there to use.
//
// Optional by design: with no session or accessibility bus, or with assistive technology
// switched off (NO_AT_BRIDGE=1, GTK_A11Y=none, as toolkits have it), Start() returns nullptr
// and the program runs exactly as without it, saying nothing; so it does when the module
// is missing or cannot be loaded.
#pragma once

#include <memory>

namespace plat::a11y {

class DesktopAccessibility {
public:
    virtual ~DesktopAccessibility() = default;
    // Start after the backend is installed (the bridge is served from its waits) and before the
    // first window is made; stop before the backend goes.
    static std::unique_ptr<DesktopAccessibility> Start();
};

// Whether the environment lets the bridge start: a bus to reach and nothing switching it off.
bool AccessibilityWanted();

}  // namespace plat::a11y
