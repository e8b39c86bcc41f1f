// Moving a window with the pointer while the left button is held: the skinned dialog's
// drag-anywhere and a caption drag.
#pragma once

#include "platform/api/Types.h"
#include "platform/sdl/EventWait.h"

struct SDL_Window;

namespace plat::sdl {

class SdlWindow;

// The pointer's position on the screen; true while the left button is held.
bool PointerOnScreen(SDL_Window* window, POINT* at);

// Keeps the window's client point grab under the pointer until the left button is released,
// moving the window itself. Like the desktop's own move, it consumes the pointer meanwhile:
// neither the moves nor the release reach the window system. Escape puts the window back
// where it was. Events other than input go to others (exposure repaints during the move).
void FollowPointer(SdlWindow& window, POINT grab, EventHandler& others);

}  // namespace plat::sdl
