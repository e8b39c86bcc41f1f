// The caller window's commands: START draws the next number, the three announcement buttons
// put a message in the title and on the popup.
#include "ui/AnnounceDlg.h"
#include "ui/AnnounceText.h"
#include "ui/BingoDlg.h"
#include "ui/Texts.h"

#include <string.h>

void CBingoDlg::OnStart()
{
    // START is disabled once the game is over; a click that still reached here must not draw.
    if (m_state.IsFinished()) {
        return;
    }
    // Disabled for the whole command: input aimed at it meanwhile is dropped.
    m_start.EnableWindow(FALSE);

    // Each frame is lit for its dwell. The thread sleeps meanwhile; the controls redraw at
    // once as their text and enabled state change, and Sleep presents them first.
    for (const auto& frame : m_state.RouletteFrames()) {
        m_bigNumber.SetWindowText(CallerState::NumberText(frame.number));
        m_pNumberButton[frame.number]->EnableWindow(TRUE);
        ::Sleep(static_cast<DWORD>(frame.dwell));
        m_pNumberButton[frame.number]->EnableWindow(FALSE);
    }

    const int number = m_state.NextNumber();
    CButton* pButton = m_pNumberButton[number];
    pButton->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_fontDrawn.GetSafeHandle()), TRUE);
    pButton->EnableWindow(TRUE);

    const CString numberText = CallerState::NumberText(number);
    g_announceText = numberText;

    // The number is out now, in front of the room: the game is kept as it will stand once the
    // popup has closed, the end's message in the title after the last number.
    if (m_state.m_drawn + 1 == CallerState::NUMBER_COUNT) {
        m_titleShown = SavedGame::TITLE_GAME_OVER;
    }
    KeepGame(m_state.m_drawn + 1);

    CAnnounceDlg dlg(NULL);
    dlg.DoModal();

    m_bigNumber.SetWindowText(numberText);
    m_state.Advance();

    if (m_state.IsFinished()) {
        ShowTitleMessage(TEXT_TITLE_GAME_OVER);
    }
    ShowRemaining(m_state.RemainingText());

    if (!m_state.IsFinished()) {
        m_start.EnableWindow(TRUE);
    }
}

void CBingoDlg::ShowTitleMessage(LPCSTR lpszMessage)
{
    CFont* pFont = LabelFontFor(m_title, lpszMessage, TITLE_MESSAGE_TENTHS, FACE_DISPLAY, m_fontTitle);
    m_title.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pFont->GetSafeHandle()), TRUE);
    UpdateLabel(m_title, lpszMessage);
}

void CBingoDlg::ShowRemaining(LPCSTR lpszText)
{
    CFont* pFont = LabelFontFor(m_remaining, lpszText, LABEL_TENTHS, FACE_ARIAL, m_fontRemaining);
    m_remaining.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pFont->GetSafeHandle()), TRUE);
    UpdateLabel(m_remaining, lpszText);
}

// The one place that sizes a label's text. At 85 points a title message of five full-width
// characters ("おつかれ～", "質問タイム") is wider than the title label, which then breaks it and
// cuts off its second line: the room would read "おつか". At 30 points "残り75枚" is 157-162
// pixels wide in a remaining label of 142 at 96 DPI, and 7-10 pixels of 残 and 枚 are cut at
// every scale. So a label's text takes the largest whole-point size up to nMaxTenths at which
// it fits the label's width, and stays on one line: 85 points for the shorter messages, about
// 78 for five full-width characters; about 27 points for the remaining count. The big number
// display and START keep their sizes. The font is made anew for each text, so the window
// holds as many fonts after any number of texts as after none.
CFont* CBingoDlg::LabelFontFor(CStatic& label, LPCSTR lpszText, int nMaxTenths, LPCSTR lpszFace, CFont& font)
{
    CRect rcLabel;
    label.GetClientRect(&rcLabel);
    // The label's sunken edge takes a pixel on each side of the text.
    const int cxText = rcLabel.Width() - 2;
    const int nLength = static_cast<int>(strlen(lpszText));

    CClientDC dc(&label);
    CFont* pOldFont = dc.SelectObject(&m_fontLabel);
    for (int nTenths = nMaxTenths; nTenths >= 10; nTenths -= 10) {
        CFont candidate;
        candidate.CreatePointFont(nTenths, lpszFace);
        dc.SelectObject(&candidate);
        const BOOL bFits = dc.GetTextExtent(lpszText, nLength).cx <= cxText;
        dc.SelectObject(&m_fontLabel);
        if (bFits || nTenths - 10 < 10) {
            font.DeleteObject();
            font.Attach(candidate.Detach());
            break;
        }
    }
    dc.SelectObject(pOldFont);
    return &font;
}

void CBingoDlg::Announce(SavedGame::Title title, LPCSTR lpszTitleMessage, LPCSTR lpszPopupText)
{
    ShowTitleMessage(lpszTitleMessage);
    m_titleShown = title;
    KeepGame(m_state.m_drawn);

    g_announceText = lpszPopupText;

    CAnnounceDlg dlg(NULL);
    dlg.DoModal();
}

void CBingoDlg::OnReach()
{
    Announce(SavedGame::TITLE_REACH, TEXT_TITLE_REACH, TEXT_POPUP_REACH);
}

void CBingoDlg::OnBingo()
{
    Announce(SavedGame::TITLE_BINGO, TEXT_TITLE_BINGO, TEXT_POPUP_BINGO);
}

void CBingoDlg::OnQuestion()
{
    Announce(SavedGame::TITLE_QUESTION, TEXT_TITLE_QUESTION, TEXT_POPUP_QUESTION);
}
