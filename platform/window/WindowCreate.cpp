// Creating and destroying windows.

#include "platform/window/WindowCreate.h"

#include <algorithm>

#include "platform/graphics/GdiObject.h"
#include "platform/window/Focus.h"
#include "platform/window/Paint.h"
#include "platform/window/Tell.h"
#include "platform/window/WindowBackend.h"
#include "platform/window/WindowClass.h"

namespace plat::window {

namespace {

// Goes by the procedure and not the class name: a program's own "BUTTON" class with its own
// procedure is None, while any class registered with ButtonProc is a Button.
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

// Builds the whole record and enters it in the tables before the first message, because from
// WM_NCCREATE on the window's procedure may look the handle up, or destroy the window. After that
// point only the handle, the parameters and the CREATESTRUCT are used, and the record is looked up
// again when needed.
HWND CreateWindowInternal(const CreateParams& p)
{
    // The graphics layer's GetDC reaches windows through the window system from the first one on.
    InstallDCProvider();
    WindowSystemState& s = State();
    const bool child = (p.style & WS_CHILD) != 0;
    WindowPtr parent = child ? Find(p.parentOrOwner) : nullptr;
    if (child && !parent)
        return nullptr;
    // An owner is always a top-level window: when a control is given, the window it sits in
    // becomes the owner.
    WindowPtr ownerTop = child ? nullptr : FindTopLevel(p.parentOrOwner);

    auto owned = std::make_unique<Window>();
    // The reference outlives the move of the pointer into the table, since the record itself stays
    // where it is on the heap.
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
    // Takes the dialog's data out of the parameters, const as they are (the field is mutable), so
    // one CreateParams can make only one dialog.
    w.dialog = std::move(p.dialog);
    const HWND handle = w.handle;
    const bool visible = (p.style & WS_VISIBLE) != 0;
    // Shown only once it has been created, as the classic system does.
    w.style &= ~WS_VISIBLE;

    if (!child) {
        w.top = std::make_unique<TopLevelData>();
        if (s.backend) {
            // Set before BackendDescOf, which compares it with the owner's backend to decide
            // whether to pass the owner's ID.
            w.top->backend = s.backend;
            w.top->backendId = s.backend->CreateWindow(BackendDescOf(w));
        }
        w.top->surface = NewTopSurface(w.Width(), w.Height(), s.backend, w.top->backendId);
        s.topLevels.push_back(handle);
    } else {
        parent->children.push_back(handle);
    }
    // From here on Find and IsWindow know the handle.
    s.windows.emplace(reinterpret_cast<std::uintptr_t>(handle), std::move(owned));

    CREATESTRUCT cs {};
    cs.lpCreateParams = p.param;
    cs.hInstance = p.instance;
    cs.hwndParent = p.parentOrOwner;
    cs.x = p.rect.left;
    cs.y = p.rect.top;
    cs.cx = p.rect.right - p.rect.left;
    cs.cy = p.rect.bottom - p.rect.top;
    // The style as asked for, WS_VISIBLE included, although the record has that bit cleared until
    // ShowWindow sets it.
    cs.style = static_cast<LONG>(p.style);
    cs.lpszName = p.text;
    cs.lpszClass = p.cls->name.c_str();
    cs.dwExStyle = p.exStyle;
    const LPARAM csParam = reinterpret_cast<LPARAM>(&cs);
    // The procedure may refuse, or destroy the window while it handles the message. In the second
    // case DestroyWindow finds no record and does nothing.
    if (!SendMessage(handle, WM_NCCREATE, 0, csParam) || !IsWindow(handle)) {
        DestroyWindow(handle);
        return nullptr;
    }
    if (SendMessage(handle, WM_CREATE, 0, csParam) == -1 || !IsWindow(handle)) {
        DestroyWindow(handle);
        return nullptr;
    }
    SendMessage(handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(cs.cx, cs.cy));
    // Controls are not reported, and a dialog is passed over here.
    if (WindowPtr made = Find(handle); made && made->top && !made->dialog) {
        made->top->traced = true;
        TellTop(*made, ChangeKind::Create);
    }
    // The WM_SIZE handler may have destroyed the window, hence the check before showing it and
    // again before returning the handle.
    if (visible && IsWindow(handle) && !p.deferShow)
        ShowWindow(handle, SW_SHOW);
    return IsWindow(handle) ? handle : nullptr;
}

// Releases what the record's destructor does not: GDI objects, the backend window, and the
// mentions of the handle in other tables. The record goes last, since the steps before it read it.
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
    // Messages still queued for the handle are dropped, so that none is taken out for a window
    // that is gone.
    std::erase_if(s.queue, [handle](const QueuedMessage& q) { return q.msg.hwnd == handle; });
    // Frees the surface and the dialog and control data with the record; w must not be read after
    // this.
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
    // A negative size counts as zero: x 10 with width -5 gives left 10 and right 10.
    p.rect = RECT {x, y, x + std::max(0, width), y + std::max(0, height)};
    p.parentOrOwner = parent;
    p.id = id;
    p.instance = module;
    p.param = param;
    return CreateWindowInternal(p);
}

// Takes a window down from the outside in: owned windows, then its picture on the screen, then
// WM_DESTROY, its children, WM_NCDESTROY and last the record. A parent thus hears WM_DESTROY
// before its children do and WM_NCDESTROY after they are gone.
BOOL DestroyWindow(HWND handle)
{
    WindowSystemState& s = State();
    WindowPtr w = Find(handle);
    if (!w)
        return FALSE;
    // A handler that calls DestroyWindow again for the same window, say from WM_DESTROY, ends
    // here, so the steps run once.
    if (w->destroying)
        return TRUE;
    w->destroying = true;
    const bool isTop = !w->IsChild();

    // Owned windows go first: a popup never outlives its owner.
    if (isTop) {
        // Collected first, because each DestroyWindow below removes its handle from topLevels,
        // which would upset a loop over it.
        std::vector<HWND> owned;
        for (HWND t : s.topLevels)
            if (WindowPtr tw = Find(t); tw && tw->owner == handle)
                owned.push_back(t);
        for (HWND t : owned)
            DestroyWindow(t);
    }
    // Destroying the owned windows ran procedures, so the earlier lookup is stale and the window
    // itself may be gone.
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
        // A copy, because each child removes itself from the parent's list when its record is
        // freed.
        std::vector<HWND> children = again->children;
        for (HWND c : children)
            DestroyWindow(c);
    }
    // The record is still there for this message, so the procedure can reach its user data a last
    // time.
    SendMessage(handle, WM_NCDESTROY, 0, 0);
    FreeWindowRecord(handle);
    return TRUE;
}
