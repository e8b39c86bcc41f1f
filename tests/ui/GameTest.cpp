// Playing: whole games by mouse and by keys, the announcements, the popup's ways of closing,
// and input that arrives while a roulette runs. Checked through the window system's trace.
#include <algorithm>
#include <set>

#include "app/res/resource.h"
#include "platform/api/User.h"
#include "tests/ui/GameHarness.h"
#include "ui/Texts.h"

namespace bingo::test::game {
namespace {

using plat::window::ChangeKind;

constexpr UINT kMain = IDD_BINGO_DIALOG;
constexpr UINT kPopup = IDD_ANNOUNCE;

std::string NumberText(int n)
{
    return std::string(CallerState::NumberText(n));
}
std::string RemainingText(int left)
{
    CString s;
    s.Format("\x8E"
             "c"
             "\x82\xE8"
             "%2d"
             "\x96\x87",
        left);
    return std::string(s);
}

// Whether the event is of this kind, on this window and of this control (any control for -1).
bool Is(const Event& e, ChangeKind kind, UINT win, int id)
{
    return e.kind == kind && e.win == win && (id < 0 || e.id == id);
}
// The same test as a predicate for the searches over a draw's events.
auto IsOf(ChangeKind kind, UINT win, int id)
{
    return [=](const Event& e) { return Is(e, kind, win, id); };
}
// And for an enable or visible event, whether it switched the control on or off.
auto IsOf(ChangeKind kind, UINT win, int id, bool on)
{
    return [=](const Event& e) { return Is(e, kind, win, id) && e.on == on; };
}

// The events of one draw: from START being disabled to just before it is disabled again.
std::vector<std::vector<Event>> SplitByDraw(const std::vector<Event>& events)
{
    std::vector<std::vector<Event>> draws;
    for (const Event& e : events) {
        if (Is(e, ChangeKind::Enable, kMain, IDC_START) && !e.on) {
            draws.emplace_back();
        }
        if (!draws.empty()) {
            draws.back().push_back(e);
        }
    }
    return draws;
}

class Game : public GameFixture {
protected:
    // Steps that press a key, or click a control of the active window; given a template, they
    // first check that input reaches the window made from it.
    void ThenKey(UINT vk, UINT active = 0)
    {
        Then([this, vk, active] {
            if (active != 0) {
                EXPECT_EQ(ActiveTemplate(), active);
            }
            Key(vk);
            return true;
        });
    }
    void ThenClick(int id, UINT active = 0)
    {
        Then([this, id, active] {
            if (active != 0) {
                EXPECT_EQ(ActiveTemplate(), active);
            }
            ClickControl(id);
            return true;
        });
    }

    std::size_t PopupsCreated() const { return Filter(ChangeKind::Create, kPopup, -1).size(); }
};

TEST_F(Game, AWholeGameFromAFixedTick)
{
    const ExpectedGame expected = ReplayGame(kTick, &m_backend.Clock());
    PlayWholeGame();
    // After the last draw START stays disabled while the announcements still work.
    Then([this] {
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(Active(), IDC_START)));
        ClickControl(IDC_START);
        return true;
    });
    ThenClick(IDC_REACH, kMain);
    ThenClick(IDC_ANNOUNCE_TEXT, kPopup);
    ThenKey(VK_ESCAPE);
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(plat::gfx::LiveObjectCounts(), m_start);

