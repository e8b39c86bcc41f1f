/*
 * Keeps the shared tables that tie handles to their objects, and tracks the message being handled.
 * Each MessageScope saves the current message, installs its own and puts the saved one back when
 * it ends, so scopes have to end in reverse order. The end of the outermost scope also destroys
 * the temporaries gathered so far. The permanent map holds plain pointers and owns nothing, while
 * temporaries are owned here.
 */
#include "platform/framework/HandleMap.h"

#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/api/User.h"
#include "platform/framework/CWnd.h"

namespace plat::fw {
namespace {

struct Temporary {
    std::unique_ptr<CObject> object;
    ReleaseFn release = nullptr;
};

struct State {
    std::unordered_map<HWND, CWnd*> permanent;
    std::map<std::pair<const std::type_info*, const void*>, Temporary> temporaries;
    CurrentMessage current;
    int depth = 0;
};

// Function-local so that global objects (the application) may use the maps during static
// initialisation and destruction.
State& Maps()
{
    static State state;
    return state;
}

}  // namespace

MessageScope::MessageScope(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) : m_saved(Maps().current)
{
    State& s = Maps();
    s.current = CurrentMessage {hWnd, message, wParam, lParam};
    ++s.depth;
}

MessageScope::~MessageScope()
{
    State& s = Maps();
    s.current = m_saved;
    // With two nested scopes depth runs 1, 2, 1, 0, so temporaries made during the inner message
    // survive its end and this call waits for 0.
    if (--s.depth == 0) {
        DeleteTempObjects();
    }
}

const CurrentMessage* CurrentMessageOrNull()
{
    State& s = Maps();
    return s.depth > 0 ? &s.current : nullptr;
}

CWnd* LookupPermanent(HWND hWnd)
{
    auto& map = Maps().permanent;
    auto it = map.find(hWnd);
    return it == map.end() ? nullptr : it->second;
}

void AddPermanent(HWND hWnd, CWnd* wnd)
{
    Maps().permanent[hWnd] = wnd;
}

void RemovePermanent(HWND hWnd)
{
    Maps().permanent.erase(hWnd);
}

void ForgetDeadWindows()
{
    // Collected first, so that Detach, which may change the permanent map, does not run while that
    // map is being iterated.
    std::vector<CWnd*> dead;
    for (auto& [hWnd, wnd] : Maps().permanent) {
        if (!::IsWindow(hWnd)) {
            dead.push_back(wnd);
        }
    }
    for (CWnd* wnd : dead) {
        wnd->Detach();
    }
}

CObject* FindTemporary(const std::type_info* kind, const void* handle)
{
    auto& map = Maps().temporaries;
    auto it = map.find({kind, handle});
    return it == map.end() ? nullptr : it->second.object.get();
}

void AddTemporary(const std::type_info* kind, const void* handle, std::unique_ptr<CObject> object, ReleaseFn release)
{
    Maps().temporaries[{kind, handle}] = Temporary {std::move(object), release};
}

void DeleteTempObjects()
{
    // Moved out first: a wrapper's destructor may itself ask for temporaries.
    auto doomed = std::move(Maps().temporaries);
    // A moved-from map has unspecified contents, so it is emptied explicitly. Temporaries added
    // during the loop land here and wait for the next call.
    Maps().temporaries.clear();
    for (auto& [key, temp] : doomed) {
        temp.release(temp.object.get());
    }
}

}  // namespace plat::fw
