// The real caller on the SDL backend, with the backend wrapped so that the program's first
// frame on the screen, its memory and its roulette frames can be measured from inside. The
// desktop test of the first frame and the start-up benchmarks run it.
//
//   caller_probe [--first-frame PNG] [--exit-on-present] [--play DRAWS] [--time-scale N] [--linger MS]
//                [--fullscreen]
//
// Prints, each on a line of its own:
//   present NS cpu-us US
//                     the monotonic time at which the first window was first on the screen
//                     with its content (the end of whichever came last, showing it or
//                     presenting it), and the process's CPU up to then
//   rss-open KB       the resident set at that moment
//   frames N cpu-us A,... sleep-cpu-us B,... present-cpu-us C,... wakeups W,...
//                     with --play: the thread's CPU of each roulette frame (from the end of one
//                     Sleep to the end of the next: the drawing, the present and the sleep
//                     itself), the parts of it inside Sleep and inside the backend's
//                     presents, and the times the thread woke inside each Sleep
//   rss-game KB hwm KB
//                     with --play: the resident set and its peak once the draws are done
//   moments start-us A,... close-us B,...
//                     with --play: for each draw past the 51st (no roulette), the wall time
//                     from the click on START to the program's next wait with the popup
//                     presented, and from the click on the popup to its next wait with the
//                     caller window presented again
// --first-frame PNG: writes what the X server shows in the window right after it is first
//   shown (before any later present can change it) and ends.
// --play DRAWS: clicks START and then the popup, DRAWS times, then closes the window.
// --time-scale N: every Sleep lasts 1/N of what the program asks (whole games in seconds).
// --linger MS: stays that long after saying the game's figures, for a look at its memory.
// --fullscreen: full screen at the largest scale that fits the screen, as bingo --fullscreen.
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/a11y/DesktopAccessibility.h"
#include "platform/framework/CWinApp.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Png.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/window/WindowSystem.h"
#include "tests/platform/sdl/ForwardingBackend.h"
#include "tests/platform/sdl/X11Probe.h"

