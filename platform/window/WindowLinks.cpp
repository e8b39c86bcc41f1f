// The links between windows (parent, owner, children, siblings, controls by ID) and the slots
// a window's record answers for (GetWindowLong and its kin).

#include <algorithm>
#include <optional>
#include <type_traits>

#include "platform/window/Window.h"

using namespace plat::window;

BOOL IsWindow(HWND window)
{
    return Find(window) != nullptr;
}

HWND GetParent(HWND window)
{
    WindowPtr w = Find(window);
    if (!w)
        return nullptr;
    return w->IsChild() ? w->parent : w->owner;
}

HWND GetWindow(HWND window, UINT relation)
{
    WindowPtr w = Find(window);
    if (!w)
        return nullptr;
    switch (relation) {
    case GW_OWNER:
        return w->IsChild() ? nullptr : w->owner;
    case GW_CHILD:
        return w->children.empty() ? nullptr : w->children.front();
    case GW_HWNDNEXT:
    case GW_HWNDPREV: {
        const std::vector<HWND>* siblings = nullptr;
        if (w->IsChild()) {
            WindowPtr parent = Find(w->parent);
            if (!parent)
                return nullptr;
            siblings = &parent->children;
        } else {
            siblings = &State().topLevels;
        }
        auto it = std::find(siblings->begin(), siblings->end(), window);
        if (it == siblings->end())
            return nullptr;
        if (relation == GW_HWNDNEXT)
            return (it + 1) == siblings->end() ? nullptr : *(it + 1);
        return it == siblings->begin() ? nullptr : *(it - 1);
    }
    default:
        return nullptr;
    }
}

BOOL IsChild(HWND parent, HWND window)
{
    WindowPtr w = Find(window);
    while (w && w->IsChild()) {
        if (w->parent == parent)
            return TRUE;
        w = Find(w->parent);
    }
    return FALSE;
}

HWND GetDlgItem(HWND dialog, int id)
{
    WindowPtr d = Find(dialog);
    if (!d)
        return nullptr;
    for (HWND c : d->children)
        if (WindowPtr cw = Find(c); cw && static_cast<int>(cw->id) == id)
            return c;
    return nullptr;
}

int GetDlgCtrlID(HWND window)
{
    WindowPtr w = Find(window);
    return w && w->IsChild() ? static_cast<int>(w->id) : 0;
}

namespace {

// Every slot the four accessors reach, read and written in one place, so that neither form
// hands an index on to the other. An index no window has reads as 0 and is not written.
std::optional<INT_PTR> WindowSlot(Window& w, int index, std::optional<INT_PTR> value)
{
    auto swap = [&value](auto& field) -> INT_PTR {
        using Field = std::remove_reference_t<decltype(field)>;
        INT_PTR old;
        if constexpr (std::is_pointer_v<Field>)
            old = reinterpret_cast<INT_PTR>(field);
        else
            old = static_cast<INT_PTR>(field);
        if (value) {
            if constexpr (std::is_pointer_v<Field>)
                field = reinterpret_cast<Field>(*value);
            else
                field = static_cast<Field>(*value);
        }
        return old;
    };
    switch (index) {
    case GWL_STYLE:
        return swap(w.style);
    case GWL_EXSTYLE:
        return swap(w.exStyle);
    case GWL_ID:
        return swap(w.id);
    case GWLP_USERDATA:
        return swap(w.userData);
    case GWLP_WNDPROC:
        if (value && !*value)
            return reinterpret_cast<INT_PTR>(w.proc);  // a window always keeps a procedure
        return swap(w.proc);
    case DWLP_MSGRESULT:
        return w.dialog ? std::optional<INT_PTR>(swap(w.dialog->msgResult)) : std::nullopt;
    case DWLP_DLGPROC:
        return w.dialog ? std::optional<INT_PTR>(swap(w.dialog->proc)) : std::nullopt;
    case DWLP_USER:
        return w.dialog ? std::optional<INT_PTR>(swap(w.dialog->user)) : std::nullopt;
    default:
        return std::nullopt;
    }
}

INT_PTR AccessSlot(HWND window, int index, std::optional<INT_PTR> value)
{
    WindowPtr w = Find(window);
    return w ? WindowSlot(*w, index, value).value_or(0) : 0;
}

// A procedure does not fit a LONG: the 32-bit forms leave those slots alone, as the classic
// system's 64-bit build does, rather than store half a pointer.
bool HoldsProcedure(int index)
{
    return index == GWLP_WNDPROC || index == DWLP_DLGPROC;
}

}  // namespace

LONG GetWindowLong(HWND window, int index)
{
    return HoldsProcedure(index) ? 0 : static_cast<LONG>(AccessSlot(window, index, std::nullopt));
}

LONG SetWindowLong(HWND window, int index, LONG value)
{
    return HoldsProcedure(index) ? 0 : static_cast<LONG>(AccessSlot(window, index, INT_PTR {value}));
}

INT_PTR SetWindowLongPtr(HWND window, int index, INT_PTR value)
{
    return AccessSlot(window, index, value);
}

INT_PTR GetWindowLongPtr(HWND window, int index)
{
    return AccessSlot(window, index, std::nullopt);
}
