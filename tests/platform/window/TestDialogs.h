// Small dialog templates shared by the window tests.
#pragma once

#include <array>

#include "platform/api/DialogTemplate.h"
#include "platform/api/User.h"

namespace bingo::test {

inline constexpr char kFace[] = "MS UI Gothic";
inline constexpr DWORD kDialogStyle = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
inline constexpr DWORD kButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;

inline constexpr UINT IDD_KEYS = 300;
inline constexpr int IDC_FIRST = 100;
inline constexpr int IDC_SECOND = 101;  // disabled in the template
inline constexpr int IDC_THIRD = 102;
inline constexpr int IDC_LABEL = 200;

// Three tab stops (the second disabled, the third the default button), a label, and OK.
inline constexpr std::array<DialogItemTemplate, 5> kKeysItems {{
    {"BUTTON", "First", IDC_FIRST, 10, 10, 50, 14, kButton, 0},
    {"BUTTON", "Second", IDC_SECOND, 10, 30, 50, 14, kButton | WS_DISABLED, 0},
    {"BUTTON", "Third", IDC_THIRD, 10, 50, 50, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
    {"STATIC", "Label", IDC_LABEL, 70, 10, 60, 10, WS_CHILD | WS_VISIBLE | SS_LEFT, 0},
    {"BUTTON", "OK", IDOK, 70, 50, 50, 14, kButton, 0},
}};
inline constexpr DialogTemplate kKeysDialog {kDialogStyle, 0, 0, 0, 140, 80, "Keys", kFace, 9, 0, 0, 1, kKeysItems};

// The same without a default button.
inline constexpr UINT IDD_NODEFAULT = 301;
inline constexpr std::array<DialogItemTemplate, 2> kNoDefaultItems {{
    {"BUTTON", "First", IDC_FIRST, 10, 10, 50, 14, kButton, 0},
    {"BUTTON", "Third", IDC_THIRD, 10, 50, 50, 14, kButton, 0},
}};
inline constexpr DialogTemplate kNoDefaultDialog {
    kDialogStyle, 0, 0, 0, 140, 80, "No default", kFace, 9, 0, 0, 1, kNoDefaultItems};

// A popup with one notifying label over all of it, like the caller's announcement.
inline constexpr UINT IDD_POPUP = 302;
inline constexpr std::array<DialogItemTemplate, 1> kPopupItems {{
    {"STATIC", "", IDC_LABEL, 0, 0, 140, 80, WS_CHILD | WS_VISIBLE | WS_GROUP | SS_CENTER | SS_NOTIFY, 0},
}};
inline constexpr DialogTemplate kPopupDialog {kDialogStyle, 0, 0, 0, 140, 80, "Popup", kFace, 9, 0, 0, 1, kPopupItems};

}  // namespace bingo::test