    const std::vector<std::vector<Event>> draws = SplitByDraw(m_events);
    ASSERT_EQ(draws.size(), 75u);
    std::set<int> revealed;
    for (int k = 0; k < 75; ++k) {
        SCOPED_TRACE(testing::Message() << "draw " << k + 1);
        const std::vector<Event>& d = draws[k];
        const int number = expected.order[k];
        const auto popupCreate = std::find_if(d.begin(), d.end(), IsOf(ChangeKind::Create, kPopup, -1));
        ASSERT_NE(popupCreate, d.end());
        const auto popupDestroy = std::find_if(popupCreate, d.end(), IsOf(ChangeKind::Destroy, kPopup, -1));
        ASSERT_NE(popupDestroy, d.end());

        // The roulette: each frame's number on the big display, its button lit for its dwell.
        std::vector<ExpectedGame::Frame> frames;
        for (auto it = d.begin(); it != popupCreate; ++it) {
            if (!Is(*it, ChangeKind::Text, kMain, IDC_BIG_NUMBER)) {
                continue;
            }
            const int shown = std::stoi(it->text);
            const int id = IDC_NUMBER_FIRST + shown - 1;
            const auto on = std::find_if(it, popupCreate, IsOf(ChangeKind::Enable, kMain, id, true));
            const auto off = std::find_if(on, popupCreate, IsOf(ChangeKind::Enable, kMain, id, false));
            ASSERT_NE(off, popupCreate) << "frame " << shown << " never went dark";
            frames.push_back({shown, static_cast<int>(off->t - on->t)});
            // Still to come, and never the drawn number or the four after it.
            const auto at = std::find(expected.order.begin(), expected.order.end(), shown) - expected.order.begin();
            EXPECT_GT(at, k + 4) << shown;
        }
        ASSERT_EQ(frames.size(), expected.frames[k].size());
        for (size_t f = 0; f < frames.size(); ++f) {
            EXPECT_EQ(frames[f].number, expected.frames[k][f].number);
            EXPECT_EQ(frames[f].dwell, expected.frames[k][f].dwell);
        }
        EXPECT_EQ(!frames.empty(), k < 51);

        // The reveal: 20-point Arial, then lit for good.
        const int id = IDC_NUMBER_FIRST + number - 1;
        const auto font = std::find_if(d.begin(), popupCreate, IsOf(ChangeKind::Font, kMain, id));
        ASSERT_NE(font, popupCreate);
        EXPECT_EQ(font->text, FACE_ARIAL);
        EXPECT_EQ(font->tenths, 200);
        const auto lit = std::find_if(font, popupCreate, IsOf(ChangeKind::Enable, kMain, id));
        ASSERT_NE(lit, popupCreate);
        EXPECT_TRUE(lit->on);
        EXPECT_TRUE(revealed.insert(number).second) << number << " came twice";

        // The popup: the number text in 320 points; the big display waits for it to close.
        const auto popupFont
            = std::find_if(popupCreate, popupDestroy, IsOf(ChangeKind::Font, kPopup, IDC_ANNOUNCE_TEXT));
        ASSERT_NE(popupFont, popupDestroy);
        EXPECT_EQ(popupFont->text, FACE_DISPLAY);
        EXPECT_EQ(popupFont->tenths, 3200);
        const auto popupText
            = std::find_if(popupCreate, popupDestroy, IsOf(ChangeKind::Text, kPopup, IDC_ANNOUNCE_TEXT));
        ASSERT_NE(popupText, popupDestroy);
        EXPECT_EQ(popupText->text, NumberText(number));
        EXPECT_TRUE(std::none_of(popupCreate, popupDestroy, IsOf(ChangeKind::Text, kMain, IDC_BIG_NUMBER)));
        const auto big = std::find_if(popupDestroy, d.end(), IsOf(ChangeKind::Text, kMain, IDC_BIG_NUMBER));
        ASSERT_NE(big, d.end());
        EXPECT_EQ(big->text, NumberText(number));

        // The remaining label, in the size its text fits, hidden and shown before it takes
        // its text.
        std::vector<Event> remaining;
        std::copy_if(popupDestroy, d.end(), std::back_inserter(remaining),
            [](const Event& e) { return e.id == IDC_REMAINING && e.win == kMain; });
        ASSERT_EQ(remaining.size(), 4u);
        EXPECT_EQ(remaining[0].kind, ChangeKind::Font);
        EXPECT_TRUE(remaining[1].kind == ChangeKind::Visible && !remaining[1].on);
        EXPECT_TRUE(remaining[2].kind == ChangeKind::Visible && remaining[2].on);
        EXPECT_EQ(remaining[3].kind, ChangeKind::Text);
        EXPECT_EQ(remaining[3].text, RemainingText(75 - k - 1));

        const bool reenabled = std::any_of(popupDestroy, d.end(), IsOf(ChangeKind::Enable, kMain, IDC_START, true));
        EXPECT_EQ(reenabled, k < 74);
        const bool gameOver = std::any_of(popupDestroy, d.end(),
            [](const Event& e) { return Is(e, ChangeKind::Text, kMain, IDC_TITLE) && e.text == TEXT_TITLE_GAME_OVER; });
        EXPECT_EQ(gameOver, k == 74);
    }
    // The end-of-game title comes in the display face, at 78 points, the largest at which its
    // five full-width characters fit the label on one line (at 85 the label broke it and cut
    // it to "おつか"); later, the reach message replaces it, at the full 85 points.
    const std::vector<Event> titleFonts = Filter(ChangeKind::Font, kMain, IDC_TITLE);
    ASSERT_EQ(titleFonts.size(), 3u);
    EXPECT_EQ(titleFonts[1].text, FACE_DISPLAY);
    EXPECT_EQ(titleFonts[1].tenths, 780);
    EXPECT_EQ(titleFonts[2].tenths, 850);
    const std::vector<Event> titles = Filter(ChangeKind::Text, kMain, IDC_TITLE);
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_EQ(titles[0].text, TEXT_TITLE_GAME_OVER);
    EXPECT_EQ(titles[1].text, TEXT_TITLE_REACH);
    EXPECT_EQ(PopupsCreated(), 76u);
    const std::vector<Event> popupFonts = Filter(ChangeKind::Font, kPopup, IDC_ANNOUNCE_TEXT);
    ASSERT_EQ(popupFonts.size(), 76u);
    EXPECT_EQ(popupFonts.back().tenths, 1200);
    EXPECT_EQ(Filter(ChangeKind::Text, kPopup, IDC_ANNOUNCE_TEXT).back().text, TEXT_POPUP_REACH);
}

