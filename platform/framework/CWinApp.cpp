#include "platform/framework/CWinApp.h"

#include "platform/framework/HandleMap.h"

namespace {

CWinApp*& TheApp()
{
    static CWinApp* app = nullptr;
    return app;
}

// A modal dialog's loop offers every message here first: the window it is for, and each of
// its parents up to its dialog, see it in PreTranslateMessage.
LRESULT MsgFilterHook(int code, WPARAM, LPARAM lParam)
{
    MSG* pMsg = reinterpret_cast<MSG*>(lParam);
    if (code != MSGF_DIALOGBOX || pMsg == nullptr || pMsg->hwnd == nullptr) {
        return 0;
    }
    HWND hWndStop = pMsg->hwnd;
    while (::GetParent(hWndStop) != nullptr && (::GetWindowLong(hWndStop, GWL_STYLE) & WS_CHILD) != 0) {
        hWndStop = ::GetParent(hWndStop);
    }
    return CWnd::WalkPreTranslateTree(hWndStop, pMsg);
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
    HHOOK hHook = ::SetWindowsHookEx(WH_MSGFILTER, &MsgFilterHook, nullptr, 0);
    int exitCode = 0;
    if (!app->InitInstance()) {
        // A dialog-based program's main window lived on InitInstance's stack: it is gone now.
        app->m_pMainWnd = nullptr;
        exitCode = app->ExitInstance();
    } else {
        exitCode = app->Run();
    }
    ::UnhookWindowsHookEx(hHook);
    plat::fw::DeleteTempObjects();
    return exitCode;
}
