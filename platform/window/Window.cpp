// Creating and destroying windows, the handle table, and the links between windows.

#include <algorithm>
#include <optional>
#include <type_traits>

#include "platform/graphics/GdiObject.h"
#include "platform/runtime/CodePage.h"
#include "platform/runtime/Verify.h"
#include "platform/window/Window.h"
#include "platform/window/WindowCreate.h"

namespace plat::window {

WindowSystemState& State()
{
    static WindowSystemState state;
    static bool classesMade = false;
    if (!classesMade) {
        classesMade = true;
        RegisterBuiltInClasses();
        InstallDCProvider();
    }
    return state;
}

WindowPtr::WindowPtr(Window* window)
    : m_window(window), m_handle(window ? window->handle : nullptr), m_calls(State().procedureCalls)
{
}

WindowPtr& WindowPtr::Refresh()
{
    *this = Find(m_handle);
    return *this;
}

void WindowPtr::CheckFresh() const
{
    PLAT_VERIFY(!m_window || m_calls == State().procedureCalls,
        "the record of window %p was read after a window procedure ran since it was looked up; "
        "look the handle up again",
        static_cast<void*>(m_handle));
}

void NoteProcedureCall()
{
    ++State().procedureCalls;
}

WindowPtr Find(HWND handle)
{
    if (!handle)
        return nullptr;
    auto& windows = State().windows;
    auto it = windows.find(reinterpret_cast<std::uintptr_t>(handle));
    return it == windows.end() ? nullptr : WindowPtr(it->second.get());
}

WindowPtr FindTopLevel(HWND handle)
{
    WindowPtr w = Find(handle);
    while (w && w->IsChild())
        w = Find(w->parent);
    return w;
}

display::DisplayBackend* BackendShowing(const Window& w)
{
    display::DisplayBackend* installed = State().backend;
    if (installed && w.top && w.top->backend == installed && w.top->backendId)
        return installed;
    return nullptr;
}

std::unique_ptr<gfx::Surface> NewTopSurface(
    int width, int height, display::DisplayBackend* backend, display::WindowId backendWindow)
{
    width = std::max(1, width);
    height = std::max(1, height);
    return std::make_unique<gfx::Surface>(
        width, height, backend && backendWindow ? backend->LendPixels(backendWindow, width, height) : nullptr);
}

display::WindowDesc BackendDescOf(const Window& w)
{
    display::WindowDesc desc;
    desc.x = w.rect.left;
    desc.y = w.rect.top;
    desc.width = w.Width();
    desc.height = w.Height();
    desc.captionUtf8 = Cp932ToUtf8(w.text);
    if (WindowPtr owner = Find(w.owner); owner && owner->top && owner->top->backend == w.top->backend)
        desc.owner = owner->top->backendId;
    desc.hasCaption = (w.style & WS_CAPTION) == WS_CAPTION && !CoversOwnerContent(w);
    desc.minimizeBox = (w.style & WS_MINIMIZEBOX) != 0;
    desc.maximizeBox = (w.style & WS_MAXIMIZEBOX) != 0;
    return desc;
}

namespace {

ControlKind KindOf(const WindowClassEntry* cls)
{
    if (cls->proc == &ButtonProc)
        return ControlKind::Button;
    if (cls->proc == &StaticProc)
        return ControlKind::Static;
    if (cls->proc == &DefDlgProc)
        return ControlKind::Dialog;
    return ControlKind::None;
}

}  // namespace

HWND CreateWindowInternal(const CreateParams& p)
{
    WindowSystemState& s = State();
    const bool child = (p.style & WS_CHILD) != 0;
    WindowPtr parent = child ? Find(p.parentOrOwner) : nullptr;
    if (child && !parent)
        return nullptr;
    WindowPtr ownerTop = child ? nullptr : FindTopLevel(p.parentOrOwner);

    auto owned = std::make_unique<Window>();
    Window& w = *owned;
    w.handle = reinterpret_cast<HWND>(s.nextHandle);
    s.nextHandle += kHandleStep;
    w.cls = p.cls;
    w.kind = p.dialog ? ControlKind::Dialog : KindOf(p.cls);
    w.proc = p.cls->proc;
    w.instance = p.instance;
    w.style = p.style;
    w.exStyle = p.exStyle;
    w.id = child ? p.id : 0;
    w.parent = child ? parent->handle : nullptr;
    w.owner = ownerTop ? ownerTop->handle : nullptr;
    w.rect = p.rect;
    if (p.text && !IS_INTRESOURCE(p.text))
        w.text = p.text;
    w.dialog = std::move(p.dialog);
    const HWND handle = w.handle;
    const bool visible = (p.style & WS_VISIBLE) != 0;
    // Shown only once it has been created, as the classic system does.
    w.style &= ~WS_VISIBLE;

    if (!child) {
        w.top = std::make_unique<TopLevelData>();
        if (s.backend) {
            w.top->backend = s.backend;
            w.top->backendId = s.backend->CreateWindow(BackendDescOf(w));
        }
        w.top->surface = NewTopSurface(w.Width(), w.Height(), s.backend, w.top->backendId);
        s.topLevels.push_back(handle);
    } else {
        parent->children.push_back(handle);
    }
    s.windows.emplace(reinterpret_cast<std::uintptr_t>(handle), std::move(owned));

    CREATESTRUCT cs {};
    cs.lpCreateParams = p.param;
    cs.hInstance = p.instance;
    cs.hwndParent = p.parentOrOwner;
    cs.x = p.rect.left;
    cs.y = p.rect.top;
    cs.cx = p.rect.right - p.rect.left;
    cs.cy = p.rect.bottom - p.rect.top;
    cs.style = static_cast<LONG>(p.style);
    cs.lpszName = p.text;
    cs.lpszClass = p.cls->name.c_str();
    cs.dwExStyle = p.exStyle;
    const LPARAM csParam = reinterpret_cast<LPARAM>(&cs);
    if (!SendMessage(handle, WM_NCCREATE, 0, csParam) || !IsWindow(handle)) {
        DestroyWindow(handle);
        return nullptr;
    }
    if (SendMessage(handle, WM_CREATE, 0, csParam) == -1 || !IsWindow(handle)) {
        DestroyWindow(handle);
        return nullptr;
    }
    SendMessage(handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(cs.cx, cs.cy));
    if (WindowPtr made = Find(handle); made && made->top && !made->dialog) {
        made->top->traced = true;
        TellTop(*made, ChangeKind::Create);
    }
    if (visible && IsWindow(handle) && !p.deferShow)
        ShowWindow(handle, SW_SHOW);
    return IsWindow(handle) ? handle : nullptr;
}

void FreeWindowRecord(HWND handle)
{
    WindowSystemState& s = State();
    WindowPtr w = Find(handle);
    if (!w)
        return;
    if (w->windowRgn)
        DeleteObject(w->windowRgn);
    w->windowRgn = nullptr;
    if (w->dialog && w->dialog->ownedFont)
        DeleteObject(w->dialog->ownedFont);
    if (w->top) {
        RetireDCsOf(*w);
        if (display::DisplayBackend* backend = BackendShowing(*w))
            backend->DestroyWindow(w->top->backendId);
        std::erase(s.topLevels, handle);
    }
    if (WindowPtr parent = Find(w->parent))
        std::erase(parent->children, handle);
    if (s.mainWindow == handle)
        s.mainWindow = nullptr;
    std::erase_if(s.queue, [handle](const QueuedMessage& q) { return q.msg.hwnd == handle; });
    s.windows.erase(reinterpret_cast<std::uintptr_t>(handle));
}

}  // namespace plat::window

