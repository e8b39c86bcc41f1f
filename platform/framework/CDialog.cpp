#include "platform/framework/CDialog.h"

#include "platform/framework/AfxMsgMap.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/HandleMap.h"

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    if (pDX == nullptr || pDX->m_pDlgWnd == nullptr || rControl.m_hWnd != nullptr) {
        return;
    }
    HWND control = ::GetDlgItem(pDX->m_pDlgWnd->m_hWnd, nIDC);
    if (control != nullptr) {
        rControl.SubclassWindow(control);
    }
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCE(nIDTemplate)), m_nIDHelp(nIDTemplate), m_pParentWnd(pParentWnd)
{
}

CDialog::CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName),
      m_nIDHelp(lpszTemplateName != nullptr && IS_INTRESOURCE(lpszTemplateName) ? RESOURCE_ID(lpszTemplateName) : 0),
      m_pParentWnd(pParentWnd)
{
}

CDialog::~CDialog() = default;

INT_PTR CDialog::DoModal()
{
    // One window per object: a second DoModal while the first runs would bind it twice.
    if (m_inModal || m_hWnd != nullptr) {
        return -1;
    }
    HINSTANCE module = AfxFindResourceHandle(m_lpszTemplateName, RT_DIALOG);
    if (module == nullptr) {
        return -1;
    }
    HWND owner = m_pParentWnd != nullptr ? m_pParentWnd->m_hWnd : nullptr;
    if (owner == nullptr) {
        CWnd* main = AfxGetMainWnd();
        if (main != nullptr && main != this && ::IsWindow(main->m_hWnd)) {
            owner = main->m_hWnd;
        }
    }
    m_inModal = true;
    INT_PTR result
        = ::DialogBoxParam(module, m_lpszTemplateName, owner, &CDialog::AfxDlgProc, reinterpret_cast<LPARAM>(this));
    m_inModal = false;
    // The window is gone; the object must not keep its handle even if the system never said so.
    if (m_hWnd != nullptr) {
        UnsubclassWindow();
    }
    plat::fw::ForgetDeadWindows();
    return result;
}

INT_PTR CDialog::AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_INITDIALOG) {
        return FALSE;
    }
    auto* dialog = reinterpret_cast<CDialog*>(lParam);
    if (dialog == nullptr || !dialog->m_inModal) {
        return FALSE;
    }
    // Default() during OnInitDialog comes back here through the dialog's own procedure.
    if (dialog->m_hWnd == hWnd) {
        return TRUE;
    }
    if (!dialog->SubclassWindow(hWnd)) {
        return FALSE;
    }
    plat::fw::MessageScope scope(hWnd, message, wParam, lParam);
    return dialog->OnInitDialog();
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange exchange(this, bSaveAndValidate);
    DoDataExchange(&exchange);
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*)
{
}

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl)
{
    if (pWndCtrl != nullptr && pWndCtrl->m_hWnd != nullptr) {
        ::SetFocus(pWndCtrl->m_hWnd);
    }
}

void CDialog::EndDialog(int nResult)
{
    ::EndDialog(m_hWnd, nResult);
}

void CDialog::OnOK()
{
    if (!UpdateData(TRUE)) {
        return;
    }
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

BOOL CDialog::OnCmdMsg(UINT nID, int nCode)
{
    if (CWnd::OnCmdMsg(nID, nCode)) {
        return TRUE;
    }
    // Commands the dialog does not take go on to the application (ID_HELP and the like).
    CWinApp* app = AfxGetApp();
    return app != nullptr && app->OnCmdMsg(nID, nCode);
}

HBRUSH CDialog::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    HBRUSH brush = CWnd::OnCtlColor(pDC, pWnd, nCtlColor);
    return brush != nullptr ? brush : ::GetSysColorBrush(COLOR_BTNFACE);
}
