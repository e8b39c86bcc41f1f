// What the topics of the window system call to tell the stream of changes (Changes.h) of a
// change. Internal to platform/window/ (Changes.cpp).
#pragma once

#include "platform/window/Changes.h"

namespace plat::window {

struct Window;

// A top-level window's; a control's, given its kind and what it says (the window, its IDs and
// afterCreate are filled in); and those of no one window (Focus, Active, DesktopFocus).
void TellTop(const Window& top, ChangeKind kind);
void TellControl(const Window& control, WindowChange change);
void Tell(ChangeKind kind);

}  // namespace plat::window
