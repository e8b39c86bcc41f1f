// Keeping popups on the screen (ScreenFit.cpp). Internal to platform/window/.
#pragma once

#include "platform/api/User.h"

namespace plat::window {

// A popup's client area (screen pixels) moved up and left just enough that it and its frame
// (when framed) lie on the backend's work area, wherever the desktop puts the frame.
RECT KeptOnScreen(RECT client, bool framed);

}  // namespace plat::window
