// Runs the whole program in this process on the headless backend: the window system's trace
// is recorded with virtual times, and input comes from a list of steps or a playing policy,
// taken whenever the program waits for input.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "logic/CallerState.h"
#include "platform/graphics/GdiObject.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/window/Trace.h"
#include "platform/window/WindowSystem.h"
#include "tests/support/IdleSteps.h"

namespace bingo::test::game {

struct Event {
    std::uint32_t t;  // virtual milliseconds since start
    plat::window::ChangeKind kind;
    UINT win;
    int id;
    std::string text;  // code page 932 bytes
    bool on;
    int tenths;
};

// What a seed gives, worked out by the game logic alone: the order and each draw's roulette.
struct ExpectedGame {
    struct Frame {
        int number;
        int dwell;
    };
    std::vector<int> order;  // 75 numbers
    std::vector<std::vector<Frame>> frames;  // per draw
};
// Uses its own clock meanwhile and installs restore afterwards.
ExpectedGame ReplayGame(std::uint32_t tick, plat::Clock* restore);

class GameFixture : public ::testing::Test, public plat::window::TraceObserver {
protected:
    static constexpr std::uint32_t kTick = 123456;

    void SetUp() override;
    void TearDown() override;
    void OnTrace(const plat::window::WindowChange& event) override;

    // A step runs when the program waits; it posts input (or checks) and returns false to say
    // that no input will ever come again.
    using Step = bingo::test::IdleSteps::Step;
    void Then(Step step) { m_steps.Then(std::move(step)); }
    // Runs the program through the framework's entry; returns its exit status.
    int RunProgram();

    // Input for the active window.
    void ClickControl(int id);
    void ClickAt(int x, int y);
    void Key(UINT vk, bool shift = false);
    void CloseBox();
    // The template ID of the window input would reach now (0 when none).
    UINT ActiveTemplate() const;
    HWND Active() const { return plat::window::InputTopLevel(); }
    // A presented pixel of the active window, 0x00RRGGBB.
    std::uint32_t Pixel(int x, int y) const;

    // Steps that click until the game is over, closing each popup by a click.
    void PlayWholeGame();

    std::vector<Event> Filter(plat::window::ChangeKind kind, UINT win, int id) const;

    plat::headless::HeadlessBackend m_backend {kTick};
    std::vector<Event> m_events;
    bingo::test::IdleSteps m_steps {m_backend};
    plat::gfx::ObjectCounts m_start;
    std::size_t m_startWindows = 0;
};

}  // namespace bingo::test::game
