#include "platform/a11y/MainContextPump.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace plat::a11y {
namespace {

// A source that is ready every time it is asked would keep Serve() from returning.
constexpr int kMaxRounds = 64;

void Drain(int fd)
{
    std::uint64_t count = 0;
    while (read(fd, &count, sizeof count) == sizeof count) { }
}

}  // namespace

MainContextPump::MainContextPump(std::function<void()> wake)
    : m_context(g_main_context_default()), m_wake(std::move(wake)), m_cancel(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
    // The thread that serves owns the context for the pump's life.
    g_main_context_acquire(m_context);
    m_watcher = std::thread([this] { Watch(); });
}

MainContextPump::~MainContextPump()
{
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = write(m_cancel, &one, sizeof one);
    m_changed.notify_all();
    m_watcher.join();
    close(m_cancel);
    g_main_context_release(m_context);
}

void MainContextPump::StopWatching()
{
    std::unique_lock lock(m_mutex);
    m_armed = false;
    if (m_polling) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = write(m_cancel, &one, sizeof one);
        m_changed.wait(lock, [this] { return !m_polling; });
    }
    Drain(m_cancel);
}

void MainContextPump::Serve()
{
    StopWatching();
    for (int round = 0; round < kMaxRounds && g_main_context_iteration(m_context, FALSE); ++round) { }
    // One more cycle, without polling, only to learn what to watch and for how long; whatever
    // became ready meanwhile is dispatched and the cycle asked again.
    std::vector<GPollFD> fds(8);
    int timeoutMs = -1;
    for (int round = 0; round < kMaxRounds; ++round) {
        gint priority = 0;
        g_main_context_prepare(m_context, &priority);
        gint count = 0;
        while (
            (count = g_main_context_query(m_context, priority, &timeoutMs, fds.data(), static_cast<gint>(fds.size())))
            > static_cast<gint>(fds.size()))
            fds.resize(static_cast<std::size_t>(count));
        fds.resize(static_cast<std::size_t>(count));
        for (GPollFD& fd : fds)
            fd.revents = 0;
        if (!g_main_context_check(m_context, priority, fds.data(), count))
            break;
        g_main_context_dispatch(m_context);
        timeoutMs = 0;
    }
    {
        std::lock_guard lock(m_mutex);
        m_fds = std::move(fds);
        m_timeoutMs = timeoutMs;
        m_armed = true;
    }
    m_changed.notify_all();
}

void MainContextPump::Watch()
{
    std::vector<pollfd> polled;
    for (;;) {
        int timeoutMs = -1;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return m_armed || m_quit; });
            if (m_quit)
                return;
            m_armed = false;
            m_polling = true;
            polled.clear();
            for (const GPollFD& fd : m_fds)
                polled.push_back(pollfd {fd.fd, static_cast<short>(fd.events), 0});
            timeoutMs = m_timeoutMs;
        }
        polled.push_back(pollfd {m_cancel, POLLIN, 0});
        int ready = 0;
        do
            ready = poll(polled.data(), polled.size(), timeoutMs);
        while (ready < 0 && errno == EINTR);
        bool cancelled = false;
        {
            std::lock_guard lock(m_mutex);
            m_polling = false;
            cancelled = m_quit || (polled.back().revents & POLLIN) != 0;
        }
        m_changed.notify_all();
        // Woken by a descriptor or by the context's timeout: the serving thread takes it from
        // here. Cancelled: it is serving already.
        if (!cancelled)
            m_wake();
    }
}

}  // namespace plat::a11y
