// The whole program at the desktop DPIs a party's screens have (96, 120, 144, 168, 192, and
// 224, what --scale fit takes on a 1920 x 1080 projector): the layout the templates give at
// each DPI's base units, text sized by DPI / 96, title messages and the remaining count whole
// on one line, even stripes, and the same game in the trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>

#include "app/res/resource.h"
#include "platform/framework/Afx.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/window/Trace.h"
#include "platform/window/WindowSystem.h"
#include "tests/support/IdleSteps.h"
#include "ui/Texts.h"

namespace {

using plat::headless::HeadlessBackend;
using plat::window::ChangeKind;

constexpr std::uint32_t kTick = 20050219;

struct Event {
    std::uint32_t t;
    ChangeKind kind;
    UINT win;
    int id;
    std::string text;
    bool on;
    int tenths;
    bool operator==(const Event&) const = default;
};

// The dark pixels of text (black, antialiased) inside a rectangle of presented pixels: the
// stripes, button faces and the themed border (dark blue, with a blue channel of 116) are
// lighter than the limit.
struct Ink {
    RECT box {0, 0, 0, 0};  // empty when there is none
    int Width() const { return box.right - box.left; }
    int Height() const { return box.bottom - box.top; }
};

Ink InkIn(plat::display::PixelView view, RECT r)
{
    Ink ink;
    bool any = false;
    for (int y = std::max<LONG>(0, r.top); y < std::min<LONG>(r.bottom, view.height); ++y) {
        for (int x = std::max<LONG>(0, r.left); x < std::min<LONG>(r.right, view.width); ++x) {
            const std::uint32_t p = view.pixels[static_cast<std::size_t>(y) * view.stride + x];
            const unsigned red = (p >> 16) & 0xFF, green = (p >> 8) & 0xFF, blue = p & 0xFF;
            if (red >= 80 || green >= 80 || blue >= 80) {
                continue;
            }
            if (!any) {
                ink.box = RECT {x, y, x + 1, y + 1};
                any = true;
            }
            ink.box.left = std::min<LONG>(ink.box.left, x);
            ink.box.right = std::max<LONG>(ink.box.right, x + 1);
            ink.box.top = std::min<LONG>(ink.box.top, y);
            ink.box.bottom = std::max<LONG>(ink.box.bottom, y + 1);
        }
    }
    return ink;
}

// One title message as the room sees it: its ink and the size it was drawn at.
struct TitleShot {
    Ink ink;
    int tenths = 0;
};

// What one game at one DPI showed: its trace, the layout at opening and the text it drew.
struct DpiGame {
    std::vector<Event> trace;
    SIZE client {};
    SIZE popupClient {};
    std::map<int, RECT> controls;  // in the main window's client pixels
    int iconSize = 0;
    int bigNumberInk = 0;  // the height of "99" on the big display at opening
    int popupInk = 0;  // the height of the first drawn number on its popup
    TitleShot gameOver;  // after the 75th draw
    TitleShot question;  // after 質問, in the finished game
    // The background's rows down the left and right edges of the caller at opening: each run
    // of one colour, top first, as (white, height).
    std::vector<std::pair<bool, int>> leftStripes, rightStripes;
    // The remaining label at 75, 9 and 0 left: the ink and the box inside its sunken edge.
    struct Remaining {
        Ink ink;
        RECT inner {};
        int tenths = 0;
    };
    std::vector<Remaining> remaining;
};

class DpiRecorder : public plat::window::TraceObserver {
public:
    DpiRecorder(HeadlessBackend& backend, std::vector<Event>& events) : m_backend(backend), m_events(events) { }
    void OnTrace(const plat::window::WindowChange& e) override
    {
        m_events.push_back({m_backend.Now() - kTick, e.kind, e.win, e.id, std::string(e.text), e.on, e.tenths});
    }

private:
    HeadlessBackend& m_backend;
    std::vector<Event>& m_events;
};

RECT ControlRect(HWND top, int id)
{
    RECT r {};
    HWND control = ::GetDlgItem(top, id);
    ::GetWindowRect(control, &r);
    POINT origin {0, 0};
    ::ClientToScreen(top, &origin);
    return RECT {r.left - origin.x, r.top - origin.y, r.right - origin.x, r.bottom - origin.y};
}

SIZE ClientSize(HWND window)
{
    RECT r {};
    ::GetClientRect(window, &r);
    return SIZE {r.right - r.left, r.bottom - r.top};
}

plat::display::PixelView Presented(HeadlessBackend& backend, HWND top)
{
    return backend.Presented(plat::window::BackendWindowOf(top));
}

// The runs of one colour down column x, white or the light grey, top first; any other pixel
// ends the list (nothing but background was expected there).
std::vector<std::pair<bool, int>> StripeRuns(plat::display::PixelView view, int x)
{
    std::vector<std::pair<bool, int>> runs;
    for (int y = 0; y < view.height; ++y) {
        const std::uint32_t p = view.pixels[static_cast<std::size_t>(y) * view.stride + x] & 0xFFFFFF;
        if (p != 0xFFFFFFu && p != 0xE7E7E7u) {
            runs.emplace_back(false, -1);
            break;
        }
        const bool white = p == 0xFFFFFFu;
        if (runs.empty() || runs.back().first != white) {
            runs.emplace_back(white, 0);
        }
        ++runs.back().second;
    }
    return runs;
}

// The last font a label of the caller was given, from the trace so far.
int LabelTenths(const std::vector<Event>& events, int id)
{
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
        if (it->kind == ChangeKind::Font && it->win == IDD_BINGO_DIALOG && it->id == id) {
            return it->tenths;
        }
    }
    return 0;
}

