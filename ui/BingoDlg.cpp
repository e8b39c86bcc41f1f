// CBingoDlg: opening the caller window, painting it minimised, and closing it.
// The commands are in BingoCommands.cpp.
#include "ui/BingoDlg.h"

#include "ui/Texts.h"

BEGIN_MESSAGE_MAP(CBingoDlg, CSkinDialog)
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
ON_BN_CLICKED(IDC_REACH, OnReach)
ON_BN_CLICKED(IDC_BINGO, OnBingo)
ON_BN_CLICKED(IDC_START, OnStart)
ON_BN_CLICKED(IDC_QUESTION, OnQuestion)
ON_MESSAGE(WM_DPICHANGED, OnDpiChanged)
END_MESSAGE_MAP()

CBingoDlg::CBingoDlg(CWnd* pParent)
    : CSkinDialog(IDD_BINGO_DIALOG, pParent), m_pResume(NULL), m_pGameFile(NULL),
      m_titleShown(SavedGame::TITLE_TEMPLATE)
{
    for (CButton*& pButton : m_pNumberButton) {
        pButton = NULL;
    }
    HINSTANCE hInstance = AfxFindResourceHandle(MAKEINTRESOURCE(IDR_MAINFRAME), RT_GROUP_ICON);
    m_hIcon = ::LoadIcon(hInstance, MAKEINTRESOURCE(IDR_MAINFRAME));
}

void CBingoDlg::DoDataExchange(CDataExchange* pDX)
{
    CSkinDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TITLE, m_title);
    DDX_Control(pDX, IDC_START, m_start);
    DDX_Control(pDX, IDC_REMAINING, m_remaining);
    DDX_Control(pDX, IDC_BIG_NUMBER, m_bigNumber);
    for (int i = 0; i < CallerState::NUMBER_COUNT; ++i) {
        DDX_Control(pDX, IDC_NUMBER_FIRST + i, m_numberButton[i]);
    }
}

BOOL CBingoDlg::OnInitDialog()
{
    CDialog::OnInitDialog();

    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));

    SetBitmap(IDB_BACKGROUND, SKIN_NO_TRANSPARENT);

    m_fontDrawn.CreatePointFont(200, FACE_ARIAL);
    m_fontLabel.CreatePointFont(LABEL_TENTHS, FACE_ARIAL);
    m_fontBig.CreatePointFont(850, FACE_DISPLAY);
    m_fontTitle.CreatePointFont(TITLE_MESSAGE_TENTHS, FACE_DISPLAY);

    if (m_pResume != NULL) {
        m_state.ResumeGame(m_pResume->m_dwSeed, m_pResume->m_nDrawn);
    } else {
        m_state.NewGame();
    }

    for (int n = 1; n <= CallerState::NUMBER_COUNT; ++n) {
        m_pNumberButton[n] = &m_numberButton[n - 1];
    }

    const WPARAM hLabelFont = reinterpret_cast<WPARAM>(m_fontLabel.GetSafeHandle());
    CString remaining;
    m_remaining.GetWindowText(remaining);
    m_remaining.SendMessage(WM_SETFONT,
        reinterpret_cast<WPARAM>(
            LabelFontFor(m_remaining, remaining, LABEL_TENTHS, FACE_ARIAL, m_fontRemaining)->GetSafeHandle()),
        TRUE);
    m_start.SendMessage(WM_SETFONT, hLabelFont, TRUE);
    m_title.SendMessage(WM_SETFONT, hLabelFont, TRUE);
    m_bigNumber.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_fontBig.GetSafeHandle()), TRUE);

    if (m_pResume != NULL) {
        ShowResumedGame();
        return FALSE;  // ShowResumedGame put the focus where the game left it
    }
    return TRUE;
}

// What the draws and announcements of the game so far left on the window: the numbers lit in
// the drawn numbers' font, the last one on the big display, the count, the title's message, and
// START with the focus (or, at the end, disabled, the focus on the window itself, as the end of
// a game leaves it).
void CBingoDlg::ShowResumedGame()
{
    const WPARAM hDrawnFont = reinterpret_cast<WPARAM>(m_fontDrawn.GetSafeHandle());
    for (int i = 0; i < m_state.m_drawn; ++i) {
        CButton* pButton = m_pNumberButton[m_state.m_order[i]];
        pButton->SendMessage(WM_SETFONT, hDrawnFont, TRUE);
        pButton->EnableWindow(TRUE);
    }
    if (m_state.m_drawn > 0) {
        m_bigNumber.SetWindowText(CallerState::NumberText(m_state.m_order[m_state.m_drawn - 1]));
        ShowRemaining(m_state.RemainingText());
    }
    static const LPCSTR titles[] = {NULL, TEXT_TITLE_REACH, TEXT_TITLE_BINGO, TEXT_TITLE_QUESTION, TEXT_TITLE_GAME_OVER};
    m_titleShown = m_pResume->m_title;
    if (titles[m_titleShown] != NULL) {
        ShowTitleMessage(titles[m_titleShown]);
    }
    if (m_state.IsFinished()) {
        m_start.EnableWindow(FALSE);
        SetFocus();
    } else {
        GotoDlgCtrl(&m_start);
    }
}

void CBingoDlg::KeepGame(int nDrawn)
{
    if (m_pGameFile == NULL) {
        return;
    }
    SavedGame game;
    game.m_dwSeed = m_state.m_dwSeed;
    game.m_nDrawn = nDrawn;
    game.m_title = m_titleShown;
    m_pGameFile->Store(game);
}

void CBingoDlg::OnPaint()
{
    if (IsIconic()) {
        CPaintDC dc(this);
        SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);

        const int cxIcon = ::GetSystemMetrics(SM_CXICON);
        const int cyIcon = ::GetSystemMetrics(SM_CYICON);
        CRect rect;
        GetClientRect(&rect);
        const int x = (rect.Width() - cxIcon + 1) / 2;
        const int y = (rect.Height() - cyIcon + 1) / 2;
        dc.DrawIcon(x, y, m_hIcon);
    } else {
        CSkinDialog::OnPaint();
    }
}

HCURSOR CBingoDlg::OnQueryDragIcon()
{
    return static_cast<HCURSOR>(m_hIcon);
}

void CBingoDlg::OnOK()
{
    CDialog::OnOK();
}

void CBingoDlg::OnCancel()
{
    CDialog::OnCancel();
}

void CBingoDlg::UpdateLabel(CStatic& label, LPCSTR lpszText)
{
    label.ShowWindow(SW_HIDE);
    label.ShowWindow(SW_SHOW);
    label.SetWindowText(lpszText);
}
