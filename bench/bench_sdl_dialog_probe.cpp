// The test dialog program on the SDL backend, with the backend wrapped so that the first
// present prints its monotonic time in nanoseconds. With --exit-on-present it ends right
// there (start-up), otherwise it runs on idle until closed (idle CPU). Built a second time with
// BINGO_PROBE_A11Y, it starts the desktop program's accessibility as the program does.
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#ifdef BINGO_PROBE_A11Y
#include "platform/a11y/DesktopAccessibility.h"
#endif
#include "platform/framework/CWinApp.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/window/WindowSystem.h"
#include "tests/platform/sdl/ForwardingBackend.h"

namespace {

using namespace plat::display;

class FirstPresentReporter final : public bingo::test::ForwardingBackend {
public:
    FirstPresentReporter(std::unique_ptr<DisplayBackend> inner, bool exitOnPresent)
        : ForwardingBackend(std::move(inner)), m_exitOnPresent(exitOnPresent)
    {
    }

    void Present(WindowId w, PixelView surface, std::span<const RECT> dirty) override
    {
        ForwardingBackend::Present(w, surface, dirty);
        if (m_reported)
            return;
        m_reported = true;
        timespec now {};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::printf("present %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::fflush(stdout);
        if (m_exitOnPresent)
            _exit(0);
    }

private:
    bool m_exitOnPresent;
    bool m_reported = false;
};

}  // namespace

bool HasFlag(int argc, char** argv, const char* flag)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], flag) == 0)
            return true;
    return false;
}

int main(int argc, char** argv)
{
    const bool exitOnPresent = HasFlag(argc, argv, "--exit-on-present");
    std::string error;
    auto sdl = plat::sdl::CreateSdlBackend(&error);
    if (!sdl) {
        std::fprintf(stderr, "sdl_dialog_probe: cannot open a display: %s\n", error.c_str());
        return 1;
    }
    FirstPresentReporter backend(std::move(sdl), exitOnPresent);
    plat::window::InstallBackend(&backend);
#ifdef BINGO_PROBE_A11Y
    // As the desktop program starts its accessibility: --no-bus hides every bus there may be,
    // --bridge-off switches the bridge off the way a user would.
    if (HasFlag(argc, argv, "--no-bus")) {
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        unsetenv("AT_SPI_BUS_ADDRESS");
        unsetenv("XDG_RUNTIME_DIR");
    }
    if (HasFlag(argc, argv, "--bridge-off"))
        setenv("NO_AT_BRIDGE", "1", 1);
    const auto accessibility = plat::a11y::DesktopAccessibility::Start();
#endif
    const int result = AfxWinMain();
    plat::window::InstallBackend(nullptr);
    return result;
}
