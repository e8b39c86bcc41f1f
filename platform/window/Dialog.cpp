// Dialogs from templates, the modal loop, and default dialog processing.
//
// Dialog units become pixels through the base units of the template's font (DialogLayout.h).

#include "platform/window/Dialog.h"
#include "platform/api/Resource.h"
#include "platform/window/DialogLayout.h"
#include "platform/window/FullScreen.h"
#include "platform/window/ScreenFit.h"
#include "platform/window/Tell.h"
#include "platform/window/Window.h"
#include "platform/window/WindowClass.h"
#include "platform/window/WindowCreate.h"
#include "platform/window/WindowSystem.h"

namespace plat::window {

namespace {

bool IsCommandResultMessage(UINT message)
{
    // Messages whose result is the dialog procedure's own return value.
    return (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) || message == WM_INITDIALOG
        || message == WM_QUERYDRAGICON;
}

// Returns the resource's own bytes viewed as a template, without a copy. A missing entry, or one
// too small to hold the structure, gives null, which RunModal turns into -1 and RunModeless into a
// null handle.
const DialogTemplate* FindTemplate(HINSTANCE module, LPCSTR name)
{
    const ResourceEntry* e = FindResourceEntry(module, name, RT_DIALOG);
    if (!e || !e->data || e->size < sizeof(DialogTemplate))
        return nullptr;
    return static_cast<const DialogTemplate*>(e->data);
}

// Raises an owner that is a control to its top-level window. With no owner given, the main window
// serves if it still exists; otherwise the dialog has none and its position is not shifted.
HWND ResolveOwner(HWND owner)
{
    if (owner)
        return TopLevelOf(owner);
    HWND main = State().mainWindow;
    return IsWindow(main) ? main : nullptr;
}

// Builds the dialog and its controls and runs WM_INITDIALOG; the dialog stays hidden.
HWND BuildDialog(HINSTANCE module, const DialogTemplate& t, UINT templateId, HWND owner, DLGPROC proc, LPARAM param)
{
    auto data = std::make_unique<DialogData>();
    data->proc = proc;
    data->templateId = templateId;
    // A resource's template lasts the whole run; one passed in memory may go before the dialog.
    data->layout = templateId ? &t : nullptr;
    const DialogFont made = MakeDialogFont(t);
    data->font = made.font;
    data->ownedFont = made.owned;
    data->baseUnits = made.baseUnits;
    // Both are copied out because data is moved into the creation parameters below, while the
    // controls still need the units and the font.
    const SIZE base = data->baseUnits;
    const HFONT font = data->font;

    RECT rect = UnitsToPixels(base, t.x, t.y, t.cx, t.cy);
    if (owner) {
        // A dialog's position is counted from its owner's client corner.
        POINT origin {0, 0};
        ClientToScreen(owner, &origin);
        rect.left += origin.x;
        rect.right += origin.x;
        rect.top += origin.y;
        rect.bottom += origin.y;
        // Below a framed owner near the bottom of the screen it would run off it.
        rect = KeptOnScreen(rect, (t.style & WS_CAPTION) == WS_CAPTION);
    }
    CreateParams p;
    p.exStyle = t.exStyle;
    p.cls = FindClass("#32770");
    p.text = t.caption;
    // A dialog is made as a top-level window whatever its template says; the owner goes in
    // parentOrOwner without making it a child.
    p.style = t.style & ~WS_CHILD;
    p.rect = rect;
    p.parentOrOwner = owner;
    p.instance = module;
    p.dialog = std::move(data);
    p.deferShow = true;
    const HWND dialog = CreateWindowInternal(p);
    if (!dialog)
        return nullptr;
    SendMessage(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);

    for (const DialogItemTemplate& item : t.items) {
        // Creating a control or sending it WM_SETFONT runs window procedures, which may destroy
        // the dialog, so this is checked before each item.
        if (!IsWindow(dialog))
            return nullptr;
        const RECT r = UnitsToPixels(base, item.x, item.y, item.cx, item.cy);
        HWND control = CreateWindowEx(item.exStyle, item.className, item.text, item.style | WS_CHILD, r.left, r.top,
            r.right - r.left, r.bottom - r.top, dialog, item.id, module, nullptr);
        if (!control) {
            // One control that cannot be made gives up the whole dialog, so no caller gets a
            // partly built one.
            DestroyWindow(dialog);
            return nullptr;
        }
        SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        WindowPtr d = Find(dialog);
        WindowPtr c = Find(control);
        // The first default push button in template order supplies the default ID; later ones
        // leave it alone because defId is already set.
        if (d && c && c->kind == ControlKind::Button && (c->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON
            && !d->dialog->defId)
            d->dialog->defId = item.id;
    }
    FitNewDialogToScreen(dialog);
    WindowPtr d = Find(dialog);
    if (!d)
        return nullptr;
    // Set before the telling, since TellTop copies it into afterCreate. Changes made while the
    // controls were built carry false; those the dialog procedure makes in WM_INITDIALOG, sent
    // after this, carry true.
    d->top->traced = true;
    TellTop(*d, ChangeKind::Create);

    HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
    const LRESULT focusIt = SendMessage(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
    if (!IsWindow(dialog))
        return nullptr;
    // A zero reply means the dialog procedure has placed the focus itself, and it is left there.
    if (focusIt) {
        // The first enabled tab stop as it is now: OnInitDialog may have changed them.
        HWND target = GetNextDlgTabItem(dialog, nullptr, FALSE);
        SetFocus(target ? target : dialog);
    }
    return IsWindow(dialog) ? dialog : nullptr;
}

// Builds the dialog, then pumps messages until EndDialog marks the frame, the dialog is destroyed
// or WM_QUIT arrives. The frame lives on this stack, so the result outlasts the dialog. Returns -1
// when there is no template or the dialog could not be built.
INT_PTR RunModal(HINSTANCE module, const DialogTemplate* t, UINT templateId, HWND ownerIn, DLGPROC proc, LPARAM param)
{
    if (!t)
        return -1;
    const HWND owner = ResolveOwner(ownerIn);
    ModalFrame frame;
    const HWND dialog = BuildDialog(module, *t, templateId, owner, proc, param);
    if (!dialog)
        return -1;
    WindowPtr d = Find(dialog);
    d->dialog->modal = &frame;
    // EndDialog may already have run inside WM_INITDIALOG, before the frame was attached. Its
    // result was then kept in the dialog's data and is taken over here, and the dialog is never
    // shown.
    if (d->dialog->ended) {
        frame.ended = true;
        frame.result = d->dialog->result;
    }

    bool disabledOwner = false;
    if (!frame.ended) {
        ShowWindow(dialog, SW_SHOW);
        // Only an owner that was enabled is disabled, and only then enabled again below. An owner
        // already disabled by something else, such as an outer modal dialog, stays that way.
        if (owner && IsWindow(owner) && IsWindowEnabled(owner)) {
            EnableWindow(owner, FALSE);
            disabledOwner = true;
        }
    }
    bool quit = false;
    int quitCode = 0;
    while (!frame.ended && IsWindow(dialog)) {
        MSG msg;
        if (!GetMessage(&msg, nullptr, 0, 0)) {
            quit = true;
            quitCode = static_cast<int>(msg.wParam);
            break;
        }
        // Message filters get the first look; a message they take reaches neither the dialog keys
        // nor a window procedure.
        if (CallMsgFilter(&msg, MSGF_DIALOGBOX))
            continue;
        if (!IsDialogMessage(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    // The owner is enabled before the dialog goes, because the activation below is given only to
    // an enabled owner.
    if (disabledOwner && IsWindow(owner))
        EnableWindow(owner, TRUE);
    if (IsWindow(dialog)) {
        if (owner && IsWindowVisible(owner) && IsWindowEnabled(owner))
            SetActiveWindow(owner);
        // Detached before the destruction, so that an EndDialog called while the dialog is being
        // torn down cannot change the result already in the frame.
        if (WindowPtr again = Find(dialog))
            again->dialog->modal = nullptr;
        DestroyWindow(dialog);
    }
    if (quit)
        PostQuitMessage(quitCode);  // the outer loop ends too
    // A dialog destroyed without EndDialog was closed: the same as the close box.
    return frame.ended ? frame.result : IDCANCEL;
}

// Shows the dialog only if its template asks for WS_VISIBLE, leaves the owner enabled and returns
// without pumping messages: the caller's own loop has to serve the dialog.
HWND RunModeless(HINSTANCE module, const DialogTemplate* t, UINT templateId, HWND owner, DLGPROC proc, LPARAM param)
{
    if (!t)
        return nullptr;
    const HWND dialog = BuildDialog(module, *t, templateId, ResolveOwner(owner), proc, param);
    if (dialog && (t->style & WS_VISIBLE))
        ShowWindow(dialog, SW_SHOW);
    // Showing the dialog runs its procedure, which may have destroyed it, so the handle is checked
    // again.
    return IsWindow(dialog) ? dialog : nullptr;
}

// A template named by a string gives 0, just as one passed in memory does, and BuildDialog then
// keeps no pointer to its layout.
UINT TemplateIdOf(LPCSTR name)
{
    return IS_INTRESOURCE(name) ? RESOURCE_ID(name) : 0;
}

}  // namespace

WindowPtr FindDialog(HWND handle)
{
    WindowPtr w = Find(handle);
    return w && w->dialog ? w : nullptr;
}

// Looks the button up by ID on each call, so a default control that has since been destroyed gives
// null and not a stale handle.
HWND DefaultButtonOf(HWND dialog)
{
    WindowPtr d = FindDialog(dialog);
    if (!d || !d->dialog->defId)
        return nullptr;
    return GetDlgItem(dialog, static_cast<int>(d->dialog->defId));
}

}  // namespace plat::window

using namespace plat::window;

INT_PTR DialogBoxParam(HINSTANCE module, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param)
{
    return RunModal(module, FindTemplate(module, name), TemplateIdOf(name), owner, proc, param);
}

INT_PTR DialogBoxIndirectParam(HINSTANCE module, const DialogTemplate* tmpl, HWND owner, DLGPROC proc, LPARAM param)
{
    return RunModal(module, tmpl, 0, owner, proc, param);
}

HWND CreateDialogIndirectParam(HINSTANCE module, const DialogTemplate* tmpl, HWND owner, DLGPROC proc, LPARAM param)
{
    return RunModeless(module, tmpl, 0, owner, proc, param);
}

// Only marks the dialog as ended. RunModal hides and destroys it once the current message returns,
// so the rest of the calling handler still has a live window. A modeless dialog has no frame and
// stays open until it is destroyed.
BOOL EndDialog(HWND dialog, INT_PTR result)
{
    WindowPtr d = FindDialog(dialog);
    if (!d)
        return FALSE;
    d->dialog->ended = true;
    d->dialog->result = result;
    if (d->dialog->modal) {
        d->dialog->modal->ended = true;
        d->dialog->modal->result = result;
    }
    return TRUE;
}

// Offers each message to the dialog procedure first and applies the defaults below only when that
// returns zero.
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowPtr d = FindDialog(dialog);
    if (!d)
        return DefWindowProc(dialog, message, wParam, lParam);
    if (DLGPROC proc = d->dialog->proc) {
        d->dialog->msgResult = 0;
        NoteProcedureCall();
        const INT_PTR handled = proc(dialog, message, wParam, lParam);
        // Looked up again because the procedure may have destroyed the dialog.
        d = FindDialog(dialog);
        if (!d)
            return handled;
        // A nonzero return mostly means just "handled", and the sender gets msgResult, which was
        // cleared before the call. For the colour messages and the others named above, the return
        // value is itself the answer, such as a brush.
        if (handled)
            return IsCommandResultMessage(message) ? handled : d->dialog->msgResult;
    }
    switch (message) {
    case WM_INITDIALOG:
        return 0;
    case WM_ERASEBKGND: {
        // The dialog's face comes from WM_CTLCOLORDLG, as every dialog's does.
        const HDC dc = reinterpret_cast<HDC>(wParam);
        auto brush
            = reinterpret_cast<HBRUSH>(SendMessage(dialog, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(dialog)));
        if (!brush)
            brush = GetSysColorBrush(COLOR_BTNFACE);
        RECT client {};
        GetClientRect(dialog, &client);
        FillRect(dc, &client, brush);
        return 1;
    }
    // Closing is passed on as a press of Cancel, and nothing is destroyed here: a procedure that
    // ignores IDCANCEL keeps its dialog open. The control handle is null when there is no such
    // button.
    case WM_CLOSE:
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
            reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
        return 0;
    case WM_SETFONT:
        // A null font keeps the present one. The controls are not told; BuildDialog sends each its
        // own WM_SETFONT.
        d->dialog->font = reinterpret_cast<HFONT>(wParam) ? reinterpret_cast<HFONT>(wParam) : d->dialog->font;
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(d->dialog->font);
    case DM_GETDEFID:
        return d->dialog->defId ? static_cast<LRESULT>(MAKELPARAM(d->dialog->defId, DC_HASDEFID)) : 0;
    case DM_SETDEFID: {
        const UINT newId = static_cast<UINT>(wParam);
        const UINT oldId = d->dialog->defId;
        // Stored before the styles change, so that code run by BM_SETSTYLE already finds the new
        // default. The old button is made plain first, which leaves the rim in place when both IDs
        // are the same.
        d->dialog->defId = newId;
        if (HWND old = oldId ? GetDlgItem(dialog, static_cast<int>(oldId)) : nullptr)
            SendMessage(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        if (HWND now = newId ? GetDlgItem(dialog, static_cast<int>(newId)) : nullptr)
            SendMessage(now, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
        return TRUE;
    }
    default:
        return DefWindowProc(dialog, message, wParam, lParam);
    }
}
