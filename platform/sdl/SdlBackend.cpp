#include "platform/sdl/SdlBackend.h"

#include <SDL.h>

namespace plat::sdl {

std::unique_ptr<plat::display::DisplayBackend> CreateSdlBackend(std::string* error)
{
    // FIXME: the backend itself is being written; until then no display is ever opened.
    if (error)
        *error = "the SDL backend is not built yet";
    return nullptr;
}

}  // namespace plat::sdl
