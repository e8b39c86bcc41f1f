// Message maps: routing to the most derived entry, chaining to base classes, and everything
// unmapped reaching the window's original procedure.
#include <string>
#include <vector>

#include "tests/platform/framework/FrameworkFixture.h"

namespace {

using bingo::test::framework::FrameworkTest;

// A window class whose own procedure answers a few messages with known values, so that a
// test can tell what Default() reached.
LRESULT ProbeProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND:
        // OnEraseBkgnd below adds one to this. A sender that gets 43 therefore went through the
        // map, while 42 means that this procedure answered directly.
        return 42;
    case WM_QUERYDRAGICON:
        return 0x1234;
    default:
        return ::DefWindowProc(hWnd, message, wParam, lParam);
    }
}

// May be called twice in one test. The second registration finds the class already there, and its
// result is not looked at because the existing class serves as well.
HWND CreateProbeWindow()
{
    // Each test starts from a reset window system, which forgets registered classes.
    WNDCLASS cls {};
    cls.lpfnWndProc = &ProbeProc;
    cls.lpszClassName = "FrameworkProbe";
    ::RegisterClass(&cls);
    return ::CreateWindowEx(0, "FrameworkProbe", "", WS_POPUP, 0, 0, 60, 40, nullptr, 0, nullptr, nullptr);
}

class CProbeWnd : public CWnd {
public:
    // Starts at a value that ProbeProc does not give for this message, so a handler that never ran
    // cannot pass for a correct result.
    LRESULT m_defaultErase = -1;
    std::vector<UINT> m_ctlColorKinds;
    HWND m_ctlColorHwnd = nullptr;  // the temporary object lives only while the message does

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* pDC)
    {
        // The base handler passes the current message on to the procedure the window had before it
        // was subclassed, so this yields ProbeProc's 42.
        m_defaultErase = CWnd::OnEraseBkgnd(pDC);
        return static_cast<BOOL>(m_defaultErase + 1);
    }
    afx_msg HBRUSH OnCtlColor(CDC*, CWnd* pWnd, UINT nCtlColor)
    {
        m_ctlColorKinds.push_back(nCtlColor);
        m_ctlColorHwnd = pWnd != nullptr ? pWnd->m_hWnd : nullptr;
        // A stock brush needs no deletion and gives the test a known handle to compare with the
        // message's result.
        return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CProbeWnd, CWnd)
ON_WM_ERASEBKGND()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

TEST_F(FrameworkTest, DefaultRunsTheOriginalProcedureAndReturnsItsResult)
{
    HWND hWnd = CreateProbeWindow();
    ASSERT_NE(hWnd, nullptr);
    CProbeWnd wnd;
    // The window exists before the object does. Subclassing puts the framework's procedure in
    // front of ProbeProc and keeps ProbeProc as the one to fall back on.
    ASSERT_TRUE(wnd.SubclassWindow(hWnd));

    EXPECT_EQ(::SendMessage(hWnd, WM_ERASEBKGND, 0, 0), 43);
    EXPECT_EQ(wnd.m_defaultErase, 42);
    // Unmapped: straight to the original procedure.
    EXPECT_EQ(::SendMessage(hWnd, WM_QUERYDRAGICON, 0, 0), 0x1234);
    ::SendMessage(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("caption"));
    CString text;
    wnd.GetWindowText(text);
    EXPECT_EQ(text, "caption");
    // Outside any message there is nothing to pass on.
    EXPECT_EQ(wnd.Default(), 0);
}

TEST_F(FrameworkTest, OneCtlColorEntryTakesEveryKind)
{
    HWND hWnd = CreateProbeWindow();
    CProbeWnd wnd;
    ASSERT_TRUE(wnd.SubclassWindow(hWnd));
    HWND other = CreateProbeWindow();

    // Pairs each message with the kind the handler must be told. All four go through the one
    // ON_WM_CTLCOLOR entry, so WM_CTLCOLORBTN, for example, has to arrive as CTLCOLOR_BTN.
    const std::vector<std::pair<UINT, UINT>> kinds {{WM_CTLCOLORSTATIC, CTLCOLOR_STATIC},
        {WM_CTLCOLORBTN, CTLCOLOR_BTN}, {WM_CTLCOLORDLG, CTLCOLOR_DLG}, {WM_CTLCOLORMSGBOX, CTLCOLOR_MSGBOX}};
    for (auto [message, kind] : kinds) {
        LRESULT brush = ::SendMessage(hWnd, message, 0, reinterpret_cast<LPARAM>(other));
        EXPECT_EQ(brush, reinterpret_cast<LRESULT>(::GetStockObject(NULL_BRUSH)));
        // Stops the test here if the handler did not run, because back() on an empty vector is
        // undefined.
        ASSERT_FALSE(wnd.m_ctlColorKinds.empty());
        EXPECT_EQ(wnd.m_ctlColorKinds.back(), kind) << "message " << message;
        // A window nobody attached comes as a temporary object for it.
        EXPECT_EQ(wnd.m_ctlColorHwnd, other);
    }
    // Being wrapped for the length of a message must not enter the window in the permanent map.
    EXPECT_EQ(CWnd::FromHandlePermanent(other), nullptr);
}

