// The accessibility module's entry (BridgeModule.h): the ATK bridge over the window tree,
// whose D-Bus traffic the display backend's waits serve on the program's thread.
#include "platform/a11y/BridgeModule.h"

#include <errno.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atk-bridge.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <type_traits>
#include <vector>

#include "platform/a11y/AccessTree.h"
#include "platform/a11y/BusProbe.h"
#include "platform/a11y/MainContextPump.h"
#include "platform/display/DisplayBackend.h"
#include "platform/runtime/UniqueFd.h"
#include "platform/window/WindowSystem.h"

namespace plat::a11y {
namespace {

// The program reports nothing of its own; the bridge's complaints (an accessibility bus that
// cannot be reached, a registry that went away) would be its only output, so they are kept
// quiet. Fatal errors still abort as GLib has them.
void Quiet(const gchar*, GLogLevelFlags, const gchar*, gpointer)
{
}

// The bridge once the bus answered: the tree published and served from the program's waits.
class LiveBridge {
public:
    LiveBridge() : m_tree(program_invocation_short_name) { m_started = atk_bridge_adaptor_init(nullptr, nullptr) == 0; }
    ~LiveBridge()
    {
        if (m_started)
            atk_bridge_adaptor_cleanup();
    }
    LiveBridge(const LiveBridge&) = delete;
    LiveBridge& operator=(const LiveBridge&) = delete;

    bool Started() const { return m_started; }

    void Prepare(std::vector<pollfd>& watch) { m_pump.Prepare(watch); }

    bool Dispatch(std::span<const pollfd> watched)
    {
        m_pump.Dispatch(watched);
        m_tree.Settle();
        return m_tree.TakeInputPosted();
    }

private:
    MainContextPump m_pump;
    AccessTree m_tree;
    bool m_started = false;
};

// A healthy bus answers in milliseconds; this leaves room for a loaded machine that starts the
// bus and its registry on demand.
constexpr std::chrono::milliseconds kBusDeadline {5000};

// Readable once the probe's thread has had its answer. Shared with that thread, which may call
// it after the bridge is gone: the descriptor stays open as long as either holds it.
class ProbeSignal {
public:
    ProbeSignal() : m_fd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) { }

    int Fd() const { return m_fd.Get(); }
    void Raise() const
    {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = write(Fd(), &one, sizeof one);
    }
    void Clear() const
    {
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t n = read(Fd(), &count, sizeof count);
    }

private:
    UniqueFd m_fd;
};

// The program never waits for the bus: the bridge starts from the first wait that finds the
// bus answered, whether its windows are shown by then or not (the tree is made of what is
// there, and said again once a screen reader listens). A bus that does not answer in time is
// given up, said once.
class Bridge final : public display::WaitSource {
public:
    explicit Bridge(display::DisplayBackend& backend)
        : m_backend(backend), m_signal(std::make_shared<ProbeSignal>()),
          m_probe(kBusDeadline, [signal = m_signal] { signal->Raise(); })
    {
        m_backend.AddWaitSource(*this);
    }

    ~Bridge() override
    {
        m_backend.RemoveWaitSource(*this);
        m_live.reset();
    }

    Bridge(const Bridge&) = delete;
    Bridge& operator=(const Bridge&) = delete;

    void Prepare(std::vector<pollfd>& watch) override
    {
        if (m_live)
            m_live->Prepare(watch);
        else if (!m_done)
            watch.push_back(pollfd {m_signal->Fd(), POLLIN, 0});
    }

    bool Dispatch(std::span<const pollfd> watched) override
    {
        if (m_live)
            return m_live->Dispatch(watched);
        if (m_done)
            return false;
        if (!watched.empty() && watched[0].revents != 0)
            m_signal->Clear();
        switch (m_probe.Result()) {
        case BusProbe::Outcome::Waiting:
            return false;
        case BusProbe::Outcome::Answered:
            // Served from the next wait's poll on: GLib's first work is ready at once.
            m_done = true;
            m_live = std::make_unique<LiveBridge>();
            if (!m_live->Started())
                m_live.reset();
            return false;
        case BusProbe::Outcome::Silent:
            std::fprintf(stderr, "%s: the accessibility bus does not answer; running without it\n",
                program_invocation_short_name);
            break;
        case BusProbe::Outcome::Absent:
            break;  // no bus, as without one: nothing to say
        }
        m_done = true;
        return false;
    }

private:
    display::DisplayBackend& m_backend;
    std::shared_ptr<ProbeSignal> m_signal;
    BusProbe m_probe;
    std::unique_ptr<LiveBridge> m_live;
    bool m_done = false;
};

}  // namespace
}  // namespace plat::a11y

// A C boundary: the handle is the Bridge itself, which the caller owns between start and stop
// (DesktopAccessibility.cpp holds it in a unique_ptr with the stop as its deleter).
#ifndef BINGO_BUILD_STAMP
#error "BINGO_BUILD_STAMP, the stamp the program carries too, comes from CMake"
#endif
extern "C" __attribute__((visibility("default"))) const char plat_a11y_bridge_stamp[] = BINGO_BUILD_STAMP;

extern "C" __attribute__((visibility("default"))) void* plat_a11y_bridge_start(const char* programStamp)
{
    // The program checked this module's stamp; this checks the program's, before any of the
    // program's functions is called.
    if (!programStamp || std::strcmp(programStamp, plat_a11y_bridge_stamp) != 0)
        return nullptr;
    // The bridge's complaints are kept quiet from here on, the probe's thread included.
    plat::display::DisplayBackend* backend = plat::window::InstalledBackend();
    if (!backend)
        return nullptr;
    g_set_prgname(program_invocation_short_name);
    g_log_set_default_handler(plat::a11y::Quiet, nullptr);
    return new plat::a11y::Bridge(*backend);
}

extern "C" __attribute__((visibility("default"))) void plat_a11y_bridge_stop(void* bridge)
{
    delete static_cast<plat::a11y::Bridge*>(bridge);
}

static_assert(std::is_same_v<decltype(&plat_a11y_bridge_start), plat::a11y::BridgeStartFunction>);
static_assert(std::is_same_v<decltype(&plat_a11y_bridge_stop), plat::a11y::BridgeStopFunction>);
