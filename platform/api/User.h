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

struct WNDCLASS {
    UINT style;
    WNDPROC lpfnWndProc;
    HINSTANCE hInstance;
    HICON hIcon;
    HBRUSH hbrBackground;
    LPCSTR lpszClassName;
};

// Window classes and windows.
BOOL RegisterClass(const WNDCLASS* cls);
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR text, DWORD style, int x, int y, int width,
    int height, HWND parent, UINT id, HINSTANCE module, LPVOID param);
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
HWND GetParent(HWND window);
HWND GetWindow(HWND window, UINT relation);  // GW_OWNER
constexpr UINT GW_OWNER = 4;
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND window);
LONG GetWindowLong(HWND window, int index);  // GWL_STYLE, GWL_EXSTYLE, GWL_ID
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
BOOL PeekMessage(MSG* msg, HWND window, UINT first, UINT last, UINT remove);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
void PostQuitMessage(int exitCode);
constexpr UINT PM_NOREMOVE = 0;
constexpr UINT PM_REMOVE = 1;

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
BOOL UpdateWindow(HWND window);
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
// The application's main window: the owner of dialogs created with a NULL owner.
void SetMainWindow(HWND window);

// Dialogs.
// A modal dialog from the RT_DIALOG resource `name`: created hidden, WM_INITDIALOG (lParam = param)
// sent through the dialog procedure, the first enabled tab stop focused when that returns TRUE,
// shown, the owner disabled, a modal loop until EndDialog, the owner enabled again, the window
// destroyed, and EndDialog's result returned (-1 when no dialog could be made). A NULL owner
// means the application's main window (SetMainWindow). Nested calls nest.
INT_PTR DialogBoxParam(HINSTANCE module, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param);
HWND CreateDialogParam(HINSTANCE module, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param);
// The dialog window class's own procedure: calls the dialog procedure, then default processing.
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL EndDialog(HWND dialog, INT_PTR result);
BOOL IsDialogMessage(HWND dialog, MSG* msg);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
BOOL MapDialogRect(HWND dialog, RECT* rect);

// Sleep lives with the window system because it presents and queues input (platform/api/Kernel.h).
#include "platform/api/Kernel.h"
