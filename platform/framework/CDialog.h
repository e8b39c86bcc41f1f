// CDialog: a modal dialog from a dialog template, with control binding (DDX_Control).
//
// DoModal runs the window system's modal dialog: the framework's dialog procedure attaches and
// subclasses the window on WM_INITDIALOG and calls OnInitDialog, whose CDialog part binds the
// controls (UpdateData(FALSE) -> DoDataExchange) before the derived class goes on. IDOK and
// IDCANCEL commands (Enter, Escape, the close box) reach the virtual OnOK and OnCancel.
#pragma once

#include "platform/framework/CWnd.h"

class CDialog;

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate) : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) { }

    BOOL m_bSaveAndValidate;  // TRUE: controls to members; FALSE: members to controls
    CWnd* m_pDlgWnd;
};

// Attaches rControl to the dialog's control nIDC and routes its messages through rControl's
// map. An object already bound is left as it is; a missing control leaves it unbound.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

class CDialog : public CWnd {
public:
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    explicit CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // EndDialog's result, or -1 when the dialog could not be made.
    virtual INT_PTR DoModal();
    void EndDialog(int nResult);
    // Moves the focus to a control of the dialog, as a Tab to it would (the default rim goes with it).
    void GotoDlgCtrl(CWnd* pWndCtrl);
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    virtual BOOL OnInitDialog();

protected:
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange* pDX);
    BOOL OnCmdMsg(UINT nID, int nCode) override;

    // The dialog face brush: what default processing gives, the face colour's brush if none.
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);

    LPCSTR m_lpszTemplateName;
    UINT m_nIDHelp;
    CWnd* m_pParentWnd;

private:
    static INT_PTR AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    bool m_inModal = false;

    DECLARE_MESSAGE_MAP()
};
