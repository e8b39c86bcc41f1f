// Reaching the accessibility bus without holding off the program. The ATK bridge finds the bus
// and registers on it with blocking D-Bus calls, which a wedged bus (its daemon stopped, a
// socket that accepts and never answers) holds for half a minute or for ever. The probe makes
// the blocking part of that, the connection the bridge then takes over as it is, on a thread of
// its own, and answers within a deadline; the program's thread only asks how it went.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace plat::a11y {

class BusProbe {
public:
    enum class Outcome {
        Waiting,  // no answer yet, within the deadline
        Answered,  // the bus and its registry answered: the bridge starts without blocking
        Absent,  // no bus to reach (nothing listens there, or no address at all)
        Silent,  // no answer within the deadline
    };

    // wake is called, from another thread, once the outcome is no longer Waiting.
    BusProbe(std::chrono::milliseconds deadline, std::function<void()> wake);
    // Never waits for a probe that hangs: its thread is left blocked, and tells nobody.
    ~BusProbe();
    BusProbe(const BusProbe&) = delete;
    BusProbe& operator=(const BusProbe&) = delete;

    Outcome Result() const;

private:
    struct Shared {
        std::mutex mutex;
        std::condition_variable settled;
        Outcome outcome = Outcome::Waiting;
        bool quit = false;
        std::function<void()> wake;
        // The first outcome stays; true when this call set it.
        bool Settle(Outcome outcome);
    };
    std::shared_ptr<Shared> m_shared;
    std::thread m_deadline;
};

}  // namespace plat::a11y
