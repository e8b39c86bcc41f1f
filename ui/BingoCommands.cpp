// The caller window's commands: START draws the next number, the three announcement buttons
// put a message in the title and on the popup.
#include "ui/AnnounceDlg.h"
#include "ui/AnnounceText.h"
#include "ui/BingoDlg.h"
#include "ui/Texts.h"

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

    CAnnounceDlg dlg(NULL);
    dlg.DoModal();

    m_bigNumber.SetWindowText(numberText);
    m_state.Advance();

    if (m_state.IsFinished()) {
        m_title.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_fontBig.GetSafeHandle()), TRUE);
        UpdateLabel(m_title, TEXT_TITLE_GAME_OVER);
    }
    UpdateLabel(m_remaining, m_state.RemainingText());

    if (!m_state.IsFinished()) {
        m_start.EnableWindow(TRUE);
    }
}

void CBingoDlg::Announce(LPCSTR lpszTitleMessage, LPCSTR lpszPopupText)
{
    m_title.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_fontBig.GetSafeHandle()), TRUE);
    UpdateLabel(m_title, lpszTitleMessage);

    g_announceText = lpszPopupText;

    CAnnounceDlg dlg(NULL);
    dlg.DoModal();
}

void CBingoDlg::OnReach()
{
    Announce(TEXT_TITLE_REACH, TEXT_POPUP_REACH);
}

void CBingoDlg::OnBingo()
{
    Announce(TEXT_TITLE_BINGO, TEXT_POPUP_BINGO);
}

void CBingoDlg::OnQuestion()
{
    Announce(TEXT_TITLE_QUESTION, TEXT_POPUP_QUESTION);
}
