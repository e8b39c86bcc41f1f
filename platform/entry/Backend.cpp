// Choosing a display backend by name. Both backends are always built; nothing falls back
// silently from one to the other.

#include "platform/entry/Backend.h"

#include "platform/framework/CWinApp.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/window/WindowSystem.h"

namespace plat::entry {

std::unique_ptr<display::DisplayBackend> CreateBackend(
    std::string_view name, const BackendOptions& options, std::string* error)
{
    if (name == "headless")
        return std::make_unique<headless::HeadlessBackend>(options.startTick);
    if (name == "sdl")
        return sdl::CreateSdlBackend(error);
    if (error)
        *error = "unknown display backend \"" + std::string(name) + "\"";
    return nullptr;
}

int RunProgram(display::DisplayBackend& backend, const ProgramStart& start)
{
    window::InstallBackend(&backend);
    const int result = AfxWinMain(start.commandLine.c_str(), start.profile ? start.profile->c_str() : nullptr);
    window::InstallBackend(nullptr);
    return result;
}

}  // namespace plat::entry
