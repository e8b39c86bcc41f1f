// Translation of SDL's events into the window system's input: virtual-key codes, client
// coordinates, the close box.
#pragma once

#include <cstdint>
#include <optional>

#include <SDL_events.h>

#include "platform/display/DisplayBackend.h"

namespace plat::sdl {

// The virtual-key code of an SDL key, 0 for a key the window system has no code for.
UINT VirtualKeyFromSdl(SDL_Keycode key);

// The X keysym of an SDL key, where SDL's own event is all there is to go by (a desktop that
// is not X11): the keys that type a character and a few others; 0 for the rest.
std::uint32_t KeysymFromSdl(SDL_Keycode key);

// The input an SDL event carries, nullopt for events that are not input (exposure, focus, ...)
// and for buttons and keys the window system does not know. Mouse positions are already in
// the window's client coordinates; window is SDL's window ID, which is also the backend's.
std::optional<display::InputEvent> TranslateInput(const SDL_Event& event);

}  // namespace plat::sdl