DpiGame PlayAt(int dpi)
{
    DpiGame game;
    HeadlessBackend backend(kTick);
    backend.SetDpi(dpi);
    plat::window::InstallBackend(&backend);
    plat::window::ResetWindowSystem();
    DpiRecorder recorder(backend, game.trace);
    plat::window::Subscribe(recorder);
    bingo::test::IdleSteps steps(backend);

    auto click = [&backend](int id) {
        HWND top = plat::window::InputTopLevel();
        backend.Click(plat::window::BackendWindowOf(top), plat::window::ControlCentre(top, id).value());
    };
    auto title = [&](TitleShot& shot) {
        HWND top = plat::window::InputTopLevel();
        RECT label = ControlRect(top, IDC_TITLE);
        // Inside the sunken edge, whose grey line is dark enough to read as ink.
        label = RECT {label.left + 2, label.top + 2, label.right - 2, label.bottom - 2};
        shot.ink = InkIn(Presented(backend, top), label);
        shot.tenths = LabelTenths(game.trace, IDC_TITLE);
    };
    auto remaining = [&] {
        HWND top = plat::window::InputTopLevel();
        RECT label = ControlRect(top, IDC_REMAINING);
        DpiGame::Remaining shot;
        shot.inner = RECT {label.left + 2, label.top + 2, label.right - 2, label.bottom - 2};
        shot.ink = InkIn(Presented(backend, top), shot.inner);
        shot.tenths = LabelTenths(game.trace, IDC_REMAINING);
        game.remaining.push_back(shot);
    };

    steps.Then([&] {
        HWND top = plat::window::InputTopLevel();
        game.client = ClientSize(top);
        for (int id : {IDC_TITLE, IDC_START, IDC_BIG_NUMBER, IDC_REMAINING, IDC_NUMBER_FIRST, IDC_NUMBER_FIRST + 74,
                 IDC_QUESTION, IDC_REACH}) {
            game.controls[id] = ControlRect(top, id);
        }
        game.iconSize = ::GetSystemMetrics(SM_CXICON);
        game.bigNumberInk = InkIn(Presented(backend, top), game.controls[IDC_BIG_NUMBER]).Height();
        game.leftStripes = StripeRuns(Presented(backend, top), 2);
        game.rightStripes = StripeRuns(Presented(backend, top), game.client.cx - 3);
        remaining();
        click(IDC_START);
        return true;
    });
    steps.Then([&] {
        HWND popup = plat::window::InputTopLevel();
        game.popupClient = ClientSize(popup);
        game.popupInk
            = InkIn(Presented(backend, popup), RECT {0, 0, game.popupClient.cx, game.popupClient.cy}).Height();
        click(IDC_ANNOUNCE_TEXT);
        return true;
    });
    for (int draw = 1; draw < 75; ++draw) {
        steps.Then([&, draw] {
            if (draw == 66) {
                remaining();  // 残り 9枚
            }
            click(IDC_START);
            return true;
        });
        steps.Then([&] {
            click(IDC_ANNOUNCE_TEXT);
            return true;
        });
    }
    steps.Then([&] {
        title(game.gameOver);
        remaining();  // 残り 0枚
        click(IDC_QUESTION);
        return true;
    });
    steps.Then([&] {
        click(IDC_ANNOUNCE_TEXT);
        return true;
    });
    steps.Then([&] {
        title(game.question);
        backend.Key(VK_ESCAPE);
        return true;
    });
    EXPECT_EQ(AfxWinMain(), 0);
    EXPECT_EQ(steps.Left(), 0u);

    plat::window::Unsubscribe(recorder);
    plat::window::ResetWindowSystem();
    plat::window::InstallBackend(nullptr);
    return game;
}

