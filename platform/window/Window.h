// The record store: the window record behind an HWND, the window system's shared state, and
// WindowPtr, the one way to reach a record. Internal to platform/window/; each topic of the
// window system declares its own calls in a header of its own (Paint.h, Focus.h, Input.h,
// Dialog.h, ...).
//
// Rule for every caller: a message sent to a window may destroy any window, so a Window*
// is never used after a SendMessage, a window procedure call or anything that may make one;
// look the handle up again instead.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/api/User.h"
#include "platform/display/DisplayBackend.h"
#include "platform/graphics/Region.h"
#include "platform/graphics/Surface.h"
#include "platform/runtime/HandleNumbers.h"

struct DialogTemplate;

namespace plat::window {

struct WindowClassEntry {
    std::string name;  // as registered
    WNDPROC proc = nullptr;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HBRUSH background = nullptr;
    UINT style = 0;
    bool builtIn = false;
};

enum class ControlKind { None, Button, Static, Dialog };

// Per-control state kept by the built-in controls.
struct ControlData {
    virtual ~ControlData() = default;
};

// What DialogBoxParam keeps on its own stack for one modal loop.
struct ModalFrame {
    bool ended = false;
    INT_PTR result = 0;
};

struct DialogData {
    DLGPROC proc = nullptr;
    INT_PTR msgResult = 0;
    INT_PTR user = 0;
    bool ended = false;
    INT_PTR result = 0;
    ModalFrame* modal = nullptr;  // while DialogBoxParam runs this dialog's loop
    HFONT font = nullptr;  // the dialog's font (WM_SETFONT, WM_GETFONT)
    HFONT ownedFont = nullptr;  // the template's font, made for the dialog and freed with it
    SIZE baseUnits {};
    UINT templateId = 0;
    const DialogTemplate* layout = nullptr;  // the template it was made from, laid out again at a new DPI
    UINT defId = 0;  // the default push button's ID, 0: none
    HWND savedFocus = nullptr;  // where the focus goes when the dialog is activated again
    // A control that lost the focus by being disabled; it takes the focus back when enabled,
    // unless the focus was moved to another control of this dialog meanwhile.
    HWND refocusOnEnable = nullptr;
};

struct TopLevelData {
    std::unique_ptr<gfx::Surface> surface;
    display::WindowId backendId = 0;
    display::DisplayBackend* backend = nullptr;  // the backend the window was made on
    bool traced = false;  // its Create was reported
    bool closeSent = false;  // closed once because input ended
    // Shown, but not yet at the backend: it goes on the screen with its first painted frame,
    // so that nobody sees it blank first.
    bool showPending = false;
    POINT lastPointer {};  // client coordinates
    HICON iconBig = nullptr;
    HICON iconSmall = nullptr;
    std::uint64_t activationOrder = 0;
    // While full screen (FullScreen.cpp): the client area it has in a window, and how far its
    // children were moved to sit centred on the screen.
    struct Windowed {
        RECT rect {};
        POINT offset {};
    };
    std::optional<Windowed> windowed;
};

struct Window {
    HWND handle = nullptr;
    const WindowClassEntry* cls = nullptr;
    ControlKind kind = ControlKind::None;
    WNDPROC proc = nullptr;
    HINSTANCE instance = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    UINT id = 0;
    HWND parent = nullptr;  // children only
    HWND owner = nullptr;  // top-level windows only
    std::vector<HWND> children;  // Z order, topmost first: template order for dialogs
    RECT rect {};  // the client area: in the parent's client coordinates, or on the screen
    std::string text;
    HFONT font = nullptr;
    INT_PTR userData = 0;
    gfx::Region update;  // client coordinates
    bool erase = false;
    HRGN windowRgn = nullptr;  // owned; client coordinates
    bool destroying = false;
    std::unique_ptr<TopLevelData> top;
    std::unique_ptr<DialogData> dialog;
    std::unique_ptr<ControlData> control;

