// The window record behind an HWND and the window system's shared state. Internal to
// platform/window/.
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
#include "platform/window/Access.h"
#include "platform/window/Changes.h"
#include "platform/window/WindowSystem.h"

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
    explicit operator bool() const
    {
        return m_window != nullptr;
    }
    bool operator==(std::nullptr_t) const
    {
        return m_window == nullptr;
    }
    bool operator==(const WindowPtr& other) const
    {
        return m_window == other.m_window;
    }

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
// The installed backend when it shows this window: a top-level window made on the backend
// installed now, with a window there; nullptr otherwise (a child, no backend, another one).
// Every call into the backend about one window goes through it.
display::DisplayBackend* BackendShowing(const Window& window);
// What the backend is told of a top-level window: place, caption, owner, frame.
display::WindowDesc BackendDescOf(const Window& topLevel);
// A top-level window's surface of width x height (at least 1 x 1), its pixels in the memory the
// backend lends its backend window (which the display server may read without a copy), or in
// memory of its own when the backend lends none.
std::unique_ptr<gfx::Surface> NewTopSurface(
    int width, int height, display::DisplayBackend* backend, display::WindowId backendWindow);

// Built-in classes and their procedures.
const WindowClassEntry* FindClass(LPCSTR name);
void RegisterBuiltInClasses();
LRESULT ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Geometry: where a window's client (0, 0) lies in its top-level window's client area, and
// the part of its client area that can show there (ancestors, visibility, window regions).
POINT OriginInTop(const Window& window);
gfx::Region VisibleRegionInTop(const Window& window, bool clipChildren);
bool IsEffectivelyVisible(const Window& window);

// Painting (Paint.cpp).
void InvalidateWindow(Window& window, const RECT* rect, bool erase);
HWND NextWindowToPaint();
void PresentAll();
// Presents a top-level window's whole surface again: the backend lost what it showed.
void PresentWhole(display::WindowId backendWindow);
void InstallDCProvider();
HDC GetWindowDCFor(HWND window);  // a DC over the window's visible client area
void ReleaseWindowDC(HWND window, HDC dc);
void RetireDCsOf(Window& topLevel);
void MarkPaintPending();

// Focus and activation (Focus.cpp).
void ActivateWindow(HWND topLevel);
// The enabled popup that activating this owner gives the activation to; NULL when none.
HWND EnabledPopupOf(HWND owner);
// The desktop gave one of our windows its focus.
void OnDesktopActivated(HWND topLevel);
void OnWindowDisabled(HWND window);
void OnWindowEnabled(HWND window);
void OnWindowHiddenOrDestroyed(HWND window);

// Input (Input.cpp).
display::InputSink& Sink();
bool WaitForInput();  // false: no input will come again
// No input will come again: close the window a user would be looking at, as its close box would.
void InputEnded();
// Every message joins the queue here, whoever posts it (Message.cpp).
void Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam, PostedBy by, Shift shift);

// The stream of changes (Changes.cpp): a top-level window's; a control's, given its kind and
// what it says (the window, its IDs and afterCreate are filled in); and those of no one
// window (Focus, Active, DesktopFocus).
void TellTop(const Window& top, ChangeKind kind);
void TellControl(const Window& control, WindowChange change);
void Tell(ChangeKind kind);

// Full screen (FullScreen.cpp): a dialog made while it is on covers the screen too, its content
// over its owner's; F11 switches it (true when msg was that key, which nothing else then sees).
void FitNewDialogToScreen(HWND dialog);
// A popup of a full-screen window lies over its owner's content without a frame.
bool CoversOwnerContent(const Window& window);
bool TakeFullScreenKey(const MSG& msg);

// A popup's client area (screen pixels) moved up and left just enough that it and its frame
// (when framed) lie on the backend's work area, wherever the desktop puts the frame
// (ScreenFit.cpp).
RECT KeptOnScreen(RECT client, bool framed);

// Dialogs (Dialog.cpp).
WindowPtr FindDialog(HWND handle);  // the window if it is a dialog
HWND DefaultButtonOf(HWND dialog);
// The default rim follows the focus (DialogKeys.cpp): a push button that has the focus is its
// dialog's default while it keeps it; otherwise the dialog's own default button is.
void DefaultFollowsFocus(HWND dialog, HWND focus);

}  // namespace plat::window
