// CAnnounceDlg: the full-window popup that shows g_announceText in the display face until the
// host clicks it (or presses Enter or Escape, or uses the close box).
#pragma once

#include "app/res/resource.h"
#include "skin/SkinDialog.h"

class CAnnounceDlg : public CSkinDialog {
public:
    explicit CAnnounceDlg(CWnd* pParent = NULL);

    enum { IDD = IDD_ANNOUNCE };

    // Texts shorter than this many bytes (the numbers) get the big size.
    static constexpr int SHORT_TEXT_BYTES = 3;
    static constexpr int SHORT_TEXT_TENTHS = 3200;
    static constexpr int LONG_TEXT_TENTHS = 1200;

    CFont m_fontText;
    int m_nTextTenths;  // the size m_fontText was made at, for a new DPI
    CStatic m_text;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;  // a presenter remote's keys (PresenterKeys.cpp)

    afx_msg void OnTextClicked();
    afx_msg void OnClose();
    afx_msg LRESULT OnDpiChanged(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
