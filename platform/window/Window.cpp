// The record store: the handle table and the window system's shared state, and WindowPtr's check.

#include "platform/window/Window.h"
#include "platform/runtime/Verify.h"

namespace plat::window {

WindowSystemState& State()
{
    // Built on the first call, so it exists for whichever code asks first, even during static
    // initialisation.
    static WindowSystemState state;
    return state;
}

WindowPtr::WindowPtr(Window* window)
    : m_window(window), m_handle(window ? window->handle : nullptr), m_calls(State().procedureCalls)
{
}

// Goes by the kept handle and never reads the old record, so it works on a stale pointer.
WindowPtr& WindowPtr::Refresh()
{
    *this = Find(m_handle);
    return *this;
}

void WindowPtr::CheckFresh() const
{
    // A lookup made at count 7 may be read until the next procedure call makes the count 8. A null
    // pointer passes at any count.
    PLAT_VERIFY(!m_window || m_calls == State().procedureCalls,
        "the record of window %p was read after a window procedure ran since it was looked up; "
        "look the handle up again",
        static_cast<void*>(m_handle));
}

void NoteProcedureCall()
{
    ++State().procedureCalls;
}

WindowPtr Find(HWND handle)
{
    if (!handle)
        return nullptr;
    auto& windows = State().windows;
    auto it = windows.find(reinterpret_cast<std::uintptr_t>(handle));
    return it == windows.end() ? nullptr : WindowPtr(it->second.get());
}

WindowPtr FindTopLevel(HWND handle)
{
    WindowPtr w = Find(handle);
    // A child whose parent is gone ends the walk with null.
    while (w && w->IsChild())
        w = Find(w->parent);
    return w;
}

}  // namespace plat::window
