// Message filter hooks: how a modal dialog's loop lets the program see a message before the
// dialog's own keys (Tab, Enter, Escape) and the focused control do, as the framework's
// PreTranslateMessage needs. Hooks are kept newest first; each reaches the next through
// CallNextHookEx.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/window/Window.h"

namespace plat::window {
namespace {

struct Hook {
    HHOOK handle = nullptr;
    HOOKPROC proc = nullptr;
};

std::vector<Hook>& Hooks()
{
    static std::vector<Hook> hooks;  // oldest first
    return hooks;
}

LRESULT CallFrom(std::size_t count, int code, WPARAM wParam, LPARAM lParam)
{
    // count: how many hooks, oldest first, may still be called; the newest of them goes next.
    if (count == 0)
        return 0;
    const Hook hook = Hooks()[count - 1];
    NoteProcedureCall();
    return hook.proc(code, wParam, lParam);
}

}  // namespace
}  // namespace plat::window

using namespace plat::window;

HHOOK SetWindowsHookEx(int idHook, HOOKPROC proc, HINSTANCE, DWORD)
{
    if (idHook != WH_MSGFILTER || !proc)
        return nullptr;
    static std::uintptr_t next = 1;
    const HHOOK handle = reinterpret_cast<HHOOK>(next++);
    Hooks().push_back(Hook {handle, proc});
    return handle;
}

BOOL UnhookWindowsHookEx(HHOOK hook)
{
    std::vector<Hook>& hooks = Hooks();
    const auto it = std::find_if(hooks.begin(), hooks.end(), [hook](const Hook& h) { return h.handle == hook; });
    if (it == hooks.end())
        return FALSE;
    hooks.erase(it);
    return TRUE;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam)
{
    const std::vector<Hook>& hooks = Hooks();
    const auto it = std::find_if(hooks.begin(), hooks.end(), [hook](const Hook& h) { return h.handle == hook; });
    if (it == hooks.end())
        return 0;
    return CallFrom(static_cast<std::size_t>(it - hooks.begin()), code, wParam, lParam);
}

BOOL CallMsgFilter(MSG* msg, int code)
{
    if (!msg)
        return FALSE;
    return CallFrom(Hooks().size(), code, 0, reinterpret_cast<LPARAM>(msg)) != 0 ? TRUE : FALSE;
}
