// A file descriptor owned by one object: closed on every path out, moved, never copied.
#pragma once

#include <unistd.h>

#include <utility>

namespace plat {

class UniqueFd {
public:
    UniqueFd() = default;
    // Takes fd as it comes from the call that made it: -1 (the call failed) owns nothing.
    explicit UniqueFd(int fd) : m_fd(fd) { }
    ~UniqueFd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    UniqueFd(UniqueFd&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) { }
    UniqueFd& operator=(UniqueFd&& other) noexcept
    {
        UniqueFd gone(std::exchange(m_fd, std::exchange(other.m_fd, -1)));
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int Get() const { return m_fd; }
    // Closes now and says whether closing succeeded: for a written file, close is where a
    // delayed write error shows. Owning nothing, it fails as close(-1) does.
    bool Close() { return ::close(std::exchange(m_fd, -1)) == 0; }

private:
    int m_fd = -1;
};

}  // namespace plat
