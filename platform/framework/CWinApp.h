// CWinApp: the application object, and the framework's entry.
//
// The program defines one global CWinApp-derived object; its constructor makes it the
// application (AfxGetApp). The program's main() installs a display backend and calls
// AfxWinMain, which calls InitInstance once: FALSE ends the program (ExitInstance's code),
// TRUE runs the message loop until WM_QUIT. The entry has checked the command line; what of it
// is the program's own (m_lpCmdLine) and the file the program keeps its state in
// (m_pszProfileName) are set before InitInstance.
#pragma once

#include "platform/api/Resource.h"
#include "platform/framework/CWnd.h"

class CWinApp : public CCmdTarget {
public:
    explicit CWinApp(LPCSTR lpszAppName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance();
    // The process's exit code: WM_QUIT's code after Run, 0 when there was no loop.
    virtual int ExitInstance();
    virtual int Run();

    CWnd* m_pMainWnd = nullptr;
    LPCSTR m_pszAppName;
    HINSTANCE m_hInstance;
    // The program's own options, as one line ("--continue"); empty when none were given.
    LPCSTR m_lpCmdLine = "";
    // The file the program keeps its state in from run to run; NULL when it is to keep none.
    LPCSTR m_pszProfileName = nullptr;

    // The standard help command; the program has no help to show.
    afx_msg void OnHelp();

protected:
    MSG m_msgCur {};

    DECLARE_MESSAGE_MAP()
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
// The module that holds the resource of that name and type. Every resource is built into the
// program, so this is the program's module; NULL when the program holds no such resource.
HINSTANCE AfxFindResourceHandle(LPCSTR lpszName, LPCSTR lpszType);

// The framework's entry: 1 when the program defines no application object.
int AfxWinMain(LPCSTR lpCmdLine = "", LPCSTR lpszProfileName = nullptr);
