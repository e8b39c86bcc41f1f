// Whether the desktop's session bus answers at all, asked with a deadline before SDL starts.
// SDL 2.26 connects to the session bus whenever it starts (there is no hint against it) and
// waits for the bus's answer without a deadline: a bus that takes connections and never
// answers would hold off the window for ever. The probe opens the bus's socket as libdbus
// would and offers the first line of the D-Bus handshake; any answer at all is a live bus.
#pragma once

#include <chrono>

namespace plat::sdl {

enum class SessionBus {
    Answers,
    Silent,  // took the connection and said nothing within the deadline
    Unknown,  // nothing to ask (no address, one that is not a local socket, a refused connection)
};

SessionBus ProbeSessionBus(std::chrono::milliseconds deadline);

}  // namespace plat::sdl
