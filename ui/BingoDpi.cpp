// CBingoDlg at a new DPI: the window system has laid the controls out again from the template;
// the fonts, made at the DPI of their making, are made again and given to the controls that
// showed them, and the labels sized to their text are sized again.
#include "ui/BingoDlg.h"

#include "ui/Texts.h"

LRESULT CBingoDlg::OnDpiChanged(WPARAM wParam, LPARAM lParam)
{
    CSkinDialog::OnDpiChanged(wParam, lParam);

    RemakeFont(m_fontDrawn, 200, FACE_ARIAL);
    RemakeFont(m_fontLabel, LABEL_TENTHS, FACE_ARIAL);
    RemakeFont(m_fontBig, 850, FACE_DISPLAY);

    // The title shows the template's text in the label font, or a message at the size it fits.
    CString text;
    if (reinterpret_cast<HFONT>(m_title.SendMessage(WM_GETFONT)) == m_fontTitle.GetSafeHandle()) {
        m_title.GetWindowText(text);
        CFont* pFont = LabelFontFor(m_title, text, TITLE_MESSAGE_TENTHS, FACE_DISPLAY, m_fontTitle);
        m_title.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pFont->GetSafeHandle()), TRUE);
    }
    m_remaining.GetWindowText(text);
    CFont* pFont = LabelFontFor(m_remaining, text, LABEL_TENTHS, FACE_ARIAL, m_fontRemaining);
    m_remaining.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pFont->GetSafeHandle()), TRUE);
    return 0;
}

// The font made again at the DPI now set, given to each control that showed it; the old one
// goes once none has it.
void CBingoDlg::RemakeFont(CFont& font, int nPointSize, LPCSTR lpszFaceName)
{
    CFont remade;
    remade.CreatePointFont(nPointSize, lpszFaceName);
    const HFONT hOld = static_cast<HFONT>(font.GetSafeHandle());
    for (HWND hChild = ::GetWindow(GetSafeHwnd(), GW_CHILD); hChild != NULL;
         hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        if (reinterpret_cast<HFONT>(::SendMessage(hChild, WM_GETFONT, 0, 0)) == hOld) {
            ::SendMessage(hChild, WM_SETFONT, reinterpret_cast<WPARAM>(remade.GetSafeHandle()), TRUE);
        }
    }
    font.DeleteObject();
    font.Attach(remade.Detach());
}
