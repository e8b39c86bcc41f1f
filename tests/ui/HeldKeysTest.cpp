// The caller by the keyboard: Enter presses the focused button, so a game can be played with
// Enter alone, and a key held across a popup's opening or closing acts once, in the window
// that had the keyboard when it went down. A held Escape on the number used to close the
// popup and then, by its repeats, the caller itself.
#include "app/res/resource.h"
#include "platform/api/User.h"
#include "tests/ui/GameHarness.h"

namespace bingo::test::game {
namespace {

using plat::display::InputKind;
using plat::headless::HeadlessBackend;
using plat::window::ChangeKind;

constexpr UINT kMain = IDD_BINGO_DIALOG;
constexpr UINT kPopup = IDD_ANNOUNCE;

class HeldKeys : public GameFixture {
protected:
    void ThenKey(UINT vk)
    {
        Then([this, vk] {
            Key(vk);
            return true;
        });
    }
    // Holds vk down from now: the press, auto-repeats every 33 ms from 500 ms on, and the
    // release after holdMs, all aimed at the window that has the keyboard now, as the desktop
    // would aim them. The window system re-aims what reaches a disabled owner at its popup.
    void Hold(UINT vk, std::uint32_t holdMs)
    {
        const plat::display::WindowId id = plat::window::BackendWindowOf(Active());
        const std::uint32_t now = m_backend.Now();
        m_backend.PostInput(HeadlessBackend::KeyEvent(InputKind::KeyDown, id, vk));
        for (std::uint32_t t = 500; t < holdMs; t += 33)
            m_backend.PostInputAt(now + t, HeadlessBackend::KeyEvent(InputKind::KeyDown, id, vk, false, true));
        m_releasedAt = now + holdMs;
        m_backend.PostInputAt(m_releasedAt, HeadlessBackend::KeyEvent(InputKind::KeyUp, id, vk));
    }
    // A step that lets the rest of the hold pass while the program waits.
    void ThenLetGo()
    {
        Then([this] {
            if (m_backend.Now() <= m_releasedAt)
                m_backend.AdvanceTime(m_releasedAt - m_backend.Now() + 1);
            return true;
        });
    }
    std::uint32_t m_releasedAt = 0;
    std::size_t PopupsCreated() const { return Filter(ChangeKind::Create, kPopup, -1).size(); }
    // The buttons of the main window drawn as the default, by ID.
    std::vector<int> Rims(HWND main) const
    {
        std::vector<int> rims;
        for (int id : {IDC_BIG_NUMBER, IDC_START, IDC_REACH, IDC_BINGO, IDC_QUESTION})
            if ((GetWindowLong(::GetDlgItem(main, id), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
                rims.push_back(id);
        return rims;
    }
};

// Tab to START and Enter draws; Enter closes the number; Enter draws again, 75 times. The
// default rim is on the focused push button, and back on the big display while START is
// disabled (the roulette, the end of the game).
TEST_F(HeldKeys, AWholeGameWithTabAndEnterAlone)
{
    HWND main = nullptr;
    Then([this, &main] {
        main = Active();
        EXPECT_EQ(Rims(main), std::vector<int> {IDC_BIG_NUMBER});
        Key(VK_TAB);
        return true;
    });
    for (int draw = 0; draw < CallerState::NUMBER_COUNT; ++draw) {
        Then([this, &main, draw] {
            EXPECT_EQ(ActiveTemplate(), kMain) << "draw " << draw + 1;
            EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), IDC_START) << "draw " << draw + 1;
            EXPECT_EQ(Rims(main), std::vector<int> {IDC_START}) << "draw " << draw + 1;
            Key(VK_RETURN);
            return true;
        });
        Then([this, &main, draw] {
            EXPECT_EQ(ActiveTemplate(), kPopup) << "draw " << draw + 1;
            EXPECT_EQ(Rims(main), std::vector<int> {IDC_BIG_NUMBER}) << "START is disabled meanwhile";
            Key(VK_RETURN);
            return true;
        });
    }
    Then([this, &main] {
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(main, IDC_START)));
        EXPECT_EQ(Rims(main), std::vector<int> {IDC_BIG_NUMBER});
        // Shift+Tab from the frame reaches an announcement; Enter on it announces.
        Key(VK_TAB, true);
        return true;
    });
    Then([this, &main] {
        EXPECT_EQ(Rims(main), std::vector<int> {::GetDlgCtrlID(::GetFocus())});
        Key(VK_RETURN);
        return true;
    });
    ThenKey(VK_RETURN);  // closes the announcement
    ThenKey(VK_ESCAPE);
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(PopupsCreated(), 76u);
}

// Each key held for longer than the roulette and the popup, across a popup's opening or its
// closing, does what one press does and no more.
TEST_F(HeldKeys, AKeyHeldAcrossAPopupActsOnce)
{
    struct Case {
        const char* what;
        bool popupFirst;  // the key goes down on a reach popup, else on the main window
        UINT vk;
        bool clickCloses;  // the popup is closed by a click while the key is held
        std::size_t popups;  // created by the end
        UINT activeAfter;  // where input goes once the key is released
    };
    const Case cases[] = {
        // Enter on START draws; its repeats do not close the number.
        {"Enter on START", false, VK_RETURN, false, 1, kPopup},
        // Space on START draws when let go, once.
        {"Space on START", false, VK_SPACE, false, 1, kPopup},
        // Escape closes the popup; its repeats do not close the caller.
        {"Escape on the popup", true, VK_ESCAPE, false, 1, kMain},
        // Enter closes the popup; its repeats do not press the button that has the focus again.
        {"Enter on the popup", true, VK_RETURN, false, 1, kMain},
        // Space does nothing on the popup, and nothing on the focused button once it is closed.
        {"Space on the popup, closed by a click", true, VK_SPACE, true, 1, kMain},
        // Tab's repeats move no focus in the main window once the popup is closed.
        {"Tab on the popup, closed by a click", true, VK_TAB, true, 1, kMain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_events.clear();
        ThenKey(VK_TAB);  // to START
        if (c.popupFirst) {
            Then([this] {
                ClickControl(IDC_REACH);
                return true;
            });
        }
        Then([this, &c] {
            Hold(c.vk, 12000);
            if (c.clickCloses)
                m_backend.Click(plat::window::BackendWindowOf(Active()), POINT {10, 10});
            return true;
        });
        ThenLetGo();
        Then([this, &c] {
            EXPECT_GT(m_backend.Now(), m_releasedAt) << "the whole hold was taken";
            EXPECT_EQ(ActiveTemplate(), c.activeAfter);
            EXPECT_EQ(PopupsCreated(), c.popups);
            if (ActiveTemplate() == kPopup)
                Key(VK_RETURN);
            return true;
        });
        Then([this, &c] {
            EXPECT_EQ(ActiveTemplate(), kMain);
            // The focus is back where it was: START, or the reach button that was clicked.
            EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), c.popupFirst ? IDC_REACH : IDC_START);
            Key(VK_ESCAPE);
            return true;
        });
        EXPECT_EQ(RunProgram(), 0);
        m_steps.Clear();
        EXPECT_EQ(PopupsCreated(), c.popups);
    }
}

}  // namespace
}  // namespace bingo::test::game
