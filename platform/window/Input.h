// Input and the queue: the backend's events aimed at windows, the one way a message joins the
// queue, and the wait for input. Internal to platform/window/ (Input.cpp, Message.cpp).
#pragma once

#include "platform/api/User.h"
#include "platform/display/DisplayBackend.h"
#include "platform/window/Window.h"

namespace plat::window {

display::InputSink& Sink();
bool WaitForInput();  // false: no input will come again
// No input will come again: close the window a user would be looking at, as its close box would.
void InputEnded();
// Every message joins the queue here, whoever posts it.
void Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam, PostedBy by, Shift shift);

}  // namespace plat::window
