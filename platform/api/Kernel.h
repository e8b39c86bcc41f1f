// Time services. GetTickCount reads the one process clock (platform/runtime/Clock.h); Sleep is
// the window system's, because it presents what was drawn and queues input that arrives meanwhile.
#pragma once

#include "platform/api/Types.h"

DWORD GetTickCount();
void Sleep(DWORD milliseconds);
