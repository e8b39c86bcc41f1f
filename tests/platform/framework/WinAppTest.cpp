// The framework's entry and the application object.
#include "tests/platform/framework/FrameworkFixture.h"

namespace {

using bingo::test::framework::FrameworkTest;

// Exercises AfxWinMain and the routing of commands to the application object. The object makes
// itself known when it is constructed, so each test creates it as a local before calling the entry
// or opening a dialog. The counters show how often the framework called each override, and the
// value given to the constructor decides whether InitInstance lets the message loop start.
class CCountingApp : public CWinApp {
public:
    explicit CCountingApp(BOOL init) : m_init(init) { }
    BOOL m_init;
    int m_initCalls = 0;
    int m_exitCalls = 0;
    int m_helpCalls = 0;

    BOOL InitInstance() override
    {
        ++m_initCalls;
        // The quit message is posted before the loop starts, so the loop ends at once and 5
        // becomes the result of AfxWinMain.
        if (m_init) {
            ::PostQuitMessage(5);
        }
        return m_init;
    }
    int ExitInstance() override
    {
        ++m_exitCalls;
        return CWinApp::ExitInstance();
    }

protected:
    afx_msg void OnAppHelp() { ++m_helpCalls; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCountingApp, CWinApp)
ON_COMMAND(ID_HELP, OnAppHelp)
END_MESSAGE_MAP()

class CHelpApp : public CWinApp {
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CHelpApp, CWinApp)
ON_COMMAND(ID_HELP, CWinApp::OnHelp)
END_MESSAGE_MAP()

TEST_F(FrameworkTest, WithoutAnApplicationTheEntryFails)
{
    ASSERT_EQ(AfxGetApp(), nullptr);
    EXPECT_EQ(AfxWinMain(), 1);
}

TEST_F(FrameworkTest, InitInstanceFalseEndsWithoutALoop)
{
    CCountingApp app(FALSE);
    EXPECT_EQ(AfxGetApp(), &app);
    EXPECT_EQ(AfxWinMain(), 0);
    EXPECT_EQ(app.m_initCalls, 1);
    EXPECT_EQ(app.m_exitCalls, 1);
}

TEST_F(FrameworkTest, InitInstanceTrueRunsTheLoopUntilQuit)
{
    CCountingApp app(TRUE);
    EXPECT_EQ(AfxWinMain(), 5);
    EXPECT_EQ(app.m_initCalls, 1);
    EXPECT_EQ(app.m_exitCalls, 1);
}

TEST_F(FrameworkTest, CommandsADialogDoesNotTakeReachTheApplication)
{
    CCountingApp app(FALSE);
    CDialog dlg(bingo::test::framework::kDialogId);
    // The dialog has no entry for ID_HELP, so the command must travel on to the application's map.
    // Escape then ends the dialog.
    Then([&] {
        ::SendMessage(dlg.m_hWnd, WM_COMMAND, MAKEWPARAM(ID_HELP, 0), 0);
        m_backend.Key(VK_ESCAPE);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(app.m_helpCalls, 1);
}

TEST_F(FrameworkTest, HelpCommandOfTheFrameworkDoesNothing)
{
    CHelpApp app;
    // The result says whether an entry was found, not whether it had an effect. The next ID has no
    // entry and gives FALSE.
    EXPECT_TRUE(app.OnCmdMsg(ID_HELP, 0));
    EXPECT_FALSE(app.OnCmdMsg(ID_HELP + 1, 0));
}

TEST_F(FrameworkTest, ResourceHandleOnlyForResourcesTheProgramHolds)
{
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(bingo::test::framework::kDialogId), RT_DIALOG),
        ::GetModuleHandle(nullptr));
    // The ID exists but under another type, so both must match.
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(bingo::test::framework::kDialogId), RT_BITMAP), nullptr);
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(4242), RT_DIALOG), nullptr);
}

}  // namespace
