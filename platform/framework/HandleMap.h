// The framework's bookkeeping, private to platform/framework: the permanent map from window
// handles to their objects, temporary wrapper objects for handles nobody wrapped, and the stack
// of messages being handled (for CWnd::Default).
#pragma once

#include <memory>
#include <typeinfo>

#include "platform/api/Types.h"
#include "platform/framework/CCmdTarget.h"

class CWnd;

namespace plat::fw {

struct CurrentMessage {
    HWND hWnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

// Marks one message as being handled for as long as the object lives. Temporary objects are
// given up when the outermost message is done.
class MessageScope {
public:
    MessageScope(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    ~MessageScope();
    MessageScope(const MessageScope&) = delete;
    MessageScope& operator=(const MessageScope&) = delete;

private:
    CurrentMessage m_saved;
};

// The message handled now; nullptr outside any message.
const CurrentMessage* CurrentMessageOrNull();

CWnd* LookupPermanent(HWND hWnd);
void AddPermanent(HWND hWnd, CWnd* wnd);
void RemovePermanent(HWND hWnd);
// Detaches every object whose window no longer exists, so that a handle value the window
// system hands out again never finds a stale object.
void ForgetDeadWindows();

// Temporary wrappers, one per kind and handle. Before one is destroyed, its release function
// takes the handle back out of it, so that a temporary never frees what it wraps.
using ReleaseFn = void (*)(CObject*);
CObject* FindTemporary(const std::type_info* kind, const void* handle);
void AddTemporary(const std::type_info* kind, const void* handle, std::unique_ptr<CObject> object, ReleaseFn release);
void DeleteTempObjects();

// The temporary T for handle, bound by bind on first use.
template <class T, class H> T* TemporaryFor(H handle, void (*bind)(T&, H), ReleaseFn release)
{
    if (CObject* found = FindTemporary(&typeid(T), handle)) {
        return static_cast<T*>(found);
    }
    auto object = std::make_unique<T>();
    bind(*object, handle);
    T* raw = object.get();
    AddTemporary(&typeid(T), handle, std::move(object), release);
    return raw;
}

}  // namespace plat::fw
