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

namespace {

using namespace plat::display;

class FirstPresentReporter final : public DisplayBackend {
public:
    FirstPresentReporter(std::unique_ptr<DisplayBackend> inner, bool exitOnPresent)
        : m_inner(std::move(inner)), m_exitOnPresent(exitOnPresent) {}

    std::string_view Name() const override { return m_inner->Name(); }
    WindowId CreateWindow(const WindowDesc& desc) override { return m_inner->CreateWindow(desc); }
    void DestroyWindow(WindowId w) override { m_inner->DestroyWindow(w); }
    void ShowWindow(WindowId w, bool visible) override { m_inner->ShowWindow(w, visible); }
    void SetCaption(WindowId w, std::string_view utf8) override { m_inner->SetCaption(w, utf8); }
    void SetIcon(WindowId w, PixelView argb) override { m_inner->SetIcon(w, argb); }
    void SetShape(WindowId w, std::optional<std::span<const RECT>> rects) override { m_inner->SetShape(w, rects); }
    void MoveWindow(WindowId w, int x, int y) override { m_inner->MoveWindow(w, x, y); }
    POINT WindowPosition(WindowId w) override { return m_inner->WindowPosition(w); }
    void BeginMove(WindowId w, POINT p) override { m_inner->BeginMove(w, p); }
    void Focus(WindowId w) override { m_inner->Focus(w); }
    bool WaitForInput(InputSink& sink) override { return m_inner->WaitForInput(sink); }
    void Sleep(std::uint32_t ms, InputSink& sink) override { m_inner->Sleep(ms, sink); }

    void Present(WindowId w, PixelView surface, std::span<const RECT> dirty) override
    {
        m_inner->Present(w, surface, dirty);
        if (m_reported)
            return;
        m_reported = true;
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::printf("present %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::fflush(stdout);
        if (m_exitOnPresent)
            _exit(0);
    }

private:
    std::unique_ptr<DisplayBackend> m_inner;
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