namespace {

using namespace plat::display;

// Client points of the caller window's START and of the popup (a click anywhere closes it).
constexpr POINT kStart {462, 397};
constexpr POINT kPopup {272, 300};

long long Nanoseconds(clockid_t clock)
{
    timespec now {};
    clock_gettime(clock, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

long VoluntarySwitches()
{
    rusage usage {};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

// A field of /proc/self/status in kB ("VmRSS", "VmHWM"). Read with stdio, as the program
// reads its files: a C++ stream would bring the C++ library's locale pages into the figure.
long StatusKb(const char* field)
{
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    const std::size_t length = std::strlen(field);
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, field, length) == 0 && line[length] == ':')
            kb = std::atol(line + length + 1);
    std::fclose(status);
    return kb;
}

template <typename T> std::string Joined(const std::vector<T>& values)
{
    std::string out;
    for (const T& v : values) {
        if (!out.empty())
            out += ',';
        out += std::to_string(v);
    }
    return out;
}

struct Options {
    const char* firstFrame = nullptr;
    bool exitOnPresent = false;
    int draws = 0;
    unsigned timeScale = 1;
    int lingerMs = 0;
    bool fullScreen = false;
};

class ProbeBackend final : public bingo::test::ForwardingBackend {
public:
    ProbeBackend(std::unique_ptr<DisplayBackend> inner, Options options)
        : ForwardingBackend(std::move(inner)), m_options(options)
    {
    }

    WindowId CreateWindow(const WindowDesc& desc) override
    {
        const WindowId id = ForwardingBackend::CreateWindow(desc);
        if (!m_main) {
            m_main = id;
            m_mainWidth = desc.width;
            m_mainHeight = desc.height;
        }
        m_windows.push_back(id);
        return id;
    }
    void DestroyWindow(WindowId w) override
    {
        ForwardingBackend::DestroyWindow(w);
        std::erase(m_windows, w);
    }
    void ShowWindow(WindowId w, bool visible) override
    {
        ForwardingBackend::ShowWindow(w, visible);
        if (w != m_main || !visible)
            return;
        if (m_options.firstFrame && !m_mainShown)
            WriteFirstFrame();
        m_mainShown = true;
        OnMainMaybeOnScreen();
    }

    void Present(WindowId w, PixelView surface, std::span<const RECT> dirty) override
    {
        const long long start = Nanoseconds(CLOCK_THREAD_CPUTIME_ID);
        ForwardingBackend::Present(w, surface, dirty);
        m_presentCpuNs += Nanoseconds(CLOCK_THREAD_CPUTIME_ID) - start;
        if (w != m_main)
            return;
        m_mainPresented = true;
        OnMainMaybeOnScreen();
    }

    bool WaitForInput(InputSink& sink) override
    {
        m_inRoulette = false;
        if (m_clickedAt) {
            const long long us = (Nanoseconds(CLOCK_MONOTONIC) - m_clickedAt) / 1000;
            if (m_played > kRouletteDraws)
                (m_windows.size() > 1 ? m_startUs : m_closeUs).push_back(us);
            m_clickedAt = 0;
        }
        if (m_options.draws <= 0)
            return ForwardingBackend::WaitForInput(sink);
        Play(sink);
        return true;
    }

    void Sleep(std::uint32_t ms, InputSink& sink) override
    {
        const long switches = VoluntarySwitches();
        const long long start = Nanoseconds(CLOCK_THREAD_CPUTIME_ID);
        ForwardingBackend::Sleep(ms / m_options.timeScale, sink);
        const long long end = Nanoseconds(CLOCK_THREAD_CPUTIME_ID);
        if (m_inRoulette) {
            m_frameCpuUs.push_back((end - m_lastSleepEnd) / 1000);
            m_sleepCpuUs.push_back((end - start) / 1000);
            m_presentCpuUs.push_back(m_presentCpuNs / 1000);
            m_wakeups.push_back(VoluntarySwitches() - switches);
        }
        m_inRoulette = true;
        m_lastSleepEnd = end;
        m_presentCpuNs = 0;
    }

private:
    void OnMainMaybeOnScreen()
    {
        if (m_reported || !m_mainShown || !m_mainPresented)
            return;
        m_reported = true;
        const long long at = Nanoseconds(CLOCK_MONOTONIC);
        rusage usage {};
        getrusage(RUSAGE_SELF, &usage);
        const long long cpuUs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000LL + usage.ru_utime.tv_usec
            + usage.ru_stime.tv_usec;
        std::printf("present %lld cpu-us %lld\nrss-open %ld\n", at, cpuUs, StatusKb("VmRSS"));
        std::fflush(stdout);
        if (m_options.exitOnPresent)
            _exit(0);
    }

    void WriteFirstFrame()
    {
        const std::vector<std::uint32_t> pixels
            = bingo::test::x11::WindowPixels(bingo::test::x11::NativeWindowOf(m_main), m_mainWidth, m_mainHeight);
        const bool written = !pixels.empty()
            && plat::gfx::WritePng(
                m_options.firstFrame, PixelView {pixels.data(), m_mainWidth, m_mainHeight, m_mainWidth});
        std::printf("first-frame %s\n", written ? "written" : "failed");
        std::fflush(stdout);
        _exit(written ? 0 : 1);
    }

    void Click(InputSink& sink, WindowId w, POINT p)
    {
        for (InputKind kind : {InputKind::ButtonDown, InputKind::ButtonUp})
            sink.OnInput(InputEvent {.kind = kind, .window = w, .x = p.x, .y = p.y});
    }

    // One action at each wait: the popup is closed, START is clicked, and after the last
    // draw the figures are said and the window closed.
    void Play(InputSink& sink)
    {
        if (m_windows.size() > 1) {
            m_clickedAt = Nanoseconds(CLOCK_MONOTONIC);
            Click(sink, m_windows.back(), PopupPoint());
            return;
        }
        if (m_played < m_options.draws) {
            ++m_played;
            m_clickedAt = Nanoseconds(CLOCK_MONOTONIC);
            Click(sink, m_main, StartPoint());
            return;
        }
        std::printf("moments start-us %s close-us %s\n", Joined(m_startUs).c_str(), Joined(m_closeUs).c_str());
        std::printf("frames %zu cpu-us %s sleep-cpu-us %s present-cpu-us %s wakeups %s\n", m_frameCpuUs.size(),
            Joined(m_frameCpuUs).c_str(), Joined(m_sleepCpuUs).c_str(), Joined(m_presentCpuUs).c_str(),
            Joined(m_wakeups).c_str());
        std::printf("rss-game %ld hwm %ld\n", StatusKb("VmRSS"), StatusKb("VmHWM"));
        std::fflush(stdout);
        if (m_options.lingerMs > 0)
            usleep(static_cast<useconds_t>(m_options.lingerMs) * 1000);
        m_options.draws = 0;
        sink.OnInput(InputEvent {.kind = InputKind::Close, .window = m_main});
    }

    // START and the popup in the windows' client pixels: the 96 DPI points, or the control's
    // centre as the window system has it at any scale.
    POINT StartPoint() const
    {
        HWND main = plat::window::WindowFromBackend(m_main);
        return main ? plat::window::ControlCentre(main, 1077).value_or(kStart) : kStart;
    }
    POINT PopupPoint() const
    {
        HWND popup = plat::window::WindowFromBackend(m_windows.back());
        return popup ? plat::window::ControlCentre(popup, 1083).value_or(kPopup) : kPopup;
    }

    static constexpr int kRouletteDraws = 51;
    Options m_options;
    long long m_clickedAt = 0;
    std::vector<long long> m_startUs;
    std::vector<long long> m_closeUs;
    WindowId m_main = 0;
    int m_mainWidth = 0;
    int m_mainHeight = 0;
    std::vector<WindowId> m_windows;
    bool m_mainShown = false;
    bool m_mainPresented = false;
    bool m_reported = false;
    int m_played = 0;
    bool m_inRoulette = false;
    long long m_lastSleepEnd = 0;
    std::vector<long long> m_frameCpuUs;
    std::vector<long long> m_sleepCpuUs;
    std::vector<long long> m_presentCpuUs;
    long long m_presentCpuNs = 0;
    std::vector<long> m_wakeups;
};

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--first-frame" && i + 1 < argc)
            options.firstFrame = argv[++i];
        else if (arg == "--exit-on-present")
            options.exitOnPresent = true;
        else if (arg == "--play" && i + 1 < argc)
            options.draws = std::atoi(argv[++i]);
        else if (arg == "--linger" && i + 1 < argc)
            options.lingerMs = std::atoi(argv[++i]);
        else if (arg == "--fullscreen")
            options.fullScreen = true;
        else if (arg == "--time-scale" && i + 1 < argc)
            options.timeScale = static_cast<unsigned>(std::max(1, std::atoi(argv[++i])));
        else {
            std::fprintf(stderr, "caller_probe: unknown argument %s\n", argv[i]);
            return 2;
        }
    }
    std::string error;
    auto sdl = plat::sdl::CreateSdlBackend(&error);
    if (!sdl) {
        std::fprintf(stderr, "caller_probe: cannot open a display: %s\n", error.c_str());
        return 1;
    }
    ProbeBackend backend(std::move(sdl), options);
    plat::window::InstallBackend(&backend);
    if (options.fullScreen) {
        plat::gfx::SetScreenDpi(plat::window::LargestFittingDpi(backend.ScreenArea(0), RECT {}, 48, 768));
        plat::window::SetFullScreen(true);
    }
    // As the desktop program starts: with its windows on the accessibility bus when there is one.
    std::unique_ptr<plat::a11y::DesktopAccessibility> accessibility = plat::a11y::DesktopAccessibility::Start();
    const int result = AfxWinMain();
    accessibility.reset();
    plat::window::InstallBackend(nullptr);
    return result;
}