using namespace plat::window;

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR text, DWORD style, int x, int y, int width, int height,
    HWND parent, UINT id, HINSTANCE module, LPVOID param)
{
    const WindowClassEntry* cls = FindClass(className);
    if (!cls)
        return nullptr;
    CreateParams p;
    p.exStyle = exStyle;
    p.cls = cls;
    p.text = text;
    p.style = style;
    p.rect = RECT {x, y, x + std::max(0, width), y + std::max(0, height)};
    p.parentOrOwner = parent;
    p.id = id;
    p.instance = module;
    p.param = param;
    return CreateWindowInternal(p);
}

BOOL DestroyWindow(HWND handle)
{
    WindowSystemState& s = State();
    WindowPtr w = Find(handle);
    if (!w)
        return FALSE;
    if (w->destroying)
        return TRUE;
    w->destroying = true;
    const bool isTop = !w->IsChild();

    // Owned windows go first: a popup never outlives its owner.
    if (isTop) {
        std::vector<HWND> owned;
        for (HWND t : s.topLevels)
            if (WindowPtr tw = Find(t); tw && tw->owner == handle)
                owned.push_back(t);
        for (HWND t : owned)
            DestroyWindow(t);
    }
    w = Find(handle);
    if (!w)
        return TRUE;
    if (isTop) {
        TellTop(*w, ChangeKind::Destroy);
        if (plat::display::DisplayBackend* backend = BackendShowing(*w); backend && w->Visible())
            backend->ShowWindow(w->top->backendId, false);
    } else if (w->Visible()) {
        // The parent shows again where the child was, unless it is going too.
        WindowPtr parent = Find(w->parent);
        if (parent && !parent->destroying) {
            RECT r = w->rect;
            InvalidateWindow(*parent, &r, true);
        }
    }
    OnWindowHiddenOrDestroyed(handle);

    SendMessage(handle, WM_DESTROY, 0, 0);
    if (WindowPtr again = Find(handle)) {
        std::vector<HWND> children = again->children;
        for (HWND c : children)
            DestroyWindow(c);
    }
    SendMessage(handle, WM_NCDESTROY, 0, 0);
    FreeWindowRecord(handle);
    return TRUE;
}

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
