#include "app/BingoApp.h"

#include "ui/AnnounceText.h"
#include "ui/BingoDlg.h"
#include "ui/LastGameFile.h"

#include <string.h>

BEGIN_MESSAGE_MAP(CBingoApp, CWinApp)
ON_COMMAND(ID_HELP, CWinApp::OnHelp)
END_MESSAGE_MAP()

CBingoApp::CBingoApp() : CWinApp(NULL), m_nExitCode(0)
{
}

// Constructed in this order before the framework starts, destroyed in reverse at exit.
CBingoApp theApp;
CString g_announceText;

// "--continue" takes up the game kept in the profile file; without it a new game starts, and
// the kept game is replaced only once its first number is drawn or an announcement made.
BOOL CBingoApp::InitInstance()
{
    CLastGameFile gameFile(m_pszProfileName);
    SavedGame resumed;
    BOOL bResume = FALSE;
    if (strcmp(m_lpCmdLine, "--continue") == 0) {
        switch (gameFile.Load(resumed)) {
        case CLastGameFile::LOAD_OK:
            bResume = TRUE;
            break;
        case CLastGameFile::LOAD_NONE:
            break;
        case CLastGameFile::LOAD_FAILED:
            m_nExitCode = 1;
            return FALSE;
        }
    }

    CBingoDlg dlg(NULL);
    dlg.m_pResume = bResume ? &resumed : NULL;
    dlg.m_pGameFile = &gameFile;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    // The dialog is gone once this returns; nothing may point at it afterwards.
    m_pMainWnd = NULL;
    // FALSE: the program ends here without entering the framework's own message loop.
    return FALSE;
}

int CBingoApp::ExitInstance()
{
    return m_nExitCode;
}
