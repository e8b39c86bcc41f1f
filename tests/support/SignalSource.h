// A wait source over one eventfd that a test raises (from any thread), as the accessibility
// bus's descriptors become readable: it records what each round handed it, takes the signal,
// and says it delivered input when told to.
#pragma once

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "platform/display/DisplayBackend.h"

namespace bingo::test {

class SignalSource final : public plat::display::WaitSource {
public:
    SignalSource() : m_fd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) { }
    ~SignalSource() override { close(m_fd); }
    SignalSource(const SignalSource&) = delete;
    SignalSource& operator=(const SignalSource&) = delete;

    void Raise() const
    {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = write(m_fd, &one, sizeof one);
    }

    void Prepare(std::vector<pollfd>& watch) override
    {
        ++prepares;
        watch.push_back(pollfd {m_fd, POLLIN, 0});
    }

    bool Dispatch(std::span<const pollfd> watched) override
    {
        const bool ready = watched.size() == 1 && watched[0].fd == m_fd && (watched[0].revents & POLLIN) != 0;
        handed.push_back(watched.size() == 1 && watched[0].fd == m_fd ? watched[0].revents : -1);
        if (ready) {
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t n = read(m_fd, &count, sizeof count);
            ++signals;
        }
        if (onDispatch)
            onDispatch();
        return ready && deliversInput;
    }

    int prepares = 0;
    // Per dispatch: the revents of the source's own descriptor; -1 when it was handed anything else.
    std::vector<int> handed;
    std::atomic<int> signals {0};
    bool deliversInput = true;
    std::function<void()> onDispatch;

private:
    int m_fd;
};

}  // namespace bingo::test
