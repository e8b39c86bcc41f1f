#include "app/BingoApp.h"

#include "ui/AnnounceText.h"
#include "ui/BingoDlg.h"

BEGIN_MESSAGE_MAP(CBingoApp, CWinApp)
ON_COMMAND(ID_HELP, CWinApp::OnHelp)
END_MESSAGE_MAP()

CBingoApp::CBingoApp() : CWinApp(NULL)
{
}

// Constructed in this order before the framework starts, destroyed in reverse at exit.
CBingoApp theApp;
CString g_announceText;

BOOL CBingoApp::InitInstance()
{
    CBingoDlg dlg(NULL);
    m_pMainWnd = &dlg;
    dlg.DoModal();
    // The dialog is gone once this returns; nothing may point at it afterwards.
    m_pMainWnd = NULL;
    // FALSE: the program ends here without entering the framework's own message loop.
    return FALSE;
}