// Template rectangles in dialog units, and the base units each DPI gives "MS UI Gothic" at 9
// points: 6 x 12 at 96 DPI, scaled by DPI / 96 and rounded.
struct Units {
    int x, y, cx, cy;
};
const std::map<int, Units> kTemplateRects = {
    {IDC_TITLE, {7, 7, 349, 86}},
    {IDC_START, {260, 241, 96, 48}},
    {IDC_BIG_NUMBER, {260, 96, 96, 96}},
    {IDC_REMAINING, {260, 192, 96, 48}},
    {IDC_NUMBER_FIRST, {7, 97, 24, 24}},
    {IDC_NUMBER_FIRST + 74, {103, 265, 24, 24}},
    {IDC_QUESTION, {127, 265, 24, 24}},
    {IDC_REACH, {151, 265, 48, 24}},
};

struct DpiCase {
    int dpi;
    SIZE base;
    SIZE client;
};
const DpiCase kCases[] = {
    {96, {6, 12}, {545, 444}},
    {120, {8, 15}, {726, 555}},
    {144, {9, 18}, {817, 666}},
    {168, {11, 21}, {998, 777}},
    {192, {12, 24}, {1089, 888}},
    {224, {14, 28}, {1271, 1036}},
};

int Round(double v)
{
    return static_cast<int>(v + 0.5);
}

RECT Pixels(const Units& u, SIZE base)
{
    const int left = Round(u.x * base.cx / 4.0);
    const int top = Round(u.y * base.cy / 8.0);
    return RECT {left, top, left + Round(u.cx * base.cx / 4.0), top + Round(u.cy * base.cy / 8.0)};
}

// The trace as a user's eyes would compare two screens: the size a title message or the
// remaining count takes depends on the label's width in pixels, which each DPI's base units
// round a little differently, so it is the one number left out.
std::vector<Event> WithoutFittedSizes(std::vector<Event> trace)
{
    for (Event& e : trace) {
        const bool title = e.id == IDC_TITLE && e.text == FACE_DISPLAY;
        if (e.kind == ChangeKind::Font && e.win == IDD_BINGO_DIALOG && (title || e.id == IDC_REMAINING)) {
            e.tenths = 0;
        }
    }
    return trace;
}

// One game at each DPI, played once for all the tests below.
const std::map<int, DpiGame>& Games()
{
    static const std::map<int, DpiGame> games = [] {
        std::map<int, DpiGame> played;
        for (const DpiCase& c : kCases) {
            played.emplace(c.dpi, PlayAt(c.dpi));
        }
        return played;
    }();
    return games;
}

TEST(Dpi, TheLayoutIsTheTemplatesAtEachDpisBaseUnits)
{
    for (const DpiCase& c : kCases) {
        SCOPED_TRACE(c.dpi);
        const DpiGame& game = Games().at(c.dpi);
        EXPECT_EQ(game.client.cx, c.client.cx);
        EXPECT_EQ(game.client.cy, c.client.cy);
        // The popup is made from a template of the same size and covers the caller exactly.
        EXPECT_EQ(game.popupClient.cx, c.client.cx);
        EXPECT_EQ(game.popupClient.cy, c.client.cy);
        for (const auto& [id, units] : kTemplateRects) {
            SCOPED_TRACE(id);
            const RECT expected = Pixels(units, c.base);
            const RECT& actual = game.controls.at(id);
            EXPECT_EQ(actual.left, expected.left);
            EXPECT_EQ(actual.top, expected.top);
            EXPECT_EQ(actual.right, expected.right);
            EXPECT_EQ(actual.bottom, expected.bottom);
        }
        EXPECT_EQ(game.iconSize, Round(32.0 * c.dpi / 96));
    }
}

// The big display's 85-point "99" within a pixel of its 96 DPI height times DPI / 96. The
// popup's 320-point number is 350 pixels high at 96 DPI; the light hinting of its outlines at
// each size moves its extent by a few pixels at 700, so it is held to half a percent.
TEST(Dpi, NumbersGrowWithTheDpi)
{
    const DpiGame& base = Games().at(96);
    ASSERT_GT(base.bigNumberInk, 40);
    ASSERT_GT(base.popupInk, 200);
    for (const DpiCase& c : kCases) {
        SCOPED_TRACE(c.dpi);
        const DpiGame& game = Games().at(c.dpi);
        EXPECT_NEAR(game.bigNumberInk, base.bigNumberInk * c.dpi / 96.0, 1.0);
        EXPECT_NEAR(game.popupInk, base.popupInk * c.dpi / 96.0, base.popupInk * c.dpi / 96.0 * 0.005);
    }
}

