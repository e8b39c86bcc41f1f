// The real program under a host's hands on a private X server, with no window manager and
// with one: a double click on START, a click on the grid while the roulette runs, the caller
// window's title bar and the desktop's focus moved while the popup is open, and clicks that
// come right after a popup closed. The popup must stay on top and take Enter, and no click
// may be lost.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>

#include "tests/app/DesktopProgram.h"

namespace {

using namespace bingo::test;

enum class Desktop { Bare, Openbox };

class DesktopInput : public ::testing::TestWithParam<Desktop> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.Running()) << m_server.Error();
        if (GetParam() == Desktop::Openbox) {
            m_wm = std::make_unique<WindowManager>();
            ASSERT_TRUE(m_wm->Running()) << "openbox did not start";
        }
        m_program = std::make_unique<ChildProgram>(std::vector<std::string> {BINGO_PROGRAM_PATH});
        ASSERT_TRUE(WaitForWindows(m_program->Pid(), 1, 10000));
        m_main = FirstWindow(m_program->Pid());
        // Painted once the stripes show at the client's top left.
        const Origin o = ClientOrigin(m_main);
        for (int tries = 0; tries < 200; ++tries) {
            const Screenshot shot = Screenshot::Take();
            if (shot.At(o.x + 20, o.y + 15) == kWhite && shot.At(o.x + 20, o.y + 16) == kGrey)
                break;
            usleep(25000);
        }
    }
    void TearDown() override
    {
        if (m_program && CountWindows(m_program->Pid()) == 1) {
            PressKey("Escape");
            EXPECT_EQ(m_program->WaitExit(5000), 0);
        }
    }

    pid_t Pid() const { return m_program->Pid(); }

    // The popup is open, on top, shows its text, and Enter closes it.
    void ExpectPopupOnTopAndEnterClosesIt(const char* what)
    {
        SCOPED_TRACE(what);
        // The first draw's roulette lasts up to 21 x 299 ms.
        ASSERT_TRUE(WaitForWindows(Pid(), 2, 15000));
        const unsigned long popup = LastWindow(Pid());
        const Origin o = ClientOrigin(popup);
        bool onTop = false;
        for (int tries = 0; tries < 100 && !onTop; ++tries) {
            usleep(50000);
            onTop = PopupOnTop(Screenshot::Take(), o.x, o.y);
        }
        EXPECT_TRUE(onTop) << "the popup is not the topmost window with its text; its client at " << o.x << "," << o.y
                           << ": " << std::hex << Screenshot::Take().At(o.x + 14, o.y + 149);
        ASSERT_TRUE(PressKey("Return"));
        EXPECT_TRUE(WaitForWindows(Pid(), 1, 5000)) << "Enter did not close the popup";
    }

    XvfbServer m_server;
    std::unique_ptr<WindowManager> m_wm;
    std::unique_ptr<ChildProgram> m_program;
    unsigned long m_main = 0;
};

TEST_P(DesktopInput, ADoubleClickOnStartOrAClickDuringTheRoulette)
{
    ASSERT_TRUE(ClickAt(m_main, kStartX, kStartY));
    usleep(150000);
    ASSERT_TRUE(ClickAt(m_main, kStartX, kStartY));
    ExpectPopupOnTopAndEnterClosesIt("a double click on START");

    ASSERT_TRUE(ClickAt(m_main, kStartX, kStartY));
    usleep(200000);
    const Cell c = GridCell(44);
    ASSERT_TRUE(ClickAt(m_main, c.x0 + 10, c.y0 + 10));
    ASSERT_TRUE(ClickAt(m_main, 5, 5));
    ExpectPopupOnTopAndEnterClosesIt("a click on the grid and the background during the roulette");
}

