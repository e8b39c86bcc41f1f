#include "platform/sdl/WindowMove.h"

#include <SDL.h>

#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/X11Desktop.h"

namespace plat::sdl {

bool PointerOnScreen(SDL_Window* window, POINT* at)
{
    int x = 0, y = 0;
    bool held = false;
    if (!x11::QueryPointer(window, &x, &y, &held))
        held = (SDL_GetGlobalMouseState(&x, &y) & SDL_BUTTON_LMASK) != 0;
    *at = POINT {x, y};
    return held;
}

void FollowPointer(SdlWindow& window, POINT grab, EventHandler& others)
{
    POINT pointer {};
    // The release may already have happened while the request to move was queued.
    if (!PointerOnScreen(window.Native(), &pointer))
        return;
    const POINT start = window.Position();
    window.Move(pointer.x - grab.x, pointer.y - grab.y);
    for (;;) {
        SDL_Event event;
        if (!SDL_WaitEvent(&event))
            continue;
        switch (event.type) {
        case SDL_MOUSEMOTION: {
            // The event's own position is relative to where the window was when the server
            // sent it, which the move has changed since: ask for the pointer instead.
            const bool held = PointerOnScreen(window.Native(), &pointer);
            window.Move(pointer.x - grab.x, pointer.y - grab.y);
            if (!held)
                return;  // released where no release event reaches us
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
