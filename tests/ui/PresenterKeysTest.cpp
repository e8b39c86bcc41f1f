// A presenter remote's keys on the caller and its popup: Page Down is "next" wherever the
// focus is, the remote's other keys (Page Up, F5, the period, B) change nothing, and a held
// Page Down acts once.
#include <gtest/gtest.h>

#include <vector>

#include "app/res/resource.h"
#include "platform/framework/Afx.h"
#include "tests/ui/GameHarness.h"
#include "ui/Texts.h"

namespace bingo::test {
namespace {

using game::GameFixture;
using plat::display::InputKind;
using plat::headless::HeadlessBackend;
using plat::window::ChangeKind;

class PresenterKeys : public GameFixture {
protected:
    std::vector<std::uint32_t> Pixels() const
    {
        const plat::display::PixelView view = m_backend.Presented(plat::window::BackendWindowOf(Active()));
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < view.height; ++y)
            for (int x = 0; x < view.width; ++x)
                pixels.push_back(view.pixels[static_cast<std::size_t>(y) * view.stride + x]);
        return pixels;
    }
    std::size_t Popups() const { return Filter(ChangeKind::Create, IDD_ANNOUNCE, 0).size(); }
    CString RemainingText() const
    {
        char text[32] = {};
        ::GetWindowText(::GetDlgItem(Active(), IDC_REMAINING), text, sizeof(text));
        return text;
    }
};

// At opening the focus is on the big display, where Space does nothing until Tab: Page Down
// draws from there, closes the popup as Enter does, and draws again.
TEST_F(PresenterKeys, PageDownDrawsFromTheOpeningFocusAndClosesThePopup)
{
    Then([this] {
        EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), IDC_BIG_NUMBER);
        Key(VK_NEXT);
        return true;
    });
    for (int draw = 1; draw <= 2; ++draw) {
        Then([this, draw] {
            EXPECT_EQ(ActiveTemplate(), static_cast<UINT>(IDD_ANNOUNCE)) << "draw " << draw;
            Key(VK_NEXT);
            return true;
        });
        Then([this, draw] {
            EXPECT_EQ(ActiveTemplate(), static_cast<UINT>(IDD_BINGO_DIALOG)) << "draw " << draw;
            EXPECT_EQ(Popups(), static_cast<std::size_t>(draw));
            if (draw == 1)
                Key(VK_NEXT);
            return true;
        });
    }
    Then([this] {
        EXPECT_EQ(std::string(RemainingText()), "\x8E\x63\x82\xE8\x37\x33\x96\x87");  // 残り73枚
        Key(VK_ESCAPE);
        return true;
    });
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(m_steps.Left(), 0u);
}

// Page Up, F5, the period and B, on the caller and on the popup: no trace, not a pixel, the
// focus where it was, and the next Page Down still draws (or closes).
TEST_F(PresenterKeys, TheRemotesOtherKeysChangeNothing)
{
    const UINT keys[] = {VK_PRIOR, VK_F5, VK_OEM_PERIOD, 'B'};
    for (const UINT window : {IDD_BINGO_DIALOG, IDD_ANNOUNCE}) {
        for (const UINT vk : keys) {
            auto before = std::make_shared<std::vector<std::uint32_t>>();
            auto events = std::make_shared<std::size_t>();
            auto focus = std::make_shared<HWND>();
            Then([=, this] {
                EXPECT_EQ(ActiveTemplate(), window);
                *before = Pixels();
                *events = m_events.size();
                *focus = ::GetFocus();
                m_backend.PostInput(HeadlessBackend::KeyEvent(InputKind::KeyDown, 0, vk));
                m_backend.PostInput(HeadlessBackend::KeyEvent(InputKind::KeyUp, 0, vk));
                return true;
            });
            Then([=, this] {
                SCOPED_TRACE(testing::Message() << "window " << window << ", key " << vk);
                EXPECT_EQ(ActiveTemplate(), window);
                EXPECT_EQ(m_events.size(), *events);
                EXPECT_EQ(::GetFocus(), *focus);
                EXPECT_TRUE(Pixels() == *before);
                return true;
            });
        }
        // Page Down: onto the popup from the caller, then back.
        Then([this] {
            Key(VK_NEXT);
            return true;
        });
    }
    Then([this] {
        EXPECT_EQ(ActiveTemplate(), static_cast<UINT>(IDD_BINGO_DIALOG));
        EXPECT_EQ(Popups(), 1u);
        return true;
    });
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(m_steps.Left(), 0u);
}

// A held Page Down repeats about thirty times a second after half a second. Held on the popup
// it closes the popup and does not draw again on the caller beneath; held on the caller it
// draws once and leaves the popup open.
TEST_F(PresenterKeys, AHeldPageDownActsOnce)
{
    auto hold = [this] {
        const std::uint32_t now = m_backend.Now();
        m_backend.PostInputAt(now, HeadlessBackend::KeyEvent(InputKind::KeyDown, 0, VK_NEXT));
        for (int i = 0; i < 40; ++i)
            m_backend.PostInputAt(
                now + 500 + 33 * i, HeadlessBackend::KeyEvent(InputKind::KeyDown, 0, VK_NEXT, false, true));
        m_backend.PostInputAt(now + 1900, HeadlessBackend::KeyEvent(InputKind::KeyUp, 0, VK_NEXT));
    };
    Then([this] {
        ClickControl(IDC_START);
        return true;
    });
    auto later = [this] {
        m_backend.AdvanceTime(2000);
        return true;
    };
    Then([=, this] {
        EXPECT_EQ(ActiveTemplate(), static_cast<UINT>(IDD_ANNOUNCE));
        hold();
        return true;
    });
    Then(later);
    Then([=, this] {
        EXPECT_EQ(ActiveTemplate(), static_cast<UINT>(IDD_BINGO_DIALOG));
        EXPECT_EQ(Popups(), 1u);
        hold();
        return true;
    });
    Then(later);
    Then([this] {
        EXPECT_EQ(ActiveTemplate(), static_cast<UINT>(IDD_ANNOUNCE));
        EXPECT_EQ(Popups(), 2u);
        ClickControl(IDC_ANNOUNCE_TEXT);
        return true;
    });
    Then([this] {
        EXPECT_EQ(ActiveTemplate(), static_cast<UINT>(IDD_BINGO_DIALOG));
        EXPECT_EQ(Popups(), 2u);
        return true;
    });
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(m_steps.Left(), 0u);
}

}  // namespace
}  // namespace bingo::test