// Five full-width characters at 85 points were wider than the label: it broke them, and its
// height cut the second line off, leaving "おつか". Now they fit on one line: the ink is one
// line high (no second line's top below it) and wider than four characters.
TEST(Dpi, TitleMessagesShowAllFiveCharactersOnOneLine)
{
    for (const DpiCase& c : kCases) {
        SCOPED_TRACE(c.dpi);
        const DpiGame& game = Games().at(c.dpi);
        for (const TitleShot* shot : {&game.gameOver, &game.question}) {
            SCOPED_TRACE(shot == &game.gameOver ? "game over" : "question");
            ASSERT_GT(shot->tenths, 700);
            EXPECT_LE(shot->tenths, 850);
            const double em = shot->tenths * c.dpi / 720.0;
            EXPECT_GT(shot->ink.Width(), 4.2 * em);
            EXPECT_LE(shot->ink.Height(), em);
        }
    }
    // Five full-width characters: 78 points wherever the label is as wide, in points, as at 96.
    for (int dpi : {96, 144, 192}) {
        EXPECT_EQ(Games().at(dpi).gameOver.tenths, 780) << dpi;
        EXPECT_EQ(Games().at(dpi).question.tenths, 780) << dpi;
    }
}

TEST(Dpi, TheGameIsTheSameAtEveryDpi)
{
    const std::vector<Event> base = WithoutFittedSizes(Games().at(96).trace);
    ASSERT_GT(base.size(), 2000u);
    for (const DpiCase& c : kCases) {
        SCOPED_TRACE(c.dpi);
        const std::vector<Event> trace = WithoutFittedSizes(Games().at(c.dpi).trace);
        ASSERT_EQ(trace.size(), base.size());
        const auto mismatch = std::mismatch(trace.begin(), trace.end(), base.begin());
        EXPECT_TRUE(mismatch.first == trace.end()) << "first difference at event " << (mismatch.first - trace.begin());
    }
}

// Nearest-pixel scaling of the 48 x 24 tile by a fraction made white lines of 1 or 2 pixels
// and grey bands of 2 to 5 at 120, 144, 168 DPI and at fit. Grown by a whole factor, every
// white run down the background has one height and every grey band twice that, down both
// edges, to the bottom (whose last run the client area may clip).
TEST(Dpi, TheStripesAreEvenAtEveryDpi)
{
    for (const DpiCase& c : kCases) {
        SCOPED_TRACE(c.dpi);
        const DpiGame& game = Games().at(c.dpi);
        const int factor = std::max(1, (c.dpi + 48) / 96);
        for (const auto* runs : {&game.leftStripes, &game.rightStripes}) {
            ASSERT_GT(runs->size(), 10u);
            for (std::size_t i = 0; i + 1 < runs->size(); ++i) {
                const auto& [white, height] = (*runs)[i];
                EXPECT_EQ(height, white ? factor : 2 * factor) << "run " << i << (white ? " (white)" : " (grey)");
            }
            EXPECT_TRUE(runs->front().first);
            EXPECT_GT(runs->back().second, 0) << "only background down the edge";
        }
    }
}

// "残り75枚" at 30 points was 157-162 pixels wide in a label of 142 at 96 DPI: 残 and 枚 lost
// 7-10 pixels at every DPI. Drawn whole, the ink stops short of both sides of the label's
// inside, on one line, at the largest size up to 30 points.
TEST(Dpi, TheRemainingCountIsDrawnWhole)
{
    for (const DpiCase& c : kCases) {
        SCOPED_TRACE(c.dpi);
        const DpiGame& game = Games().at(c.dpi);
        ASSERT_EQ(game.remaining.size(), 3u);
        for (const DpiGame::Remaining& shot : game.remaining) {
            SCOPED_TRACE(&shot - game.remaining.data());
            const double em = shot.tenths * c.dpi / 720.0;
            EXPECT_GT(shot.tenths, 220);
            EXPECT_LE(shot.tenths, 300);
            EXPECT_GT(shot.ink.box.left, shot.inner.left);
            EXPECT_LT(shot.ink.box.right, shot.inner.right);
            EXPECT_GT(shot.ink.Width(), 3.0 * em);
            EXPECT_LE(shot.ink.Height(), em);
        }
    }
}

}  // namespace
