// Keys held down from before one of our windows had the keyboard, on X11.
//
// SDL forgets every key it thinks held when its keyboard focus goes (a window that has it is
// destroyed, or the desktop moves the focus), and sends their releases itself. The X server's
// auto-repeat of a key still held then reaches the next window as what SDL reports as a new
// press: a held Escape that closed the number popup would close the caller under it too. The
// X server itself says which keys are down the moment a window gets the keyboard (KeymapNotify)
// and every real release, so those keys are told apart here: each stays held, and its presses
// are repeats, until the server reports its release.
#pragma once

#include <bitset>

union SDL_Event;

namespace plat::sdl::x11 {

class HeldKeys {
public:
    // Asks SDL for the X events themselves (SDL_SYSWMEVENT). False, and nothing asked, when the
    // video driver is not X11: elsewhere SDL's own repeat flag is all there is.
    bool Enable();
    // Every SDL_SYSWMEVENT, in the order SDL queued them: SDL queues one just before the key
    // event it makes of the same X event.
    void Observe(const SDL_Event& event);
    // For an SDL_KEYDOWN: true when the X key press it came from is a repeat of a key held since
    // before the window got the keyboard. Answers once for each press.
    bool TakeHeldPress();

private:
    bool m_enabled = false;
    std::bitset<256> m_held;  // by X key code
    bool m_lastPressHeld = false;
};

}  // namespace plat::sdl::x11
