#include "platform/framework/CWinApp.h"

#include "platform/framework/HandleMap.h"

namespace {

CWinApp*& TheApp()
{
    static CWinApp* app = nullptr;
    return app;
}

}  // namespace

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCSTR lpszAppName) : m_pszAppName(lpszAppName), m_hInstance(nullptr)
{
    TheApp() = this;
}

CWinApp::~CWinApp()
{
    if (TheApp() == this) {
        TheApp() = nullptr;
    }
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::ExitInstance()
{
    return static_cast<int>(m_msgCur.wParam);
}

int CWinApp::Run()
{
    while (::GetMessage(&m_msgCur, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&m_msgCur);
        ::DispatchMessage(&m_msgCur);
        plat::fw::DeleteTempObjects();
    }
    return ExitInstance();
}

void CWinApp::OnHelp()
{
}

CWinApp* AfxGetApp()
{
    return TheApp();
}

CWnd* AfxGetMainWnd()
{
    CWinApp* app = AfxGetApp();
    return app != nullptr ? app->m_pMainWnd : nullptr;
}

HINSTANCE AfxGetInstanceHandle()
{
    CWinApp* app = AfxGetApp();
    return app != nullptr && app->m_hInstance != nullptr ? app->m_hInstance : ::GetModuleHandle(nullptr);
}

HINSTANCE AfxGetResourceHandle()
{
    return ::GetModuleHandle(nullptr);
}

HINSTANCE AfxFindResourceHandle(LPCSTR lpszName, LPCSTR lpszType)
{
    HINSTANCE module = AfxGetResourceHandle();
    return ::FindResourceEntry(module, lpszName, lpszType) != nullptr ? module : nullptr;
}

int AfxWinMain(LPCSTR lpCmdLine, LPCSTR lpszProfileName)
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr) {
        return 1;
    }
    app->m_lpCmdLine = lpCmdLine != nullptr ? lpCmdLine : "";
    app->m_pszProfileName = lpszProfileName;
    if (app->m_hInstance == nullptr) {
        app->m_hInstance = ::GetModuleHandle(nullptr);
    }
    int exitCode = 0;
    if (!app->InitInstance()) {
        // A dialog-based program's main window lived on InitInstance's stack: it is gone now.
        app->m_pMainWnd = nullptr;
        exitCode = app->ExitInstance();
    } else {
        exitCode = app->Run();
    }
    plat::fw::DeleteTempObjects();
    return exitCode;
}