TEST_P(DesktopInput, TheOwnerActivatedWhileThePopupIsOpen)
{
    if (GetParam() == Desktop::Bare)
        GTEST_SKIP() << "without a window manager there is no title bar and no Alt+Tab";
    struct Way {
        const char* name;
        std::vector<std::string> command;
    };
    const Origin o = ClientOrigin(m_main);
    const Way ways[] = {
        {"its title bar clicked",
            {"xdotool", "mousemove", std::to_string(o.x + 60), std::to_string(std::max(1, o.y - 8)), "click", "1"}},
        {"the desktop's focus given to it", {"xdotool", "windowactivate", std::to_string(m_main)}},
        {"Alt+Tab", {"xdotool", "key", "alt+Tab"}},
        {"the popup minimised (the owner goes with it), then the owner restored",
            {"sh", "-c",
                "xdotool windowminimize $(xdotool search --onlyvisible --pid " + std::to_string(Pid())
                    + " | tail -1); sleep 0.5; xdotool windowactivate " + std::to_string(m_main)}},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        ASSERT_TRUE(ClickAt(m_main, kReachX, kReachY));  // an announcement: a popup at once
        ASSERT_TRUE(WaitForWindows(Pid(), 2, 5000));
        usleep(200000);
        RunCommand(way.command);
        usleep(300000);
        ExpectPopupOnTopAndEnterClosesIt(way.name);
    }
}

// A popup closes on the press; the release never reaches its window, which has gone. The next
// click on the caller window, however soon, must count.
TEST_P(DesktopInput, AClickRightAfterAPopupClosedIsNeverLost)
{
    int lost = 0;
    for (int attempt = 0; attempt < 50; ++attempt) {
        ASSERT_TRUE(ClickAt(m_main, kReachX, kReachY));
        if (!WaitForWindows(Pid(), 2, 3000)) {
            ++lost;
            continue;
        }
        const unsigned long popup = LastWindow(Pid());
        ASSERT_TRUE(ClickAt(popup, 272, 300));
        ASSERT_TRUE(WaitForWindows(Pid(), 1, 3000));
        usleep(static_cast<useconds_t>(attempt % 6) * 10000);  // 0 ... 50 ms after it went
    }
    if (CountWindows(Pid()) == 2)
        PressKey("Return");
    EXPECT_EQ(lost, 0) << "of 50 clicks";
}

// Keys held for longer than the server's auto-repeat delay (660 ms) across a popup's opening
// or closing act once: when a window goes, SDL forgets the keys held in it, and the server's
// repeats used to reach the next window as fresh presses (a held Escape on the number closed
// the caller too).
TEST_P(DesktopInput, AKeyHeldAcrossAPopupActsOnce)
{
    struct Case {
        const char* what;
        bool popupFirst;  // the key goes down on a reach popup, else on the main window
        const char* key;
        bool clickCloses;  // the popup is closed by a click while the key is held
        int windowsAfter;
    };
    // The reach button has the focus once it has been clicked, and Enter presses it.
    const Case cases[] = {
        {"Escape on the popup", true, "Escape", false, 1},
        {"Enter on the focused reach button", false, "Return", false, 2},
        {"Enter on the popup", true, "Return", false, 1},
        {"Space on the popup, closed by a click", true, "space", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.popupFirst) {
            ASSERT_TRUE(ClickAt(m_main, kReachX, kReachY));
            ASSERT_TRUE(WaitForWindows(Pid(), 2, 5000));
            usleep(300000);
        }
        const unsigned long popup = LastWindow(Pid());
        ASSERT_TRUE(KeyDown(c.key));
        usleep(200000);
        if (c.clickCloses)
            ClickAt(popup, 272, 300);
        usleep(1000000);
        ASSERT_TRUE(KeyUp(c.key));
        usleep(700000);
        EXPECT_EQ(CountWindows(Pid()), c.windowsAfter);
        if (CountWindows(Pid()) == 2) {
            PressKey("Return");
            ASSERT_TRUE(WaitForWindows(Pid(), 1, 5000));
        }
        ASSERT_EQ(CountWindows(Pid()), 1) << "the caller ended";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, DesktopInput, ::testing::Values(Desktop::Bare, Desktop::Openbox), [](const auto& info) {
        return info.param == Desktop::Bare ? std::string("NoWindowManager") : std::string("Openbox");
    });

}  // namespace
