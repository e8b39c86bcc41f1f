#include "platform/sdl/SdlInput.h"

#include <SDL_keyboard.h>

namespace plat::sdl {
namespace {

bool ShiftHeld(Uint16 mod)
{
    return (mod & KMOD_SHIFT) != 0;
}

std::optional<display::MouseButton> ButtonFromSdl(Uint8 button)
{
    switch (button) {
    case SDL_BUTTON_LEFT:
        return display::MouseButton::Left;
    case SDL_BUTTON_RIGHT:
        return display::MouseButton::Right;
    case SDL_BUTTON_MIDDLE:
        return display::MouseButton::Middle;
    default:
        return std::nullopt;
    }
}

}  // namespace

std::uint32_t KeysymFromSdl(SDL_Keycode key)
{
    switch (key) {
    case SDLK_BACKSPACE:
        return 0xFF08;
    case SDLK_TAB:
        return 0xFF09;
    case SDLK_RETURN:
        return 0xFF0D;
    case SDLK_ESCAPE:
        return 0xFF1B;
    case SDLK_DELETE:
        return 0xFFFF;
    default:
        break;
    }
    // SDL's code of a key that types a character is the character; X's keysym is the same
    // for Latin-1 and the character with a flag bit beyond it.
    if (key < 0x20 || (key & SDLK_SCANCODE_MASK) != 0 || key > 0x10FFFF)
        return 0;
    return key < 0x100 ? static_cast<std::uint32_t>(key) : 0x01000000u | static_cast<std::uint32_t>(key);
}

UINT VirtualKeyFromSdl(SDL_Keycode key)
{
    // Letters and digits have their upper-case ASCII codes as virtual keys.
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<UINT>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<UINT>('0' + (key - SDLK_0));
    switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return VK_RETURN;
    case SDLK_ESCAPE:
        return VK_ESCAPE;
    case SDLK_TAB:
        return VK_TAB;
    case SDLK_SPACE:
        return VK_SPACE;
    case SDLK_BACKSPACE:
        return VK_BACK;
    case SDLK_LEFT:
        return VK_LEFT;
    case SDLK_UP:
        return VK_UP;
    case SDLK_RIGHT:
        return VK_RIGHT;
    case SDLK_DOWN:
        return VK_DOWN;
    // A presenter remote's keys: next, previous, start/stop, blank.
    case SDLK_PAGEDOWN:
        return VK_NEXT;
    case SDLK_PAGEUP:
        return VK_PRIOR;
    case SDLK_F5:
        return VK_F5;
    case SDLK_PERIOD:
    case SDLK_KP_PERIOD:
        return VK_OEM_PERIOD;
    case SDLK_F11:
        return VK_F11;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT:
        return VK_MENU;
    default:
        return 0;
    }
}

std::optional<display::InputEvent> TranslateInput(const SDL_Event& event)
{
    display::InputEvent in;
    switch (event.type) {
    case SDL_MOUSEMOTION:
        in.kind = display::InputKind::MouseMove;
        in.window = event.motion.windowID;
        in.x = event.motion.x;
        in.y = event.motion.y;
        in.shift = ShiftHeld(static_cast<Uint16>(SDL_GetModState()));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const auto button = ButtonFromSdl(event.button.button);
        if (!button)
            return std::nullopt;
        in.kind = event.type == SDL_MOUSEBUTTONDOWN ? display::InputKind::ButtonDown : display::InputKind::ButtonUp;
        in.window = event.button.windowID;
        in.x = event.button.x;
        in.y = event.button.y;
        in.button = *button;
        in.shift = ShiftHeld(static_cast<Uint16>(SDL_GetModState()));
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        in.kind = event.type == SDL_KEYDOWN ? display::InputKind::KeyDown : display::InputKind::KeyUp;
        in.window = event.key.windowID;
        // A key the window system has no code for still reaches assistive technology.
        in.vk = VirtualKeyFromSdl(event.key.keysym.sym);
        in.keysym = KeysymFromSdl(event.key.keysym.sym);
        in.time = event.key.timestamp;
        in.repeat = event.key.repeat != 0;
        in.shift = ShiftHeld(event.key.keysym.mod);
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event != SDL_WINDOWEVENT_CLOSE)
            return std::nullopt;
        in.kind = display::InputKind::Close;
        in.window = event.window.windowID;
        break;
    default:
        return std::nullopt;
    }
    return in;
}

}  // namespace plat::sdl
