#include "platform/a11y/DesktopAccessibility.h"

#include <errno.h>
#include <sys/stat.h>

#include <atk-bridge.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/a11y/AccessTree.h"
#include "platform/a11y/MainContextPump.h"
#include "platform/sdl/WaitCompanion.h"

namespace plat::a11y {
namespace {

bool EnvIs(const char* name, const char* value)
{
    const char* set = std::getenv(name);
    return set && std::strcmp(set, value) == 0;
}

bool EnvSet(const char* name)
{
    const char* set = std::getenv(name);
    return set && *set;
}

// The session bus where libdbus would find it without launching one: asking for a bus that
// is not there would start a bus daemon for the program (D-Bus's X11 autolaunch).
bool SessionBusReachable()
{
    if (EnvSet("DBUS_SESSION_BUS_ADDRESS") || EnvSet("AT_SPI_BUS_ADDRESS"))
        return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime)
        return false;
    struct stat st { };
    return stat((std::string(runtime) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

// The program reports nothing of its own; the bridge's complaints (an accessibility bus that
// cannot be reached, a registry that went away) would be its only output, so they are kept
// quiet. Fatal errors still abort as GLib has them.
void Quiet(const gchar*, GLogLevelFlags, const gchar*, gpointer)
{
}

class Bridge final : public DesktopAccessibility, public sdl::WaitCompanion {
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

bool AccessibilityWanted()
{
    if (EnvIs("NO_AT_BRIDGE", "1") || EnvIs("GTK_A11Y", "none"))
        return false;
    return SessionBusReachable();
}

std::unique_ptr<DesktopAccessibility> DesktopAccessibility::Start()
{
    if (!AccessibilityWanted())
        return nullptr;
    auto bridge = std::make_unique<Bridge>();
    if (!bridge->Started())
        return nullptr;
    return bridge;
}

}  // namespace plat::a11y
