// CDialog: control binding, the ways a modal dialog ends, and nested modal dialogs.
#include <string>
#include <vector>

#include "platform/graphics/GdiObject.h"
#include "tests/platform/framework/FrameworkFixture.h"

namespace {

using bingo::test::framework::FrameworkTest;

class CBindDlg : public CDialog {
public:
    CBindDlg() : CDialog(bingo::test::framework::kDialogId) { }

    CButton m_a;
    CStatic m_label;
    bool m_unboundBeforeBase = false;
    bool m_boundAfterBase = false;
    bool m_routedThroughMap = false;
    HWND m_window = nullptr;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        CDialog::DoDataExchange(pDX);
        DDX_Control(pDX, bingo::test::framework::kButtonA, m_a);
        DDX_Control(pDX, bingo::test::framework::kNotifyLabel, m_label);
    }
    BOOL OnInitDialog() override
    {
        m_window = m_hWnd;
        m_unboundBeforeBase = m_a.m_hWnd == nullptr && m_label.m_hWnd == nullptr;
        CDialog::OnInitDialog();
        m_boundAfterBase = m_a.m_hWnd == ::GetDlgItem(m_hWnd, bingo::test::framework::kButtonA)
            && m_label.m_hWnd == ::GetDlgItem(m_hWnd, bingo::test::framework::kNotifyLabel) && m_a.m_hWnd != nullptr
            && CWnd::FromHandlePermanent(m_a.m_hWnd) == &m_a && CWnd::FromHandle(m_hWnd) == this;
        m_routedThroughMap
            = reinterpret_cast<WNDPROC>(::GetWindowLongPtr(m_a.m_hWnd, GWLP_WNDPROC)) == &CWnd::AfxWndProc;
        return TRUE;
    }
};

TEST_F(FrameworkTest, DdxControlBindsBeforeOnInitDialogGoesOn)
{
    CBindDlg dlg;
    ThenKey(VK_ESCAPE);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(dlg.m_unboundBeforeBase);
    EXPECT_TRUE(dlg.m_boundAfterBase);
    EXPECT_TRUE(dlg.m_routedThroughMap);
    // The windows are gone and nothing refers to them any more.
    EXPECT_FALSE(::IsWindow(dlg.m_window));
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    EXPECT_EQ(dlg.m_a.m_hWnd, nullptr);
    EXPECT_EQ(dlg.m_label.m_hWnd, nullptr);
    EXPECT_EQ(plat::window::WindowCount(), 0u);
}

