// The window-system calls of the public surface: windows, messages, painting, dialogs,
// focus and input. Implemented in platform/window/.
#pragma once

#include "platform/api/DialogTemplate.h"
#include "platform/api/Gdi.h"
#include "platform/api/Types.h"

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
};

// WM_CREATE's lParam points at the arguments CreateWindowEx was given.
struct CREATESTRUCT {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};

// Messages of the window's life beyond those in Types.h.
constexpr UINT WM_NCCREATE = 0x0081;
constexpr UINT WM_NCDESTROY = 0x0082;  // the last message a window receives

// WM_ACTIVATE's low word.
constexpr UINT WA_INACTIVE = 0;
constexpr UINT WA_ACTIVE = 1;

// BM_GETSTATE bits.
constexpr UINT BST_PUSHED = 0x0004;
constexpr UINT BST_FOCUS = 0x0008;

// Slots of a dialog window (GetWindowLongPtr/SetWindowLongPtr): a dialog procedure that
// handles a message returns TRUE and leaves the message's result in DWLP_MSGRESULT, except
// for the messages whose result is the procedure's own return value (WM_CTLCOLOR*,
// WM_INITDIALOG, WM_QUERYDRAGICON).
constexpr int DWLP_MSGRESULT = 0;
constexpr int DWLP_DLGPROC = 8;
constexpr int DWLP_USER = 16;

struct WNDCLASS {
    UINT style;
    WNDPROC lpfnWndProc;
    HINSTANCE hInstance;
    HICON hIcon;
    HBRUSH hbrBackground;
    LPCSTR lpszClassName;
};

// Window classes and windows. "BUTTON", "STATIC" and the dialog class "#32770" are built in;
// class names compare without regard to case. A top-level window's x, y, width and height
// are its client area on the screen: the frame and caption belong to the desktop.
BOOL RegisterClass(const WNDCLASS* cls);
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR text, DWORD style, int x, int y, int width, int height,
    HWND parent, UINT id, HINSTANCE module, LPVOID param);
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
HWND GetParent(HWND window);
HWND GetWindow(HWND window, UINT relation);
constexpr UINT GW_HWNDNEXT = 2;  // the next sibling in Z order (template order for dialog controls)
constexpr UINT GW_HWNDPREV = 3;
constexpr UINT GW_OWNER = 4;
constexpr UINT GW_CHILD = 5;  // the first child
BOOL IsChild(HWND parent, HWND window);
BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text);
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND window);
LONG GetWindowLong(HWND window, int index);  // GWL_STYLE, GWL_EXSTYLE, GWL_ID
LONG SetWindowLong(HWND window, int index, LONG value);  // the style bits only; no repaint
constexpr int GWL_EXSTYLE = -20;
constexpr int GWL_STYLE = -16;
constexpr int GWL_ID = -12;
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProc(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The window procedure and a pointer-sized slot for the framework's own object.
constexpr int GWLP_WNDPROC = -4;
constexpr int GWLP_USERDATA = -21;
INT_PTR SetWindowLongPtr(HWND window, int index, INT_PTR value);
INT_PTR GetWindowLongPtr(HWND window, int index);

// Messages.
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL GetMessage(MSG* msg, HWND window, UINT first, UINT last);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
void PostQuitMessage(int exitCode);
// The state of a key as of the message last taken from the queue (high bit set: down).
short GetKeyState(int virtualKey);

// State.
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);
BOOL ShowWindow(HWND window, int command);
BOOL IsWindowVisible(HWND window);
BOOL IsIconic(HWND window);
BOOL SetWindowText(HWND window, LPCSTR text);
int GetWindowText(HWND window, LPSTR out, int size);
int GetWindowTextLength(HWND window);
BOOL GetClientRect(HWND window, RECT* out);
BOOL GetWindowRect(HWND window, RECT* out);  // screen coordinates
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
BOOL ClientToScreen(HWND window, POINT* point);
BOOL ScreenToClient(HWND window, POINT* point);
int GetSystemMetrics(int index);

// Painting.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND window, const RECT* rect);  // NULL: the whole client area
BOOL UpdateWindow(HWND window);  // sends WM_PAINT now when the update region is not empty
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
int SetWindowRgn(HWND window, HRGN region, BOOL redraw);  // the system owns the region afterwards

// Focus, capture and activation.
HWND SetFocus(HWND window);
HWND GetFocus();
HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();
HWND GetActiveWindow();
HWND SetActiveWindow(HWND window);
// The application's main window: the owner of dialogs created with a NULL owner.
void SetMainWindow(HWND window);

// Dialogs.
// A modal dialog from the RT_DIALOG resource `name`: created hidden, WM_INITDIALOG (lParam = param)
// sent through the dialog procedure, the first enabled tab stop focused when that returns TRUE,
// shown, the owner disabled, a modal loop until EndDialog, the owner enabled again, the window
// destroyed, and EndDialog's result returned (-1 when no dialog could be made). A NULL owner
// means the application's main window (SetMainWindow). Nested calls nest.
INT_PTR DialogBoxParam(HINSTANCE module, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param);
// The same from a template in memory rather than a resource (the dialog has no template ID).
INT_PTR DialogBoxIndirectParam(HINSTANCE module, const DialogTemplate* tmpl, HWND owner, DLGPROC proc, LPARAM param);
HWND CreateDialogIndirectParam(HINSTANCE module, const DialogTemplate* tmpl, HWND owner, DLGPROC proc, LPARAM param);
// The dialog window class's own procedure: calls the dialog procedure, then default processing.
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL EndDialog(HWND dialog, INT_PTR result);
BOOL IsDialogMessage(HWND dialog, MSG* msg);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);

// Message filters (MessageFilter.cpp): a modal dialog's loop offers each message it takes to
// CallMsgFilter with MSGF_DIALOGBOX before IsDialogMessage sees it; a hook that returns
// nonzero has handled it. Only WH_MSGFILTER hooks of this thread; the last set is called first
// and reaches the others through CallNextHookEx.
constexpr int WH_MSGFILTER = -1;
constexpr int MSGF_DIALOGBOX = 0;
using HOOKPROC = LRESULT (*)(int code, WPARAM wParam, LPARAM lParam);
HHOOK SetWindowsHookEx(int idHook, HOOKPROC proc, HINSTANCE module, DWORD threadId);
BOOL UnhookWindowsHookEx(HHOOK hook);
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);
BOOL CallMsgFilter(MSG* msg, int code);

// Sleep lives with the window system because it presents and queues input (platform/api/Kernel.h).
#include "platform/api/Kernel.h"
