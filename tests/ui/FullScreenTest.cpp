// The caller in full screen on the headless backend: the windows cover the screen, the dialog
// centred with its background in the margins, the popup over exactly the dialog's area, F11
// there and back, everything else as in a window.
#include <gtest/gtest.h>

#include "platform/entry/ScaleOption.h"
#include "platform/framework/Afx.h"
#include "platform/graphics/Font.h"
#include "res/resource.h"
#include "tests/ui/GameHarness.h"

namespace bingo::test {
namespace {

using game::GameFixture;
using plat::headless::HeadlessWindow;

class FullScreen : public GameFixture {
protected:
    void SetUp() override
    {
        m_backend.SetScreen(RECT {0, 0, 1280, 690}, RECT {1, 20, 1, 1});  // a panel below
        m_backend.SetScreenArea(RECT {0, 0, 1280, 720});
        GameFixture::SetUp();
    }
    void TearDown() override
    {
        plat::window::SetFullScreen(false);
        GameFixture::TearDown();
    }
    const HeadlessWindow& BackendWindow(HWND top) const { return *m_backend.Find(plat::window::BackendWindowOf(top)); }
    RECT ControlOnScreen(HWND top, int id) const
    {
        RECT r {};
        ::GetWindowRect(::GetDlgItem(top, id), &r);
        return r;
    }
};

// The dialog's content in a window, and in full screen: the same size, moved to the centre.
TEST_F(FullScreen, TheDialogIsCentredAndThePopupCoversIt)
{
    plat::gfx::SetScreenDpi(plat::entry::ScaledDpi(plat::entry::Scale {true, 1.0}, m_backend, true));
    // At 96 DPI the caller is 545 x 444; the largest that fits 1280 x 720 with no frame (the
    // panel's share of the screen too): 155 DPI, 10 x 19 base units, 908 x 703.
    EXPECT_EQ(plat::gfx::ScreenDpi(), 155);
    plat::window::SetFullScreen(true);
    const SIZE content {908, 703};
    const POINT corner {(1280 - content.cx) / 2, (720 - content.cy) / 2};
    auto startRect = std::make_shared<RECT>();
    Then([=, this] {
        HWND top = Active();
        const HeadlessWindow& w = BackendWindow(top);
        EXPECT_EQ(w.desc.width, 1280);
        EXPECT_EQ(w.desc.height, 720);
        EXPECT_EQ(w.position.x, 0);
        EXPECT_EQ(w.position.y, 0);
        // START where it is in the template, counted from the content's corner.
        *startRect = ControlOnScreen(top, IDC_START);
        EXPECT_EQ(startRect->left, corner.x + 260 * 10 / 4);
        EXPECT_EQ(startRect->top, corner.y + (241 * 19 + 4) / 8);
        // The margins are background: the stripes grown twice, two white rows in six.
        for (int y = 0; y < 720; ++y)
            EXPECT_EQ(Pixel(corner.x / 2, y), y % 6 < 2 ? 0xFFFFFFu : 0xE7E7E7u) << y;
        ClickControl(IDC_START);
        return true;
    });
    Then([=, this] {
        HWND popup = Active();
        EXPECT_EQ(ActiveTemplate(), static_cast<UINT>(IDD_ANNOUNCE));
        const HeadlessWindow& w = BackendWindow(popup);
        EXPECT_EQ(w.position.x, corner.x);
        EXPECT_EQ(w.position.y, corner.y);
        EXPECT_EQ(w.desc.width, content.cx);
        EXPECT_EQ(w.desc.height, content.cy);
        EXPECT_FALSE(w.desc.hasCaption);
        Key(VK_F11);
        return true;
    });
    // Out of full screen with the popup open: both windows back at their places in a window,
    // the popup over the caller's client area with its frame.
    Then([=, this] {
        HWND popup = Active();
        HWND main = ::GetWindow(popup, GW_OWNER);
        const HeadlessWindow& m = BackendWindow(main);
        const HeadlessWindow& p = BackendWindow(popup);
        EXPECT_EQ(m.desc.width, content.cx);
        EXPECT_EQ(m.desc.height, content.cy);
        EXPECT_EQ(p.position.x, m.position.x);
        EXPECT_EQ(p.position.y, m.position.y);
        EXPECT_TRUE(p.desc.hasCaption);
        const RECT start = ControlOnScreen(main, IDC_START);
        EXPECT_EQ(start.left - m.position.x, 260 * 10 / 4);
        Key(VK_F11);
        return true;
    });
    Then([=, this] {
        const HeadlessWindow& p = BackendWindow(Active());
        EXPECT_EQ(p.position.x, corner.x);
        EXPECT_EQ(p.position.y, corner.y);
        Key(VK_RETURN);
        return true;
    });
    Then([=, this] {
        EXPECT_EQ(ActiveTemplate(), static_cast<UINT>(IDD_BINGO_DIALOG));
        const RECT start = ControlOnScreen(Active(), IDC_START);
        EXPECT_EQ(start.left, startRect->left);
        EXPECT_EQ(start.top, startRect->top);
        return true;
    });
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(m_steps.Left(), 0u);
}

// A popup opens at its owner's client corner; with the owner dragged low on a small screen it
// would run off the bottom: it is moved up just enough for it and its frame, and no further.
// The left stays: it is on the screen.
TEST_F(GameFixture, APopupIsMovedOntoTheScreen)
{
    Then([this] {
        HWND main = Active();
        RECT r {};
        ::GetClientRect(main, &r);
        ::MoveWindow(main, 30, 400, r.right, r.bottom, TRUE);
        ClickControl(IDC_START);
        return true;
    });
    Then([this] {
        EXPECT_EQ(ActiveTemplate(), static_cast<UINT>(IDD_ANNOUNCE));
        const plat::headless::HeadlessWindow& popup = *m_backend.Find(plat::window::BackendWindowOf(Active()));
        EXPECT_EQ(popup.position.x, 30);
        // With the frame (20 above, 1 below) counted below the corner it was asked for.
        EXPECT_EQ(popup.position.y + popup.desc.height + 21, 690);
        Key(VK_RETURN);
        return true;
    });
    m_backend.SetScreen(RECT {0, 0, 1280, 690}, RECT {1, 20, 1, 1});
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(m_steps.Left(), 0u);
}

}  // namespace
}  // namespace bingo::test