    int Width() const { return rect.right - rect.left; }
    int Height() const { return rect.bottom - rect.top; }
    bool IsChild() const { return (style & WS_CHILD) != 0 && parent != nullptr; }
    bool Visible() const { return (style & WS_VISIBLE) != 0; }
    bool Enabled() const { return (style & WS_DISABLED) == 0; }
};

// Who posted a message, which says how it is taken from the queue.
enum class PostedBy {
    Program,  // PostMessage, and the window system's own messages: taken as posted
    User,  // the user's input, aimed when it arrived: dropped when its window cannot take it any more
    Assistive,  // a click assistive technology asked for, taken as the user's input is
};
// The Shift key as of a posted message: what GetKeyState says while it is handled.
enum class Shift { Up, Down };
constexpr Shift ShiftOf(bool down)
{
    return down ? Shift::Down : Shift::Up;
}

struct QueuedMessage {
    MSG msg {};
    Shift shift = Shift::Up;
    PostedBy by = PostedBy::Program;
};

struct WindowSystemState {
    std::unordered_map<std::uintptr_t, std::unique_ptr<Window>> windows;
    std::vector<HWND> topLevels;  // creation order
    std::vector<std::unique_ptr<WindowClassEntry>> classes;
    std::uintptr_t nextHandle = kFirstHandle;
    std::uint64_t procedureCalls = 0;  // window procedure calls so far (WindowPtr's check)
    std::deque<QueuedMessage> queue;
    bool quitPosted = false;
    int quitCode = 0;
    HWND focus = nullptr;
    HWND capture = nullptr;
    HWND active = nullptr;
    // The window of ours the desktop last gave its keyboard focus, NULL once it took it
    // elsewhere; only a mark (the window may have gone since), and only once it was told.
    HWND desktopFocus = nullptr;
    bool desktopFocusTold = false;
    HWND mainWindow = nullptr;
    std::uint64_t activationCounter = 0;
    bool leftDown = false;
    bool shiftDown = false;  // as of the message last taken from the queue
    // For each virtual key held down, the top-level window that had the keyboard when it went
    // down (null when the key is up, or went down outside the program). Its repeats and its
    // release reach only that window: a key held across a popup's opening or closing does
    // nothing in the other window until it has been released (Input.cpp).
    std::array<HWND, 256> keyDownIn {};
    int paintPending = 0;  // windows whose update region is not empty (upper bound)
    display::DisplayBackend* backend = nullptr;
    std::optional<bool> themedForced;
    std::optional<bool> themedFromManifest;
};

WindowSystemState& State();

// A window record as a lookup found it. The record may go, or change under the caller, with
// any message sent meanwhile, so the rule at the top of this file holds for it: after anything
// that may call a window procedure, Refresh() it (or look the handle up again) before reading
// it. The rule is held in every build: a WindowPtr read after a window procedure was called
// since its lookup stops the program with the window's handle (PLAT_VERIFY), instead of reading
// a record that may be gone.
class WindowPtr {
public:
    WindowPtr() = default;
    WindowPtr(std::nullptr_t) { }
    explicit WindowPtr(Window* window);

    Window* operator->() const { return Get(); }
    Window& operator*() const { return *Get(); }
    Window* Get() const
    {
        CheckFresh();
        return m_window;
    }
    // Whether the lookup found a window; no read of the record, so allowed when stale.
    explicit operator bool() const { return m_window != nullptr; }
    bool operator==(std::nullptr_t) const { return m_window == nullptr; }
    bool operator==(const WindowPtr& other) const { return m_window == other.m_window; }

    // Looks the same handle up again: null when the window is gone.
    WindowPtr& Refresh();

private:
    Window* m_window = nullptr;
    HWND m_handle = nullptr;
    std::uint64_t m_calls = 0;  // window procedure calls made before the lookup
    void CheckFresh() const;
};

// Counts window procedure calls, for WindowPtr's check: called before each one.
void NoteProcedureCall();

// Lookups; null for anything that is not a live window.
WindowPtr Find(HWND handle);
WindowPtr FindTopLevel(HWND handle);  // the top-level window that handle belongs to

}  // namespace plat::window
