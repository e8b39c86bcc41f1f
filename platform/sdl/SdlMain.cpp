// main() of the real program: opens the desktop's display, hands it to the window system and
// enters the framework. A display that cannot be opened is said in one line, exit status 1.
#include <errno.h>

#include <cstdio>
#include <string>

#include "platform/framework/CWinApp.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/window/WindowSystem.h"

int main()
{
    std::string error;
    std::unique_ptr<plat::display::DisplayBackend> backend = plat::sdl::CreateSdlBackend(&error);
    if (!backend) {
        std::fprintf(stderr, "%s: cannot open a display: %s\n", program_invocation_short_name, error.c_str());
        return 1;
    }
    plat::window::InstallBackend(backend.get());
    const int result = AfxWinMain();
    plat::window::InstallBackend(nullptr);
    return result;
}
