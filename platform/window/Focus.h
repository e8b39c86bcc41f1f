// Focus and activation: which window has the keyboard, which top-level window is active, and
// how they follow windows disabled, enabled, hidden and destroyed. Internal to platform/window/
// (Focus.cpp).
#pragma once

#include "platform/api/User.h"

namespace plat::window {

void ActivateWindow(HWND topLevel);
// The enabled popup that activating this owner gives the activation to; NULL when none.
HWND EnabledPopupOf(HWND owner);
// The desktop gave one of our windows its focus.
void OnDesktopActivated(HWND topLevel);
void OnWindowDisabled(HWND window);
void OnWindowEnabled(HWND window);
void OnWindowHiddenOrDestroyed(HWND window);

}  // namespace plat::window