struct Announcement {
    int id;
    const char* title;
    const char* popup;
    int titleTenths;  // at 96 DPI: five full-width characters fit the label at 78 points
};
const Announcement kAnnouncements[] = {
    {IDC_REACH, TEXT_TITLE_REACH, TEXT_POPUP_REACH, 850},
    {IDC_BINGO, TEXT_TITLE_BINGO, TEXT_POPUP_BINGO, 850},
    {IDC_QUESTION, TEXT_TITLE_QUESTION, TEXT_POPUP_QUESTION, 780},
};

// Before the first draw: the message in the title, the text on the popup at 120 points, and
// nothing else on the window changes. Two in a row leave the second message.
TEST_F(Game, AnnouncementsBeforeTheFirstDraw)
{
    for (const Announcement& a : kAnnouncements) {
        ThenClick(a.id);
        ThenClick(IDC_ANNOUNCE_TEXT, kPopup);
    }
    ThenKey(VK_ESCAPE);
    EXPECT_EQ(RunProgram(), 0);

    const std::vector<Event> titles = Filter(ChangeKind::Text, kMain, IDC_TITLE);
    const std::vector<Event> titleFonts = Filter(ChangeKind::Font, kMain, IDC_TITLE);
    const std::vector<Event> popupTexts = Filter(ChangeKind::Text, kPopup, IDC_ANNOUNCE_TEXT);
    const std::vector<Event> popupFonts = Filter(ChangeKind::Font, kPopup, IDC_ANNOUNCE_TEXT);
    ASSERT_EQ(titles.size(), 3u);
    ASSERT_EQ(popupTexts.size(), 3u);
    ASSERT_EQ(popupFonts.size(), 3u);
    ASSERT_EQ(titleFonts.size(), 4u);  // the label font at opening, then the face per message
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(titles[i].text, kAnnouncements[i].title);
        EXPECT_EQ(titleFonts[i + 1].text, FACE_DISPLAY);
        EXPECT_EQ(titleFonts[i + 1].tenths, kAnnouncements[i].titleTenths);
        EXPECT_EQ(popupTexts[i].text, kAnnouncements[i].popup);
        EXPECT_EQ(popupFonts[i].text, FACE_DISPLAY);
        EXPECT_EQ(popupFonts[i].tenths, 1200);
    }
    for (const Event& e : m_events) {
        if (e.win != kMain) {
            continue;
        }
        const bool gridOrLabels = (e.id >= IDC_NUMBER_FIRST && e.id <= IDC_BIG_NUMBER) || e.id == IDC_REMAINING;
        EXPECT_FALSE(gridOrLabels && e.kind != ChangeKind::Font) << "control " << e.id << " changed";
    }
}

enum class Close { ClickCentre, ClickCorner, Return, Escape, CloseBox };

