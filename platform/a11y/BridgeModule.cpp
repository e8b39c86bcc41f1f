// The accessibility module's entry (BridgeModule.h): the ATK bridge over the window tree,
// whose D-Bus traffic the SDL backend's waits serve on the program's thread.
#include "platform/a11y/BridgeModule.h"

#include <errno.h>

#include <atk-bridge.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <type_traits>

#include "platform/a11y/AccessTree.h"
#include "platform/a11y/BusProbe.h"
#include "platform/a11y/MainContextPump.h"
#include "platform/sdl/WaitCompanion.h"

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
    LiveBridge() : m_pump([] { sdl::WakeWaitForCompanion(); }), m_tree(program_invocation_short_name)
    {
        m_started = atk_bridge_adaptor_init(nullptr, nullptr) == 0;
    }
    ~LiveBridge()
    {
        if (m_started)
            atk_bridge_adaptor_cleanup();
    }
    LiveBridge(const LiveBridge&) = delete;
    LiveBridge& operator=(const LiveBridge&) = delete;

    bool Started() const { return m_started; }

    bool Serve()
    {
        m_pump.Serve();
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

// The program never waits for the bus: the bridge starts from the first wait that finds the
// bus answered, whether its windows are shown by then or not (the tree is made of what is
// there, and said again once a screen reader listens). A bus that does not answer in time is
// given up, said once.
class Bridge final : public sdl::WaitCompanion {
public:
    Bridge() : m_probe(kBusDeadline, [] { sdl::WakeWaitForCompanion(); }) { sdl::SetWaitCompanion(this); }

    ~Bridge() override
    {
        sdl::SetWaitCompanion(nullptr);
        m_live.reset();
    }

    Bridge(const Bridge&) = delete;
    Bridge& operator=(const Bridge&) = delete;

    bool Serve() override
    {
        if (m_live)
            return m_live->Serve();
        if (m_done)
            return false;
        switch (m_probe.Result()) {
        case BusProbe::Outcome::Waiting:
            return false;
        case BusProbe::Outcome::Answered:
            m_done = true;
            m_live = std::make_unique<LiveBridge>();
            if (!m_live->Started()) {
                m_live.reset();
                return false;
            }
            return m_live->Serve();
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
    g_set_prgname(program_invocation_short_name);
    g_log_set_default_handler(plat::a11y::Quiet, nullptr);
    return new plat::a11y::Bridge();
}

extern "C" __attribute__((visibility("default"))) void plat_a11y_bridge_stop(void* bridge)
{
    delete static_cast<plat::a11y::Bridge*>(bridge);
}

static_assert(std::is_same_v<decltype(&plat_a11y_bridge_start), plat::a11y::BridgeStartFunction>);
static_assert(std::is_same_v<decltype(&plat_a11y_bridge_stop), plat::a11y::BridgeStopFunction>);
