// The yardstick for start-up: a bare SDL program that opens one window of the caller's client
// size, 545 x 444, fills it and presents it once through the same plain framebuffer as the
// backend (on Wayland, where SDL has none, through SDL's accelerated one), prints the monotonic
// time of that present in nanoseconds, its CPU so far and its resident set in kB, and ends.
//
//   sdl_bare_window_probe [--no-compose-table] [--stay]
//
// --no-compose-table: Xlib's input method gets an empty compose table, as the caller gives it
// (it takes no text); a bare SDL program otherwise reads the locale's whole table as it starts.
// --stay: once presented, waits for events until the window is closed (what it costs idle).
#include <SDL.h>

#include <sys/resource.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

long ResidentKb()
{
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, "VmRSS:", 6) == 0)
            kb = std::atol(line + 6);
    std::fclose(status);
    return kb;
}

}  // namespace

int main(int argc, char** argv)
{
    bool stay = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-compose-table") == 0)
            setenv("XCOMPOSEFILE", "/dev/null", 1);
        else if (std::strcmp(argv[i], "--stay") == 0)
            stay = true;
    }
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return 1;
    SDL_Window* window = SDL_CreateWindow("bare", 0, 0, 545, 444, SDL_WINDOW_SHOWN);
    // SDL 2.26 has no plain framebuffer on Wayland: there a bare SDL program shows its pixels
    // through SDL's accelerated one (a renderer, GL), as it would with no hint at all. SDL
    // chooses once, at the first window surface.
    if (std::strcmp(SDL_GetCurrentVideoDriver(), "wayland") == 0)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "1");
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface)
        return 1;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0x20, 0x80, 0xC0));
    SDL_UpdateWindowSurface(window);
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("present %lld cpu-us %ld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec,
        (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000L + usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
    std::printf("rss-open %ld\n", ResidentKb());
    std::fflush(stdout);
    for (SDL_Event event; stay && SDL_WaitEvent(&event);)
        if (event.type == SDL_QUIT)
            break;
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
