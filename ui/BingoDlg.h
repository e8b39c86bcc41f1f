// CBingoDlg: the caller window. It owns the game, shows the grid of 75 numbers, the big
// display, the remaining count and the title, and carries START and the three announcements.
#pragma once

#include "app/res/resource.h"
#include "logic/CallerState.h"
#include "logic/SavedGame.h"
#include "skin/SkinDialog.h"
#include "ui/LastGameFile.h"

class CBingoDlg : public CSkinDialog {
public:
    explicit CBingoDlg(CWnd* pParent = NULL);

    enum { IDD = IDD_BINGO_DIALOG };

    CFont m_fontDrawn;  // 20-point Arial: a drawn number's button
    CFont m_fontLabel;  // 30-point Arial: title, START, remaining label
    CFont m_fontBig;  // 85-point display face: big display
    CFont m_fontTitle;  // the display face for the title message, at the size it fits (TitleFontFor)
    // The button of number n at index n (1 ... 75); index 0 is not used.
    CButton* m_pNumberButton[CallerState::NUMBER_COUNT + 1];
    CallerState m_state;
    CStatic m_title;
    CButton m_start;
    CStatic m_remaining;
    CButton m_bigNumber;
    CButton m_numberButton[CallerState::NUMBER_COUNT];  // IDC_NUMBER_FIRST ... in ID order
    HICON m_hIcon;  // shared, never freed
    // Set before DoModal: the game to take up instead of a new one (NULL: a new game), and the
    // file each draw and announcement keeps the game in (NULL: none).
    const SavedGame* m_pResume;
    CLastGameFile* m_pGameFile;
    SavedGame::Title m_titleShown;  // the message the title label shows

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    afx_msg void OnPaint();
    afx_msg HCURSOR OnQueryDragIcon();
    afx_msg void OnStart();
    afx_msg void OnReach();
    afx_msg void OnBingo();
    afx_msg void OnQuestion();
    DECLARE_MESSAGE_MAP()

    // A transparent label is hidden and shown again before it takes its new text, so the
    // background behind it is laid down afresh and the old text cannot show through.
    static void UpdateLabel(CStatic& label, LPCSTR lpszText);
    // A message in the title label, on one line in the display face (TitleFontFor).
    void ShowTitleMessage(LPCSTR lpszMessage);
    CFont* TitleFontFor(LPCSTR lpszMessage);
    // An announcement: the title message in the display face, then the popup.
    void Announce(SavedGame::Title title, LPCSTR lpszTitleMessage, LPCSTR lpszPopupText);
    // The window as it stood once the popup of the resumed game's last draw had closed.
    void ShowResumedGame();
    // Keeps the game as it will stand once the popup now opening has closed, with nDrawn drawn.
    void KeepGame(int nDrawn);
};
