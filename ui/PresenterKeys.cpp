// A presenter remote's keys. A remote is a keyboard of a few keys: "next" sends Page Down,
// "previous" Page Up, its start/stop button F5 (and Escape in turn), its blank button a period
// or B. A host standing by the screen has only those, wherever the focus happens to be, so
// both windows look at them before any control does: Page Down is the next step of the game
// (START on the caller, closing the popup as Enter does), and the others do nothing at all,
// rather than reach a control. Escape keeps its meaning. A held key acts once: its repeats
// are ignored.
#include "ui/AnnounceDlg.h"
#include "ui/BingoDlg.h"

namespace {

BOOL IsKeyMessage(const MSG* pMsg)
{
    return pMsg->message == WM_KEYDOWN || pMsg->message == WM_KEYUP;
}

BOOL IsPresenterKey(const MSG* pMsg)
{
    if (!IsKeyMessage(pMsg)) {
        return FALSE;
    }
    switch (pMsg->wParam) {
    case VK_NEXT:
    case VK_PRIOR:
    case VK_F5:
    case VK_OEM_PERIOD:
    case 'B':
        return TRUE;
    default:
        return FALSE;
    }
}

// The press of Page Down itself: not its auto-repeats, not its release.
BOOL IsNextPress(const MSG* pMsg)
{
    return pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_NEXT && (pMsg->lParam & KEY_WAS_DOWN) == 0;
}

}  // namespace

BOOL CBingoDlg::PreTranslateMessage(MSG* pMsg)
{
    if (IsPresenterKey(pMsg)) {
        // START disabled (a draw under way, the game over) means there is no next step.
        if (IsNextPress(pMsg) && m_start.IsWindowEnabled()) {
            SendMessage(WM_COMMAND, MAKEWPARAM(IDC_START, BN_CLICKED), reinterpret_cast<LPARAM>(m_start.GetSafeHwnd()));
        }
        return TRUE;
    }
    return CSkinDialog::PreTranslateMessage(pMsg);
}

BOOL CAnnounceDlg::PreTranslateMessage(MSG* pMsg)
{
    if (IsPresenterKey(pMsg)) {
        if (IsNextPress(pMsg)) {
            OnOK();
        }
        return TRUE;
    }
    return CSkinDialog::PreTranslateMessage(pMsg);
}
