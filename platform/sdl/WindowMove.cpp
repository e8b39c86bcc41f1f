#include "platform/sdl/WindowMove.h"

#include <SDL.h>

#include "platform/sdl/SdlWindow.h"

namespace plat::sdl {

void FollowPointer(SdlWindow& window, POINT grab, EventHandler& others)
{
    int x = 0, y = 0;
    // The release may already have happened while the request to move was queued.
    if ((SDL_GetGlobalMouseState(&x, &y) & SDL_BUTTON_LMASK) == 0)
        return;
    const POINT start = window.Position();
    window.Move(x - grab.x, y - grab.y);
    for (;;) {
        SDL_Event event;
        if (!SDL_WaitEvent(&event))
            continue;
        switch (event.type) {
        case SDL_MOUSEMOTION: {
            const Uint32 buttons = SDL_GetGlobalMouseState(&x, &y);
            window.Move(x - grab.x, y - grab.y);
            if ((buttons & SDL_BUTTON_LMASK) == 0)
                return;  // released outside any window of ours: no release event will come
            break;
        }
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT)
                return;
            break;
        case SDL_KEYDOWN:
            if (event.key.keysym.sym == SDLK_ESCAPE) {
                window.Move(start.x, start.y);
                return;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_KEYUP:
        case SDL_MOUSEWHEEL:
            break;
        default:
            others.Handle(event);
            break;
        }
    }
}

}  // namespace plat::sdl
