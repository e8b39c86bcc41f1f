#include "platform/sdl/SessionBusProbe.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace plat::sdl {
namespace {

using Clock = std::chrono::steady_clock;

// The value of key in one D-Bus address ("unix:path=/run/user/1000/bus,guid=..."), with its
// %XX escapes undone.
std::optional<std::string> AddressValue(std::string_view address, std::string_view key)
{
    const std::size_t colon = address.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    std::string_view rest = address.substr(colon + 1);
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        const std::string_view pair = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        if (pair.size() <= key.size() || pair.substr(0, key.size()) != key || pair[key.size()] != '=')
            continue;
        std::string value;
        const std::string_view escaped = pair.substr(key.size() + 1);
        for (std::size_t i = 0; i < escaped.size(); ++i) {
            if (escaped[i] == '%' && i + 2 < escaped.size()) {
                value += static_cast<char>(std::strtol(std::string(escaped.substr(i + 1, 2)).c_str(), nullptr, 16));
                i += 2;
            } else {
                value += escaped[i];
            }
        }
        return value;
    }
    return std::nullopt;
}

// The socket libdbus would try first: the first address of the list when it names a local
// socket, or the user's bus in XDG_RUNTIME_DIR when no address is set.
std::optional<sockaddr_un> SessionSocket()
{
    sockaddr_un socket {};
    socket.sun_family = AF_UNIX;
    const auto fits = [&socket](const std::string& path, std::size_t offset) {
        if (path.empty() || offset + path.size() >= sizeof socket.sun_path)
            return false;
        std::memcpy(socket.sun_path + offset, path.data(), path.size());
        return true;
    };
    const char* set = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (set && *set) {
        std::string_view first(set);
        first = first.substr(0, first.find(';'));
        if (first.substr(0, 5) != "unix:")
            return std::nullopt;
        if (const auto path = AddressValue(first, "path"))
            return fits(*path, 0) ? std::optional(socket) : std::nullopt;
        if (const auto abstract = AddressValue(first, "abstract"))
            return fits(*abstract, 1) ? std::optional(socket) : std::nullopt;
        return std::nullopt;
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime)
        return std::nullopt;
    const std::string path = std::string(runtime) + "/bus";
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode) || !fits(path, 0))
        return std::nullopt;
    return socket;
}

// Waits for events on fd until the deadline; false when it passed first.
bool WaitFor(int fd, short events, Clock::time_point deadline)
{
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return false;
        pollfd p {fd, events, 0};
        const int ready = poll(&p, 1, static_cast<int>(left.count()));
        if (ready > 0)
            return true;
        if (ready < 0 && errno != EINTR)
            return false;
    }
}

}  // namespace

SessionBus ProbeSessionBus(std::chrono::milliseconds deadline)
{
    const std::optional<sockaddr_un> address = SessionSocket();
    if (!address)
        return SessionBus::Unknown;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return SessionBus::Unknown;
    const auto end = Clock::now() + deadline;
    SessionBus result = SessionBus::Unknown;
    const socklen_t length = address->sun_path[0] == '\0'
        ? static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + std::strlen(address->sun_path + 1))
        : static_cast<socklen_t>(sizeof *address);
    int connected = connect(fd, reinterpret_cast<const sockaddr*>(&*address), length);
    if (connected != 0 && (errno == EINPROGRESS || errno == EAGAIN)) {
        // A listening socket whose backlog is full: the bus is not taking connections either.
        connected = WaitFor(fd, POLLOUT, end) ? 0 : -1;
        if (connected != 0)
            result = SessionBus::Silent;
    }
    if (connected == 0) {
        // The handshake's first line: a nul byte, then the request to authenticate as this user.
        char uid[16];
        std::snprintf(uid, sizeof uid, "%u", static_cast<unsigned>(getuid()));
        std::string hello(1, '\0');
        hello += "AUTH EXTERNAL ";
        for (const char* c = uid; *c; ++c) {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(*c));
            hello += hex;
        }
        hello += "\r\n";
        if (send(fd, hello.data(), hello.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(hello.size())) {
            char reply[64];
            result = WaitFor(fd, POLLIN, end) && recv(fd, reply, sizeof reply, 0) > 0 ? SessionBus::Answers
                                                                                       : SessionBus::Silent;
        }
    }
    close(fd);
    return result;
}

}  // namespace plat::sdl
