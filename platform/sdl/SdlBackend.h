// The display backend that shows every top-level window as a real desktop window through SDL2.
#pragma once

#include <memory>
#include <string>

#include "platform/display/DisplayBackend.h"

namespace plat::sdl {

// Opens the desktop's display. Returns nullptr, with the reason in *error when error is not
// null, when there is no display to open (no DISPLAY and no Wayland socket, or SDL refuses).
std::unique_ptr<plat::display::DisplayBackend> CreateSdlBackend(std::string* error);

}  // namespace plat::sdl
