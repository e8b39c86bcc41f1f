// Runs GLib's default main context from the program's own waits instead of a loop of its
// own. Serve() dispatches on the calling thread whatever the context has ready, without
// blocking; a watcher thread then polls the context's descriptors (copies of them: it reads
// nothing and dispatches nothing) and calls the wake function once something is ready or the
// context's next timeout is due, so that the waiting thread comes back to Serve(). Between
// Serve() calls the watcher is the only thing that looks at those descriptors.
#pragma once

#include <glib.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace plat::a11y {

class MainContextPump {
public:
    // wake is called on the watcher thread; it must be safe to call from any thread.
    explicit MainContextPump(std::function<void()> wake);
    ~MainContextPump();
    MainContextPump(const MainContextPump&) = delete;
    MainContextPump& operator=(const MainContextPump&) = delete;

    // On the thread that made the pump: dispatches what is ready, then watches again.
    void Serve();

private:
    void StopWatching();
    void Watch();

    GMainContext* m_context = nullptr;
    std::function<void()> m_wake;
    int m_cancel = -1;  // eventfd that ends the watcher's poll early

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<GPollFD> m_fds;  // what the watcher polls next (guarded)
    int m_timeoutMs = -1;
    bool m_armed = false;  // m_fds are waiting for the watcher
    bool m_polling = false;  // the watcher is inside poll
    bool m_quit = false;
    std::thread m_watcher;
};

}  // namespace plat::a11y
