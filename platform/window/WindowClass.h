// Window classes: the registered table and the built-in classes with their procedures.
// Internal to platform/window/.
#pragma once

#include "platform/window/Window.h"

namespace plat::window {

const WindowClassEntry* FindClass(LPCSTR name);
void RegisterBuiltInClasses();
LRESULT ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace plat::window
