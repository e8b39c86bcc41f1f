#include "platform/a11y/MainContextPump.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <cstdint>

namespace plat::a11y {

MainContextPump::MainContextPump()
    : m_context(g_main_context_default()), m_timer(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC))
{
    g_main_context_acquire(m_context);
}

MainContextPump::~MainContextPump()
{
    g_main_context_release(m_context);
}

void MainContextPump::ArmTimer(gint timeoutMs)
{
    if (m_timer.Get() < 0)
        return;
    itimerspec at {};  // all zero: disarmed, for a context with no timeout
    if (timeoutMs > 0) {
        at.it_value.tv_sec = timeoutMs / 1000;
        at.it_value.tv_nsec = static_cast<long>(timeoutMs % 1000) * 1000000L;
    } else if (timeoutMs == 0) {
        at.it_value.tv_nsec = 1;  // now; zero would disarm it
    }
    timerfd_settime(m_timer.Get(), 0, &at, nullptr);
}

void MainContextPump::Prepare(std::vector<pollfd>& watch)
{
    // Every prepare is followed by a check (Dispatch); one whose wait never reached the poll
    // is checked as one in which nothing was ready.
    if (m_prepared)
        Dispatch({});
    const bool ready = g_main_context_prepare(m_context, &m_priority);
    gint timeoutMs = -1;
    if (m_fds.empty())
        m_fds.resize(8);
    gint count = 0;
    while (
        (count = g_main_context_query(m_context, m_priority, &timeoutMs, m_fds.data(), static_cast<gint>(m_fds.size())))
        > static_cast<gint>(m_fds.size()))
        m_fds.resize(static_cast<std::size_t>(count));
    m_fds.resize(static_cast<std::size_t>(count));
    ArmTimer(ready ? 0 : timeoutMs);
    for (const GPollFD& fd : m_fds)
        watch.push_back(pollfd {fd.fd, static_cast<short>(fd.events), 0});
    watch.push_back(pollfd {m_timer.Get(), POLLIN, 0});
    m_prepared = true;
}

void MainContextPump::Dispatch(std::span<const pollfd> watched)
{
    if (!m_prepared)
        return;
    m_prepared = false;
    for (std::size_t i = 0; i < m_fds.size(); ++i)
        m_fds[i].revents = i < watched.size() ? static_cast<gushort>(watched[i].revents) : 0;
    if (watched.size() > m_fds.size() && (watched[m_fds.size()].revents & POLLIN) != 0) {
        std::uint64_t expiries = 0;
        [[maybe_unused]] const ssize_t n = read(m_timer.Get(), &expiries, sizeof expiries);
    }
    // The check also sees the timeouts that fell due meanwhile, whatever ended the wait.
    if (g_main_context_check(m_context, m_priority, m_fds.data(), static_cast<gint>(m_fds.size())))
        g_main_context_dispatch(m_context);
}

}  // namespace plat::a11y
