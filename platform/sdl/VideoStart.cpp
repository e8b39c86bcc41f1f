#include "platform/sdl/VideoStart.h"

#include <SDL.h>

#include <errno.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/sdl/SessionBusProbe.h"
#include "platform/sdl/X11Desktop.h"

namespace plat::sdl {
namespace {

// A live bus answers the first line of the handshake at once; a loaded machine gets room.
constexpr std::chrono::milliseconds kSessionBusDeadline {500};

bool IsSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

}  // namespace

ScopedEnvironment::ScopedEnvironment(const char* name, const char* value) : m_name(name)
{
    if (const char* previous = std::getenv(name)) {
        m_wasSet = true;
        m_previous = previous;
    }
    setenv(name, value, 1);
}

ScopedEnvironment::~ScopedEnvironment()
{
    if (m_wasSet)
        setenv(m_name.c_str(), m_previous.c_str(), 1);
    else
        unsetenv(m_name.c_str());
}

bool StartVideo(std::string* error)
{
    auto fail = [&](std::string reason) {
        if (error)
            *error = std::move(reason);
        return false;
    };
    // An explicit SDL_VIDEODRIVER is the user's choice; without one, no display variable means
    // no display, rather than whatever else SDL might find (a console framebuffer).
    if (!IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY") && !IsSet("SDL_VIDEODRIVER"))
        return fail("neither DISPLAY nor WAYLAND_DISPLAY is set");

    // SDL's default on X11 draws window surfaces through a software OpenGL path, several
    // times slower to start and to present than the plain framebuffer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // Ctrl+C ends the program as usual
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");  // the window system decides the end
    // The caller on a projector is a presentation: the screen saver or the screen lock must not
    // come on in front of the guests during a long question time. SDL holds it off while video
    // runs (on X11 by the server's screen-saver extension, and through the desktop's screen-saver
    // service on the session bus when there is one) and lets it come back when the program ends.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Only a desktop's own drivers: when the display refuses us, SDL would otherwise go on to
    // an off-screen driver and open windows nobody sees.
    if (!IsSet("SDL_VIDEODRIVER"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, IsSet("DISPLAY") ? "x11" : "wayland");
    // The desktop matches a window to the program's .desktop entry, and so its icon and name,
    // by the X11 window class and the Wayland application ID. SDL 2.26 reads both from the
    // environment only, when its video starts; a name the user set is kept.
    setenv("SDL_VIDEO_X11_WMCLASS", BINGO_APP_ID, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", BINGO_APP_ID, 0);
    // Before SDL's video starts, which keeps the handler it finds and puts it back on its way out.
    x11::KeepRunningOnXErrors();

    bool started = false;
    {
        // The program takes no text, only keys as commands. SDL's X11 video opens an input
        // method as it starts, and Xlib's own then reads the locale's whole compose table
        // (over 5,000 lines for a UTF-8 locale) unless XCOMPOSEFILE names another: half the
        // CPU of a start. An empty table changes no key the program reads. Xlib reads the
        // variable only there, so the user's own value is back as soon as the video is up.
        ScopedEnvironment noComposeTable("XCOMPOSEFILE", "/dev/null");
        // SDL connects to the session bus as it starts and waits for its answer without a
        // deadline. A bus that does not answer is kept from SDL: it is given an address that
        // refuses at once (SDL then runs without D-Bus, its screen-saver inhibit and input
        // methods included; the X server's own screen saver is still held off).
        std::optional<ScopedEnvironment> noSessionBus;
        if (ProbeSessionBus(kSessionBusDeadline) == SessionBus::Silent) {
            std::fprintf(stderr, "%s: the session bus does not answer; running without it\n",
                program_invocation_short_name);
            noSessionBus.emplace("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null");
        }
        // SDL 2.26's X11 driver now and then refuses to start again in a process that has shut
        // it down a moment before, though the server accepts connections; a few milliseconds
        // later it starts. A display that is really not there fails every attempt.
        started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        for (int attempt = 0; attempt < 5 && !started; ++attempt) {
            SDL_Delay(2);
            started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        }
    }
    if (!started) {
        std::string reason = SDL_GetError();
        if (IsSet("DISPLAY"))
            reason = "DISPLAY=" + std::string(std::getenv("DISPLAY")) + ": " + reason;
        else if (IsSet("WAYLAND_DISPLAY"))
            reason = "WAYLAND_DISPLAY=" + std::string(std::getenv("WAYLAND_DISPLAY")) + ": " + reason;
        return fail(std::move(reason));
    }
    // After SDL's video starts, so that no handler SDL installs meanwhile takes its place.
    x11::EndOnLostXConnection();
    return true;
}

}  // namespace plat::sdl
