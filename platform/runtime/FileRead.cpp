#include "platform/runtime/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace plat {

namespace {

std::optional<std::string> Fail(int* error, int reason)
{
    if (error)
        *error = reason;
    return std::nullopt;
}

}  // namespace

std::optional<std::string> ReadToEnd(int fd, int* error)
{
    std::string text;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Fail(error, errno);
        if (n == 0)
            return text;
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

std::optional<std::string> ReadWholeFile(const std::string& path, int* error)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return Fail(error, errno);
    std::optional<std::string> text = ReadToEnd(fd, error);
    ::close(fd);
    return text;
}

std::optional<std::string> ReadOwnFile(const std::string& path, std::size_t maxBytes, int* error)
{
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer for ever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return Fail(error, errno);
    struct stat st { };
    int reason = 0;
    if (::fstat(fd, &st) != 0)
        reason = errno;
    else if (S_ISDIR(st.st_mode))
        reason = EISDIR;
    else if (!S_ISREG(st.st_mode))
        reason = EINVAL;
    else if (st.st_uid != ::geteuid())
        reason = EPERM;
    else if (static_cast<std::uintmax_t>(st.st_size) > maxBytes)
        reason = EFBIG;
    std::string text;
    // The size said is only what it was a moment ago: the read stops one byte past the cap
    // whatever the file does meanwhile.
    while (reason == 0) {
        char buffer[16384];
        const std::size_t room = maxBytes + 1 - text.size();
        const ssize_t n = ::read(fd, buffer, room < sizeof buffer ? room : sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            reason = errno;
        else if (n == 0)
            break;
        else
            text.append(buffer, static_cast<std::size_t>(n));
        if (text.size() > maxBytes)
            reason = EFBIG;
    }
    ::close(fd);
    if (reason != 0)
        return Fail(error, reason);
    return text;
}

}  // namespace plat
