/*
 * Drives the program from queued steps against a headless backend and records the window system's
 * trace for the tests to check. SetUp installs the backend and subscribes to the trace; steps
 * queued before RunProgram then send input to whichever window is active, while OnTrace collects
 * events that Filter picks out afterwards. ReplayGame works apart from this, playing the game
 * logic alone to give the expected draws.
 */
#include "tests/ui/GameHarness.h"

#include "app/res/resource.h"
#include "platform/framework/Afx.h"

namespace bingo::test::game {

ExpectedGame ReplayGame(std::uint32_t tick, plat::Clock* restore)
{
    plat::ManualClock clock(tick);
    plat::InstallClock(&clock);
    CallerState state;
    state.NewGame();
    ExpectedGame game;
    // Copied before the loop; each pass then reads a draw's frames before Advance moves on to the
    // next.
    game.order.assign(state.m_order, state.m_order + CallerState::NUMBER_COUNT);
    while (!state.IsFinished()) {
        std::vector<ExpectedGame::Frame> frames;
        for (const auto& frame : state.RouletteFrames()) {
            frames.push_back({frame.number, frame.dwell});
        }
        game.frames.push_back(frames);
        state.Advance();
    }
    // The clock installed above is a local, so it must be replaced before this function returns.
    plat::InstallClock(restore);
    return game;
}

void GameFixture::SetUp()
{
    plat::window::InstallBackend(&m_backend);
    plat::window::ResetWindowSystem();
    plat::window::Subscribe(*this);
    // Baselines are taken after the reset, so tests can compare against them once the program has
    // ended.
    m_start = plat::gfx::LiveObjectCounts();
    m_startWindows = plat::window::WindowCount();
}

void GameFixture::TearDown()
{
    // Unsubscribing first keeps the reset out of m_events.
    plat::window::Unsubscribe(*this);
    plat::window::ResetWindowSystem();
    plat::window::InstallBackend(nullptr);
}

void GameFixture::OnTrace(const plat::window::WindowChange& e)
{
    // The backend's clock starts at kTick, so a reading of kTick + 300 is stored as 300.
    m_events.push_back({m_backend.Now() - kTick, e.kind, e.win, e.id, std::string(e.text), e.on, e.tenths});
}

int GameFixture::RunProgram()
{
    return AfxWinMain();
}

void GameFixture::ClickControl(int id)
{
    HWND top = Active();
    // A failed ASSERT leaves only this function; the step that called it carries on.
    ASSERT_NE(top, nullptr);
    const std::optional<POINT> centre = plat::window::ControlCentre(top, id);
    ASSERT_TRUE(centre.has_value()) << "no control " << id;
    m_backend.Click(plat::window::BackendWindowOf(top), *centre);
}

void GameFixture::ClickAt(int x, int y)
{
    HWND top = Active();
    ASSERT_NE(top, nullptr);
    m_backend.Click(plat::window::BackendWindowOf(top), POINT {x, y});
}

void GameFixture::Key(UINT vk, bool shift)
{
    m_backend.Key(vk, shift);
}

void GameFixture::CloseBox()
{
    HWND top = Active();
    ASSERT_NE(top, nullptr);
    m_backend.CloseBox(plat::window::BackendWindowOf(top));
}

UINT GameFixture::ActiveTemplate() const
{
    HWND top = Active();
    return top != nullptr ? plat::window::DialogTemplateId(top) : 0;
}

std::uint32_t GameFixture::Pixel(int x, int y) const
{
    // A pixel that can't be read comes back as 0, the same as black.
    return m_backend.PixelAt(plat::window::BackendWindowOf(Active()), x, y).value_or(0xFF000000) & 0xFFFFFF;
}

void GameFixture::PlayWholeGame()
{
    // Only queues steps, two per draw; the caller must add one that ends the program.
    for (int draw = 0; draw < CallerState::NUMBER_COUNT; ++draw) {
        Then([this] {
            ClickControl(IDC_START);
            return true;
        });
        Then([this] {
            EXPECT_EQ(ActiveTemplate(), static_cast<UINT>(IDD_ANNOUNCE));
            ClickControl(IDC_ANNOUNCE_TEXT);
            return true;
        });
    }
}

std::vector<Event> GameFixture::Filter(plat::window::ChangeKind kind, UINT win, int id) const
{
    std::vector<Event> out;
    for (const Event& e : m_events) {
        // A negative id matches every control, and the order of recording is kept.
        if (e.kind == kind && e.win == win && (id < 0 || e.id == id)) {
            out.push_back(e);
        }
    }
    return out;
}

}  // namespace bingo::test::game
