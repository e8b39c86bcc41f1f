// Dialogs from templates: finding a dialog, its default button, and the default rim that
// follows the focus (Dialog.cpp, DialogKeys.cpp). Internal to platform/window/.
#pragma once

#include "platform/api/User.h"
#include "platform/window/Window.h"

namespace plat::window {

WindowPtr FindDialog(HWND handle);  // the window if it is a dialog
HWND DefaultButtonOf(HWND dialog);
// The default rim follows the focus: a push button that has the focus is its dialog's default
// while it keeps it; otherwise the dialog's own default button is.
void DefaultFollowsFocus(HWND dialog, HWND focus);

}  // namespace plat::window
