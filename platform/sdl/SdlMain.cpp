// main() of the real program: opens the desktop's display and enters the framework.
#include <cstdio>
#include <string>

#include "platform/sdl/SdlBackend.h"

int main()
{
    std::string error;
    auto backend = plat::sdl::CreateSdlBackend(&error);
    if (!backend) {
        std::fprintf(stderr, "bingo: cannot open a display: %s\n", error.c_str());
        return 1;
    }
    // FIXME: install the backend in the window system and call AfxWinMain() once they exist.
    return 0;
}
