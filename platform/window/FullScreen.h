// Full screen, for a projector (FullScreen.cpp). Internal to platform/window/.
#pragma once

#include "platform/api/User.h"

namespace plat::window {

struct Window;

// A dialog made while it is on covers the screen too, its content over its owner's; F11
// switches it (true when msg was that key, which nothing else then sees).
void FitNewDialogToScreen(HWND dialog);
// A popup of a full-screen window lies over its owner's content without a frame.
bool CoversOwnerContent(const Window& window);
bool TakeFullScreenKey(const MSG& msg);

}  // namespace plat::window
