// A small program on the real entry (the SDL main): a dialog from a template with a button
// that counts clicks and one that runs a nested modal dialog. It says what happens on standard
// output, one line each, so that a test driving it from outside can follow.
#include <cstdio>

#include "platform/framework/Afx.h"

namespace {

constexpr UINT kMainId = 9201;
constexpr UINT kNestedId = 9202;
constexpr int kClickId = 1001;
constexpr int kNestedButtonId = 1002;
constexpr COLORREF kBackground = RGB(0x20, 0x80, 0xC0);

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;

// "MS UI Gothic" 9 points has base units 6 x 12: a 160 x 100 template is 240 x 150 pixels.
constexpr DialogItemTemplate kMainItems[] = {
    {"BUTTON", "Click", kClickId, 10, 10, 50, 14, kChild | BS_PUSHBUTTON, 0},
    {"BUTTON", "Nested", kNestedButtonId, 10, 40, 50, 14, kChild | BS_PUSHBUTTON, 0},
};
constexpr DialogTemplate kMain {kDialogStyle, 0, 0, 0, 160, 100, "SdlTestMain", "MS UI Gothic", 9, 0, 0, 1, kMainItems};
constexpr DialogItemTemplate kNestedItems[] = {
    {"BUTTON", "OK", IDOK, 10, 10, 40, 14, kChild | BS_DEFPUSHBUTTON, 0},
};
constexpr DialogTemplate kNested {
    kDialogStyle, 0, 120, 0, 60, 40, "SdlTestNested", "MS UI Gothic", 9, 0, 0, 1, kNestedItems};

const ResourceEntry kResources[] = {
    {RT_DIALOG, kMainId, &kMain, sizeof(DialogTemplate)},
    {RT_DIALOG, kNestedId, &kNested, sizeof(DialogTemplate)},
};
const ResourceRegistration kRegistration {kResources};

void Say(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

class CNestedDlg : public CDialog {
public:
    CNestedDlg() : CDialog(kNestedId) { }
};

class CMainDlg : public CDialog {
public:
    CMainDlg() : CDialog(kMainId) { }

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        Say("ready");
        return TRUE;
    }
    afx_msg BOOL OnEraseBkgnd(CDC* pDC)
    {
        CRect client;
        GetClientRect(&client);
        pDC->FillSolidRect(&client, kBackground);
        return TRUE;
    }
    afx_msg void OnClick() { Say("click"); }
    afx_msg void OnNested()
    {
        CNestedDlg nested;
        const INT_PTR result = nested.DoModal();
        std::printf("nested %d\n", static_cast<int>(result));
        std::fflush(stdout);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMainDlg, CDialog)
ON_WM_ERASEBKGND()
ON_BN_CLICKED(kClickId, OnClick)
ON_BN_CLICKED(kNestedButtonId, OnNested)
END_MESSAGE_MAP()

class CTestDialogApp : public CWinApp {
public:
    BOOL InitInstance() override
    {
        CMainDlg dlg;
        m_pMainWnd = &dlg;
        const INT_PTR result = dlg.DoModal();
        std::printf("result %d\n", static_cast<int>(result));
        std::fflush(stdout);
        m_pMainWnd = nullptr;
        return FALSE;
    }
};

CTestDialogApp theApp;

}  // namespace
