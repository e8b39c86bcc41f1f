#include "platform/runtime/FileRead.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace plat {

std::optional<std::string> ReadToEnd(int fd, int* error)
{
    std::string text;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            if (error)
                *error = errno;
            return std::nullopt;
        }
        if (n == 0)
            return text;
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

std::optional<std::string> ReadWholeFile(const std::string& path, int* error)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = errno;
        return std::nullopt;
    }
    std::optional<std::string> text = ReadToEnd(fd, error);
    ::close(fd);
    return text;
}

}  // namespace plat
