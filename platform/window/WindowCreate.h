// Window creation as the dialog code and CreateWindowEx share it. Internal.
#pragma once

#include <memory>

#include "platform/window/Window.h"

namespace plat::window {

struct CreateParams {
    DWORD exStyle = 0;
    const WindowClassEntry* cls = nullptr;
    LPCSTR text = nullptr;
    DWORD style = 0;
    RECT rect {};  // the client area: parent client coordinates, or the screen for top-level windows
    HWND parentOrOwner = nullptr;
    UINT id = 0;
    HINSTANCE instance = nullptr;
    LPVOID param = nullptr;
    mutable std::unique_ptr<DialogData> dialog;  // a dialog's data, present from the first message
    bool deferShow = false;  // leave showing to the caller even with WS_VISIBLE (dialogs show once built)
};

// NULL when the class refuses creation (WM_NCCREATE FALSE or WM_CREATE -1) or the parent is gone.
HWND CreateWindowInternal(const CreateParams& params);
// Frees what the window holds and forgets the handle (after WM_NCDESTROY).
void FreeWindowRecord(HWND handle);

}  // namespace plat::window