class CEndDlg : public CDialog {
public:
    CEndDlg() : CDialog(bingo::test::framework::kDialogId) { }
    std::vector<std::string> m_log;
    HWND m_window = nullptr;

protected:
    BOOL OnInitDialog() override
    {
        m_window = m_hWnd;
        return CDialog::OnInitDialog();
    }
    void OnOK() override
    {
        m_log.push_back("OnOK");
        CDialog::OnOK();
    }
    void OnCancel() override
    {
        m_log.push_back("OnCancel");
        CDialog::OnCancel();
    }
    afx_msg void OnA() { EndDialog(42); }
    afx_msg void OnLabel() { EndDialog(43); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CEndDlg, CDialog)
ON_BN_CLICKED(bingo::test::framework::kButtonA, OnA)
ON_STN_CLICKED(bingo::test::framework::kNotifyLabel, OnLabel)
END_MESSAGE_MAP()

struct EndCase {
    const char* name;
    enum { Key, Click, CloseBox } action;
    int arg;
    INT_PTR result;
    std::vector<std::string> log;
};

class DialogEndTest : public FrameworkTest, public ::testing::WithParamInterface<EndCase> { };

TEST_P(DialogEndTest, DoModalReturnsTheResultAndTheWindowIsGone)
{
    const EndCase& c = GetParam();
    switch (c.action) {
    case EndCase::Key:
        ThenKey(static_cast<UINT>(c.arg));
        break;
    case EndCase::Click:
        ThenClick(c.arg);
        break;
    case EndCase::CloseBox:
        ThenCloseBox();
        break;
    }
    CEndDlg dlg;
    EXPECT_EQ(dlg.DoModal(), c.result);
    EXPECT_EQ(dlg.m_log, c.log);
    EXPECT_NE(dlg.m_window, nullptr);
    EXPECT_FALSE(::IsWindow(dlg.m_window));
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    EXPECT_TRUE(StepsUsedUp());
}

INSTANTIATE_TEST_SUITE_P(Ends, DialogEndTest,
    ::testing::Values(EndCase {"Escape", EndCase::Key, static_cast<int>(VK_ESCAPE), IDCANCEL, {"OnCancel"}},
        EndCase {"CloseBox", EndCase::CloseBox, 0, IDCANCEL, {"OnCancel"}},
        // Enter presses the focused push button (A, the first tab stop); IDOK without one.
        EndCase {"Enter", EndCase::Key, static_cast<int>(VK_RETURN), 42, {}},
        EndCase {"ButtonHandler", EndCase::Click, bingo::test::framework::kButtonA, 42, {}},
        EndCase {"NotifyLabel", EndCase::Click, bingo::test::framework::kNotifyLabel, 43, {}}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

class CTestApp : public CWinApp { };

class CInnerDlg : public CDialog {
public:
    explicit CInnerDlg(CWnd* pParent = nullptr) : CDialog(bingo::test::framework::kDialogId, pParent) { }
    HWND m_owner = nullptr;

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        m_owner = ::GetWindow(m_hWnd, GW_OWNER);
        return TRUE;
    }
};

class COuterDlg : public CDialog {
public:
    COuterDlg() : CDialog(bingo::test::framework::kDialogId) { }
    INT_PTR m_innerResult = 0;
    HWND m_innerOwner = nullptr;
    BOOL m_enabledAfterInner = FALSE;
    int m_innerRuns = 0;
    HWND m_window = nullptr;

protected:
    afx_msg void OnA()
    {
        m_window = m_hWnd;
        ++m_innerRuns;
        CInnerDlg inner;  // NULL parent: the application's main window owns it
        m_innerResult = inner.DoModal();
        m_innerOwner = inner.m_owner;
        m_enabledAfterInner = IsWindowEnabled();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(COuterDlg, CDialog)
ON_BN_CLICKED(bingo::test::framework::kButtonA, OnA)
END_MESSAGE_MAP()

TEST_F(FrameworkTest, NestedDoModalIsOwnedByTheMainWindowWhichIsDisabledMeanwhile)
{
    CTestApp app;
    COuterDlg outer;
    app.m_pMainWnd = &outer;
    ThenClick(bingo::test::framework::kButtonA);  // opens the inner dialog
    BOOL disabledDuringInner = FALSE;
    Then([&] {
        disabledDuringInner = outer.m_hWnd != nullptr && !::IsWindowEnabled(outer.m_hWnd);
        m_backend.Key(VK_ESCAPE);  // ends the inner dialog
    });
    ThenKey(VK_ESCAPE);  // ends the outer one
    EXPECT_EQ(outer.DoModal(), IDCANCEL);
    EXPECT_EQ(outer.m_innerRuns, 1);
    EXPECT_EQ(outer.m_innerResult, IDCANCEL);
    EXPECT_EQ(outer.m_innerOwner, outer.m_window);
    EXPECT_TRUE(disabledDuringInner);
    EXPECT_TRUE(outer.m_enabledAfterInner);
    EXPECT_EQ(plat::window::WindowCount(), 0u);
}

TEST_F(FrameworkTest, MainWindowWithoutAWindowIsNoOwner)
{
    // The main dialog itself runs with m_pMainWnd already naming it.
    CTestApp app;
    CInnerDlg main;
    app.m_pMainWnd = &main;
    ThenKey(VK_ESCAPE);
    EXPECT_EQ(main.DoModal(), IDCANCEL);
    EXPECT_EQ(main.m_owner, nullptr);
}

class CFontDlg : public CDialog {
public:
    CFontDlg() : CDialog(bingo::test::framework::kDialogId) { }
    CFont m_font;
    CButton m_a;

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, bingo::test::framework::kButtonA, m_a); }
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        m_font.CreatePointFont(200, "Arial");
        m_a.SetFont(&m_font);
        CClientDC dc(this);  // a window DC taken and given back
        dc.SetBkMode(TRANSPARENT);
        return TRUE;
    }
};

TEST_F(FrameworkTest, ObjectCountsAreBackAfterADialogWithAFont)
{
    const plat::gfx::ObjectCounts before = plat::gfx::LiveObjectCounts();
    {
        CFontDlg dlg;
        ThenKey(VK_ESCAPE);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }
    EXPECT_EQ(plat::gfx::LiveObjectCounts(), before);
}

TEST_F(FrameworkTest, MissingTemplateGivesMinusOne)
{
    CDialog dlg(4242u);
    EXPECT_EQ(dlg.DoModal(), -1);
    EXPECT_EQ(dlg.m_hWnd, nullptr);
}

}  // namespace
