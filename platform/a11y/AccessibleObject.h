// The GObject types that stand for the program's windows on the accessibility bus: one
// object per window (a frame or dialog for a top-level window, a push button or a label for
// a control) and the application object at the root. They read everything from the windows
// when asked, through the tree (AccessTree.h) that owns them; an object whose window has gone
// is defunct and answers nothing.
#pragma once

#include <atk/atk.h>

#include "platform/api/Types.h"

namespace plat::a11y {

// New references.
AtkObject* NewWindowAccessible(HWND window, AtkObject* parent);
AtkObject* NewApplicationAccessible(const char* name);

// NULL for the application object and for a defunct one.
HWND WindowOfAccessible(AtkObject* accessible);
void MarkDefunct(AtkObject* accessible);

}  // namespace plat::a11y
