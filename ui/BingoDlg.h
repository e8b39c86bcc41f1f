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
    CFont m_fontLabel;  // 30-point Arial: title, START
    CFont m_fontBig;  // 85-point display face: big display
    CFont m_fontTitle;  // the display face for the title message, at the size it fits (LabelFontFor)
    CFont m_fontRemaining;  // Arial for the remaining count, at the size it fits (LabelFontFor)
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
    BOOL PreTranslateMessage(MSG* pMsg) override;  // a presenter remote's keys (PresenterKeys.cpp)

    afx_msg void OnPaint();
    afx_msg HCURSOR OnQueryDragIcon();
    afx_msg void OnStart();
    afx_msg void OnReach();
    afx_msg void OnBingo();
    afx_msg void OnQuestion();
    afx_msg LRESULT OnDpiChanged(WPARAM wParam, LPARAM lParam);  // BingoDpi.cpp
    DECLARE_MESSAGE_MAP()

    // A transparent label is hidden and shown again before it takes its new text, so the
    // background behind it is laid down afresh and the old text cannot show through.
    static void UpdateLabel(CStatic& label, LPCSTR lpszText);
    // The largest sizes of the label fonts, in tenths of a point.
    static constexpr int LABEL_TENTHS = 300;
    static constexpr int TITLE_MESSAGE_TENTHS = 850;
    // A message in the title label, on one line in the display face (LabelFontFor).
    void ShowTitleMessage(LPCSTR lpszMessage);
    // The remaining count, whole on one line (LabelFontFor).
    void ShowRemaining(LPCSTR lpszText);
    // font, made anew at the largest size up to nMaxTenths at which lpszText fits the label.
    CFont* LabelFontFor(CStatic& label, LPCSTR lpszText, int nMaxTenths, LPCSTR lpszFace, CFont& font);
    // An announcement: the title message in the display face, then the popup.
    void Announce(SavedGame::Title title, LPCSTR lpszTitleMessage, LPCSTR lpszPopupText);
    // The window as it stood once the popup of the resumed game's last draw had closed.
    void ShowResumedGame();
    // font made again at the DPI now set, and given to the controls that showed it.
    void RemakeFont(CFont& font, int nPointSize, LPCSTR lpszFaceName);
    // Keeps the game as it will stand once the popup now opening has closed, with nDrawn drawn.
    void KeepGame(int nDrawn);
};