// Every way of closing the popup ends it, and the main window takes no input meanwhile.
TEST_F(Game, ThePopupClosesEveryWayAndHoldsTheMainWindow)
{
    for (Close how : {Close::ClickCentre, Close::ClickCorner, Close::Return, Close::Escape, Close::CloseBox}) {
        SCOPED_TRACE(static_cast<int>(how));
        m_events.clear();
        HWND main = nullptr;
        Then([this, &main] {
            main = Active();
            ClickControl(IDC_START);
            return true;
        });
        Then([this, &main] {
            EXPECT_EQ(ActiveTemplate(), kPopup);
            EXPECT_FALSE(::IsWindowEnabled(main));
            // Aimed at the main window's START: dropped while the popup is open.
            const POINT start = *plat::window::ControlCentre(main, IDC_START);
            m_backend.Click(plat::window::BackendWindowOf(main), start);
            return true;
        });
        Then([this, how] {
            EXPECT_EQ(ActiveTemplate(), kPopup);
            switch (how) {
            case Close::ClickCentre:
                ClickControl(IDC_ANNOUNCE_TEXT);
                break;
            case Close::ClickCorner:
                ClickAt(543, 441);
                break;
            case Close::Return:
                Key(VK_RETURN);
                break;
            case Close::Escape:
                Key(VK_ESCAPE);
                break;
            case Close::CloseBox:
                CloseBox();
                break;
            }
            return true;
        });
        Then([this] {
            EXPECT_EQ(ActiveTemplate(), kMain);
            EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(Active(), IDC_START)));
            Key(VK_ESCAPE);
            return true;
        });
        EXPECT_EQ(RunProgram(), 0);
        m_steps.Clear();
        EXPECT_EQ(PopupsCreated(), 1u);
        EXPECT_EQ(Filter(ChangeKind::Destroy, kPopup, -1).size(), 1u);
    }
}

// Tab once to START; then Space draws and Enter closes the popup, 75 times.
TEST_F(Game, AWholeGameByKeysAlone)
{
    ThenKey(VK_TAB);
    for (int draw = 0; draw < CallerState::NUMBER_COUNT; ++draw) {
        ThenKey(VK_SPACE);
        Then([this, draw] {
            EXPECT_EQ(ActiveTemplate(), kPopup) << "draw " << draw + 1;
            Key(VK_RETURN);
            return true;
        });
    }
    ThenKey(VK_ESCAPE);
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(PopupsCreated(), 75u);
    const std::vector<Event> remaining = Filter(ChangeKind::Text, kMain, IDC_REMAINING);
    ASSERT_FALSE(remaining.empty());
    EXPECT_EQ(remaining.back().text, RemainingText(0));
}

// A click on START and a Space press while the roulette runs start no second draw.
TEST_F(Game, InputDuringTheRouletteStartsNothing)
{
    Then([this] {
        HWND main = Active();
        const plat::display::WindowId id = plat::window::BackendWindowOf(main);
        const POINT start = *plat::window::ControlCentre(main, IDC_START);
        ClickControl(IDC_START);
        // The roulette of the first draw lasts at least 600 ms.
        const std::uint32_t now = m_backend.Now();
        using plat::headless::HeadlessBackend;
        using plat::display::InputKind;
        m_backend.PostInputAt(now + 300, HeadlessBackend::MouseEvent(InputKind::ButtonDown, id, start));
        m_backend.PostInputAt(now + 310, HeadlessBackend::MouseEvent(InputKind::ButtonUp, id, start));
        m_backend.PostInputAt(now + 400, HeadlessBackend::KeyEvent(InputKind::KeyDown, id, VK_SPACE));
        m_backend.PostInputAt(now + 410, HeadlessBackend::KeyEvent(InputKind::KeyUp, id, VK_SPACE));
        return true;
    });
    ThenClick(IDC_ANNOUNCE_TEXT, kPopup);
    ThenKey(VK_ESCAPE, kMain);
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(PopupsCreated(), 1u);
    EXPECT_EQ(SplitByDraw(m_events).size(), 1u);
}

// A hundred popups take nothing for good: the counts after the last equal those after the first.
TEST_F(Game, AHundredPopupsGiveEverythingBack)
{
    plat::gfx::ObjectCounts afterFirst;
    std::size_t windowsAfterFirst = 0;
    for (int i = 0; i < 100; ++i) {
        Then([this, i, &afterFirst, &windowsAfterFirst] {
            if (i == 1) {
                afterFirst = plat::gfx::LiveObjectCounts();
                windowsAfterFirst = plat::window::WindowCount();
            }
            ClickControl(kAnnouncements[i % 3].id);
            return true;
        });
        ThenClick(IDC_ANNOUNCE_TEXT);
    }
    Then([this, &afterFirst, &windowsAfterFirst] {
        EXPECT_EQ(plat::gfx::LiveObjectCounts(), afterFirst);
        EXPECT_EQ(plat::window::WindowCount(), windowsAfterFirst);
        Key(VK_ESCAPE);
        return true;
    });
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(PopupsCreated(), 100u);
    EXPECT_EQ(plat::gfx::LiveObjectCounts(), m_start);
    EXPECT_EQ(plat::window::WindowCount(), m_startWindows);
}

}  // namespace
}  // namespace bingo::test::game
