// Choosing a display backend by name. Both backends are always built; nothing falls back
// silently from one to the other.

#include "platform/display/DisplayBackend.h"

#include "platform/headless/HeadlessBackend.h"
#include "platform/sdl/SdlBackend.h"

namespace plat::display {

std::unique_ptr<DisplayBackend> CreateBackend(std::string_view name, std::string* error)
{
    if (name == "headless")
        return std::make_unique<headless::HeadlessBackend>();
    if (name == "sdl")
        return sdl::CreateSdlBackend(error);
    if (error)
        *error = "unknown display backend \"" + std::string(name) + "\"";
    return nullptr;
}

}  // namespace plat::display
