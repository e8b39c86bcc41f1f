#include "ui/AnnounceDlg.h"

#include "ui/AnnounceText.h"
#include "ui/Texts.h"

BEGIN_MESSAGE_MAP(CAnnounceDlg, CSkinDialog)
ON_STN_CLICKED(IDC_ANNOUNCE_TEXT, OnTextClicked)
ON_WM_CLOSE()
ON_MESSAGE(WM_DPICHANGED, OnDpiChanged)
END_MESSAGE_MAP()

CAnnounceDlg::CAnnounceDlg(CWnd* pParent) : CSkinDialog(IDD_ANNOUNCE, pParent), m_nTextTenths(0)
{
}

void CAnnounceDlg::DoDataExchange(CDataExchange* pDX)
{
    CSkinDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ANNOUNCE_TEXT, m_text);
}

BOOL CAnnounceDlg::OnInitDialog()
{
    CDialog::OnInitDialog();

    SetBitmap(IDB_BACKGROUND, SKIN_NO_TRANSPARENT);

    // The numbers are two bytes; every announcement is longer.
    m_nTextTenths = g_announceText.GetLength() < SHORT_TEXT_BYTES ? SHORT_TEXT_TENTHS : LONG_TEXT_TENTHS;
    m_fontText.CreatePointFont(m_nTextTenths, FACE_DISPLAY);
    m_text.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_fontText.GetSafeHandle()), TRUE);
    m_text.SetWindowText(g_announceText);
    return TRUE;
}

// The label covers the whole client area: a click anywhere closes the popup.
void CAnnounceDlg::OnTextClicked()
{
    OnCancel();
}

// The close box ends the popup as a dialog's does.
void CAnnounceDlg::OnClose()
{
    CSkinDialog::OnClose();
}

// The text's font is made at the DPI of its making: made again at the new one, given to the
// label, and the old one let go.
LRESULT CAnnounceDlg::OnDpiChanged(WPARAM wParam, LPARAM lParam)
{
    CSkinDialog::OnDpiChanged(wParam, lParam);
    CFont remade;
    remade.CreatePointFont(m_nTextTenths, FACE_DISPLAY);
    m_text.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(remade.GetSafeHandle()), TRUE);
    m_fontText.DeleteObject();
    m_fontText.Attach(remade.Detach());
    return 0;
}
