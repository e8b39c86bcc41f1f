// The yardstick for the caller's full-screen moments: a bare SDL program that covers the first
// screen with one window through the same plain framebuffer as the backend, then, ROUNDS times,
// shows a frameless window of the popup's size centred over it, filled and presented once (as
// the caller shows a drawn number), and closes it and presents the screen window again whole (as
// the caller repaints once the popup is gone). Each moment runs from its first SDL call to the
// return of the present, when SDL's X11 framebuffer has had the server read the pixels, as the
// caller's moments end at its next wait, once the server has read what it drew.
//
//   sdl_bare_fullscreen_probe [--popup WIDTH HEIGHT] [--rounds N]
//
// Prints "moments open-us A,... close-us B,..." and ends; exit status 1 when SDL gives no window
// or framebuffer.
#include <SDL.h>

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

long long MonotonicUs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000LL + now.tv_nsec / 1000;
}

// Fills the window's framebuffer with one colour and presents it whole; false when SDL has none.
bool FillAndPresent(SDL_Window* window, Uint8 r, Uint8 g, Uint8 b)
{
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface)
        return false;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, r, g, b));
    return SDL_UpdateWindowSurface(window) == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    int popupWidth = 2632, popupHeight = 2146, rounds = 10;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--popup") == 0 && i + 2 < argc) {
            popupWidth = std::atoi(argv[++i]);
            popupHeight = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
            rounds = std::atoi(argv[++i]);
        }
    }
    // The caller gives Xlib's input method an empty compose table; so does this.
    setenv("XCOMPOSEFILE", "/dev/null", 1);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return 1;
    SDL_Rect screen {};
    if (SDL_GetDisplayBounds(0, &screen) != 0)
        return 1;
    SDL_Window* owner = SDL_CreateWindow("bare", screen.x, screen.y, screen.w, screen.h, SDL_WINDOW_BORDERLESS);
    if (!owner || !FillAndPresent(owner, 0x20, 0x80, 0xC0))
        return 1;
    std::string open, close;
    for (int round = 0; round < rounds; ++round) {
        const long long opening = MonotonicUs();
        SDL_Window* popup
            = SDL_CreateWindow("popup", screen.x + (screen.w - popupWidth) / 2, screen.y + (screen.h - popupHeight) / 2,
                popupWidth, popupHeight, SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN);
        if (!popup)
            return 1;
        SDL_ShowWindow(popup);
        if (!FillAndPresent(popup, 0xFF, 0xFF, 0xFF))
            return 1;
        const long long opened = MonotonicUs();
        SDL_DestroyWindow(popup);
        if (!FillAndPresent(owner, 0x20, 0x80, static_cast<Uint8>(0xC0 + round)))
            return 1;
        const long long closed = MonotonicUs();
        open += (round ? "," : "") + std::to_string(opened - opening);
        close += (round ? "," : "") + std::to_string(closed - opened);
    }
    std::printf("moments open-us %s close-us %s\n", open.c_str(), close.c_str());
    std::fflush(stdout);
    SDL_DestroyWindow(owner);
    SDL_Quit();
    return 0;
}
