#include "platform/a11y/DesktopAccessibility.h"

#include <dlfcn.h>
#include <errno.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "platform/a11y/BridgeModule.h"
#include "platform/runtime/DataFile.h"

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

// The bridge in the module, running from its start until this is destroyed. The module stays
// mapped after that: GLib's types and threads cannot be unloaded.
class ModuleBridge final : public DesktopAccessibility {
public:
    ModuleBridge(void* bridge, BridgeStopFunction stop) : m_bridge(bridge), m_stop(stop) { }
    ~ModuleBridge() override { m_stop(m_bridge); }
    ModuleBridge(const ModuleBridge&) = delete;
    ModuleBridge& operator=(const ModuleBridge&) = delete;

private:
    void* m_bridge;
    BridgeStopFunction m_stop;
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
    // A missing or broken module is a program without accessibility, as with no bus: the
    // program says nothing either way. One of another build is said once: an install that
    // mixes two versions needs mending.
    const std::optional<std::filesystem::path> module = FindModuleFile(kBridgeModuleName);
    if (!module)
        return nullptr;
    void* handle = dlopen(module->c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return nullptr;
    const auto* stamp = static_cast<const char*>(dlsym(handle, kBridgeStampSymbol));
    const std::string_view own = BuildStamp();
    if (!stamp || std::string_view(stamp) != own) {
        std::fprintf(stderr, "%s: the accessibility module %s is of another build (%s, not %.*s); running without it\n",
            program_invocation_short_name, module->c_str(), stamp ? stamp : "no stamp", static_cast<int>(own.size()),
            own.data());
        return nullptr;
    }
    auto start = reinterpret_cast<BridgeStartFunction>(dlsym(handle, kBridgeStartSymbol));
    auto stop = reinterpret_cast<BridgeStopFunction>(dlsym(handle, kBridgeStopSymbol));
    if (!start || !stop)
        return nullptr;
    const std::string ownText(own);
    void* bridge = start(ownText.c_str());
    if (!bridge)
        return nullptr;
    return std::make_unique<ModuleBridge>(bridge, stop);
}

}  // namespace plat::a11y