TEST_F(FrameworkTest, HandleMapFollowsTheWindowsLife)
{
    HWND hWnd = CreateProbeWindow();
    CProbeWnd wnd;
    ASSERT_TRUE(wnd.SubclassWindow(hWnd));
    EXPECT_EQ(CWnd::FromHandle(hWnd), &wnd);
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), &wnd);
    CWnd second;
    // The permanent map already leads from this handle to wnd, so a second object is refused.
    EXPECT_FALSE(second.Attach(hWnd)) << "one object per window";

    // The window goes first here. Its destruction must clear the object's handle and remove the
    // map entry while wnd is still alive.
    ASSERT_TRUE(::DestroyWindow(hWnd));
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
}

TEST_F(FrameworkTest, ObjectDestroyedBeforeItsWindowGivesTheWindowBack)
{
    HWND hWnd = CreateProbeWindow();
    {
        // The opposite order: the scope ends the object while the window lives on. The window must
        // get ProbeProc back, or later messages would go to an object that no longer exists.
        CProbeWnd wnd;
        ASSERT_TRUE(wnd.SubclassWindow(hWnd));
    }
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
    EXPECT_EQ(::SendMessage(hWnd, WM_ERASEBKGND, 0, 0), 42) << "the original procedure again";
    ::DestroyWindow(hWnd);
}

// A base dialog and a derived one, each with its own entries.
class CBaseDlg : public CDialog {
public:
    CBaseDlg() : CDialog(bingo::test::framework::kDialogId) { }
    std::vector<std::string> m_log;
    CPoint m_press;
    UINT m_pressFlags = 0;

protected:
    afx_msg void OnB() { m_log.push_back("base B"); }
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point)
    {
        m_pressFlags = nFlags;
        m_press = point;
        m_log.push_back("base press");
        CDialog::OnLButtonDown(nFlags, point);
    }
    // The derived class maps the same message, so this entry must lose. If it ran, its line would
    // show up in m_log and break the comparison at the end of the test.
    afx_msg HCURSOR OnQueryDragIcon()
    {
        m_log.push_back("base drag icon");
        return nullptr;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseDlg, CDialog)
ON_BN_CLICKED(bingo::test::framework::kButtonB, OnB)
ON_WM_LBUTTONDOWN()
ON_WM_QUERYDRAGICON()
END_MESSAGE_MAP()

class CDerivedDlg : public CBaseDlg {
public:
    // An arbitrary recognisable value. The test compares it and does not draw with it.
    HICON m_icon = reinterpret_cast<HICON>(static_cast<std::uintptr_t>(0x5150));
    // Collects the descriptions of checks that failed, so an empty list means success.
    std::vector<std::string> m_seenInInit;

protected:
    BOOL OnInitDialog() override
    {
        // Base initialisation comes first, then the messages are sent from here because the window
        // exists only while DoModal runs.
        CBaseDlg::OnInitDialog();
        auto expect = [this](bool ok, const char* what) {
            if (!ok) {
                m_seenInInit.push_back(what);
            }
        };
        expect(SendMessage(WM_QUERYDRAGICON) == reinterpret_cast<LRESULT>(m_icon), "derived entry wins");
        // The control ID goes in the low word and the notification code in the high word, as a
        // real button click would send them.
        SendMessage(WM_COMMAND, MAKEWPARAM(bingo::test::framework::kButtonA, BN_CLICKED));
        SendMessage(WM_COMMAND, MAKEWPARAM(bingo::test::framework::kButtonB, BN_CLICKED));
        // The position is packed with x in the low word and y in the high word, so the base
        // handler must receive CPoint(3, 4).
        SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 4));
        SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>("renamed"));
        CString caption;
        GetWindowText(caption);
        expect(caption == "renamed", "unmapped message reaches default processing");
        return TRUE;
    }
    afx_msg void OnA() { m_log.push_back("derived A"); }
    afx_msg HCURSOR OnQueryDragIcon() { return m_icon; }
    DECLARE_MESSAGE_MAP()
};

// The second argument is the link to the base map. Button B has no entry here and is found in
// CBaseDlg, while the drag icon query is answered here and the search stops.
BEGIN_MESSAGE_MAP(CDerivedDlg, CBaseDlg)
ON_BN_CLICKED(bingo::test::framework::kButtonA, OnA)
ON_WM_QUERYDRAGICON()
END_MESSAGE_MAP()

TEST_F(FrameworkTest, DerivedMapChainsToBaseAndThenToDefault)
{
    CDerivedDlg dlg;
    ThenKey(VK_ESCAPE);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // The message after the check is evaluated only on failure, so front() is not called on an
    // empty list.
    EXPECT_TRUE(dlg.m_seenInInit.empty()) << dlg.m_seenInInit.front();
    // The order is that of the messages sent in OnInitDialog. The missing "base drag icon" shows
    // that the derived entry kept the base one from running.
    EXPECT_EQ(dlg.m_log, (std::vector<std::string> {"derived A", "base B", "base press"}));
    EXPECT_EQ(dlg.m_press, CPoint(3, 4));
    EXPECT_EQ(dlg.m_pressFlags, MK_LBUTTON);
}

}  // namespace
