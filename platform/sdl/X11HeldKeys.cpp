#include "platform/sdl/X11HeldKeys.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <string_view>

namespace plat::sdl::x11 {

bool HeldKeys::Enable()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    m_enabled = driver && std::string_view(driver) == "x11";
    if (m_enabled)
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    return m_enabled;
}

void HeldKeys::Observe(const SDL_Event& event)
{
    if (!m_enabled || event.type != SDL_SYSWMEVENT || !event.syswm.msg || event.syswm.msg->subsystem != SDL_SYSWM_X11)
        return;
    const XEvent& x = event.syswm.msg->msg.x11.event;
    switch (x.type) {
    case KeymapNotify:
        // Sent right after a window gets the keyboard: every key down now went down while
        // some other window had it. Byte n holds the keys 8n ... 8n + 7.
        m_held.reset();
        for (int code = 8; code < 256; ++code)
            if ((x.xkeymap.key_vector[code / 8] >> (code % 8)) & 1)
                m_held.set(static_cast<std::size_t>(code));
        break;
    case KeyPress:
        m_lastPressHeld = x.xkey.keycode < 256 && m_held.test(x.xkey.keycode);
        break;
    case KeyRelease:
        // Auto-repeat sends presses only (SDL asks the server for detectable auto-repeat), so a
        // release is the key let go.
        if (x.xkey.keycode < 256)
            m_held.reset(x.xkey.keycode);
        m_lastPressHeld = false;
        break;
    default:
        break;
    }
}

bool HeldKeys::TakeHeldPress()
{
    const bool held = m_lastPressHeld;
    m_lastPressHeld = false;
    return held;
}

}  // namespace plat::sdl::x11
