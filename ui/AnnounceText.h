// The shared announcement text: set by the caller window just before it shows a popup, read
// once by the popup when it opens. Defined with the application object.
#pragma once

#include "platform/runtime/CString.h"

extern CString g_announceText;
