// Starting SDL's video as this program wants it: the desktop's own drivers only, the plain
// framebuffer, the window class of the desktop entry, and no compose table.
#pragma once

#include <string>

namespace plat::sdl {

// Starts SDL's video subsystem; false, with the reason in *error, when there is no display
// to open (no DISPLAY and no Wayland socket, or SDL refuses).
bool StartVideo(std::string* error);

// Sets an environment variable for as long as it lives, then puts back what was there (the
// user's value, or nothing).
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value);
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment();

private:
    std::string m_name;
    bool m_wasSet = false;
    std::string m_previous;
};

}  // namespace plat::sdl
