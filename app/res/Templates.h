// The two dialog templates of the program, as a resource script would compile them.
#pragma once

#include "platform/api/DialogTemplate.h"

extern const DialogTemplate g_bingoDialogTemplate;  // IDD_BINGO_DIALOG
extern const DialogTemplate g_announceDialogTemplate;  // IDD_ANNOUNCE
