// The accessibility module's entry (BridgeModule.h): the ATK bridge over the window tree,
// whose D-Bus traffic the SDL backend's waits serve on the program's thread.
#include "platform/a11y/BridgeModule.h"

#include <errno.h>

#include <atk-bridge.h>

#include <type_traits>

#include "platform/a11y/AccessTree.h"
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

class Bridge final : public sdl::WaitCompanion {
public:
    Bridge() : m_pump([] { sdl::WakeWaitForCompanion(); }), m_tree(program_invocation_short_name)
    {
        g_set_prgname(program_invocation_short_name);
        g_log_set_default_handler(Quiet, nullptr);
        m_started = atk_bridge_adaptor_init(nullptr, nullptr) == 0;
        sdl::SetWaitCompanion(this);
    }

    ~Bridge() override
    {
        sdl::SetWaitCompanion(nullptr);
        if (m_started)
            atk_bridge_adaptor_cleanup();
    }

    Bridge(const Bridge&) = delete;
    Bridge& operator=(const Bridge&) = delete;

    bool Started() const { return m_started; }

    bool Serve() override
    {
        m_pump.Serve();
        return m_tree.TakeInputPosted();
    }

private:
    MainContextPump m_pump;
    AccessTree m_tree;
    bool m_started = false;
};

}  // namespace
}  // namespace plat::a11y

// A C boundary: the handle is the Bridge itself, which the caller owns between start and stop
// (DesktopAccessibility.cpp holds it in a unique_ptr with the stop as its deleter).
extern "C" __attribute__((visibility("default"))) void* plat_a11y_bridge_start()
{
    auto* bridge = new plat::a11y::Bridge();
    if (bridge->Started())
        return bridge;
    delete bridge;
    return nullptr;
}

extern "C" __attribute__((visibility("default"))) void plat_a11y_bridge_stop(void* bridge)
{
    delete static_cast<plat::a11y::Bridge*>(bridge);
}

static_assert(std::is_same_v<decltype(&plat_a11y_bridge_start), plat::a11y::BridgeStartFunction>);
static_assert(std::is_same_v<decltype(&plat_a11y_bridge_stop), plat::a11y::BridgeStopFunction>);
