#include "tests/ui/MonkeyDriver.h"

#include <chrono>
#include <cstdio>
#include <memory>

#include "app/res/resource.h"
#include "platform/api/User.h"
#include "platform/framework/Afx.h"
#include "platform/window/WindowSystem.h"
#include "tests/ui/GameHarness.h"

namespace bingo::test::monkey {

namespace {

using plat::display::InputEvent;
using plat::display::InputKind;
using plat::headless::HeadlessBackend;

constexpr std::size_t kActionsKept = 12;
// A held key repeats after half a second, then about thirty times a second.
constexpr std::uint32_t kRepeatDelay = 500;
constexpr std::uint32_t kRepeatEvery = 33;

// The visible top-level window other than the one taking input (the main window under a popup).
HWND OtherWindow(HWND active)
{
    for (HWND top : plat::window::TopLevelWindows()) {
        if (top != active && ::IsWindowVisible(top)) {
            return top;
        }
    }
    return nullptr;
}

SIZE ClientSize(HWND window)
{
    RECT rect {};
    ::GetClientRect(window, &rect);
    return SIZE {rect.right - rect.left, rect.bottom - rect.top};
}

}  // namespace

std::uint32_t MonkeyDriver::GameTick(std::uint64_t seed, int game)
{
    return static_cast<std::uint32_t>(seed * 7919u + static_cast<std::uint64_t>(game) * 104729u);
}

SeedResult MonkeyDriver::Play(std::uint64_t seed, int actions)
{
    m_start = std::chrono::steady_clock::now();
    m_checker = InvariantChecker {};
    m_result = SeedResult {};
    m_result.seed = seed;
    m_budget = actions;
    ActionGenerator generator(seed);
    m_generator = &generator;
    while (m_result.actions < m_budget && !m_checker.Failed()) {
        const int before = m_result.actions;
        PlayOneGame(GameTick(seed, m_result.games));
        ++m_result.games;
        m_result.draws += m_checker.Draws();
        m_result.popups += m_checker.Popups();
        if (m_checker.Draws() == CallerState::NUMBER_COUNT) {
            ++m_result.finished;
        }
        if (m_checker.Failed()) {
            m_result.failures = m_checker.Failures();
            m_result.failedAtAction = m_result.actions;
            if (m_result.failedAfterMs == 0) {
                m_result.failedAfterMs
                    = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_start).count();
            }
            m_result.failedGameTick = GameTick(seed, m_result.games - 1);
        } else if (m_result.actions == before) {
            m_result.failures = {"the program ended before taking any input"};
            m_result.failedAtAction = m_result.actions;
            break;
        }
    }
    m_generator = nullptr;
    return m_result;
}

void MonkeyDriver::PlayOneGame(std::uint32_t tick)
{
    HeadlessBackend backend(tick);
    m_backend = &backend;
    plat::window::InstallBackend(&backend);
    plat::window::ResetWindowSystem();
    const bingo::test::game::ExpectedGame expected = bingo::test::game::ReplayGame(tick, &backend.Clock());
    m_checker.StartRun(expected.order, tick);
    plat::window::Subscribe(m_checker);
    backend.SetIdleHandler([this] { return Step(); });

    m_checker.ProgramEnded(AfxWinMain());

    backend.SetIdleHandler(nullptr);
    plat::window::Unsubscribe(m_checker);
    plat::window::ResetWindowSystem();
    plat::window::InstallBackend(nullptr);
    m_backend = nullptr;
}

// One call per wait of the program: check the rest, then give the next action.
bool MonkeyDriver::Step()
{
    if (!m_checker.Failed()) {
        m_checker.AtRest(plat::window::WindowFromBackend(m_backend->FocusedWindow()));
    }
    if (m_checker.Failed() && m_result.failedAfterMs == 0) {
        m_result.failedAfterMs
            = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_start).count();
    }
    if (m_checker.Failed() || m_result.actions >= m_budget) {
        m_checker.InputEnded();
        return false;
    }
    const Action action = m_generator->Next(Look());
    ++m_result.actions;
    m_result.lastActions.push_back(std::to_string(m_result.actions) + ": " + action.Describe());
    if (m_verbose) {
        std::printf("game %d action %s\n", m_result.games + 1, m_result.lastActions.back().c_str());
    }
    if (m_result.lastActions.size() > kActionsKept) {
        m_result.lastActions.pop_front();
    }
    for (const Input& input : action.inputs) {
        Give(input);
    }
    if (action.wait != 0) {
        m_backend->AdvanceTime(action.wait);
    }
    return true;
}

Scene MonkeyDriver::Look() const
{
    Scene scene;
    HWND active = plat::window::InputTopLevel();
    if (active == nullptr) {
        return scene;
    }
    scene.activeTemplate = plat::window::DialogTemplateId(active);
    scene.activeSize = ClientSize(active);
    for (HWND child = ::GetWindow(active, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        scene.controls.push_back(::GetDlgCtrlID(child));
    }
    if (HWND other = OtherWindow(active)) {
        scene.hasOther = true;
        scene.otherSize = ClientSize(other);
    }
    return scene;
}

void MonkeyDriver::Give(const Input& input)
{
    if (input.delay == 0) {
        Arrive(input);
        return;
    }
    m_backend->ScheduleAt(m_backend->Now() + input.delay, [this, input] { Arrive(input); });
}

void MonkeyDriver::Send(const InputEvent& event)
{
    m_backend->PostInputAt(m_backend->Now(), event);
}

void MonkeyDriver::SendKey(InputKind kind, UINT vk, bool shift, bool repeat)
{
    // The keyboard goes to the window with the focus when the key arrives.
    const plat::display::WindowId focused = m_backend->FocusedWindow();
    if (kind == InputKind::KeyDown && vk == VK_ESCAPE && !repeat) {
        HWND main = m_checker.MainWindow();
        HWND target = focused != 0 ? plat::window::WindowFromBackend(focused) : plat::window::InputTopLevel();
        if (main != nullptr && target == main && plat::window::InputTopLevel() == main) {
            m_checker.EndAsked();
        }
    }
    Send(HeadlessBackend::KeyEvent(kind, focused, vk, shift, repeat));
}

// The input reaches the screen now: its window and point are those of this moment.
void MonkeyDriver::Arrive(const Input& input)
{
    HWND active = plat::window::InputTopLevel();
    HWND top = input.target == Input::Target::Active ? active : OtherWindow(active);
    switch (input.kind) {
    case Input::Kind::Click: {
        if (top == nullptr) {
            return;
        }
        POINT point = input.point;
        if (input.control != 0) {
            if (const std::optional<POINT> centre = plat::window::ControlCentre(top, input.control)) {
                point = *centre;
            }
        }
        const plat::display::WindowId id = plat::window::BackendWindowOf(top);
        Send(HeadlessBackend::MouseEvent(InputKind::MouseMove, id, point));
        Send(HeadlessBackend::MouseEvent(InputKind::ButtonDown, id, point));
        Send(HeadlessBackend::MouseEvent(InputKind::ButtonUp, id, point));
        return;
    }
    case Input::Kind::Key:
        SendKey(InputKind::KeyDown, input.vk, input.shift, false);
        SendKey(InputKind::KeyUp, input.vk, input.shift, false);
        return;
    case Input::Kind::HeldKey: {
        SendKey(InputKind::KeyDown, input.vk, input.shift, false);
        if (input.delay == 0) {
            // All queued at once, as when the program was busy while the key was held.
            for (int i = 0; i < input.repeats; ++i) {
                SendKey(InputKind::KeyDown, input.vk, input.shift, true);
            }
            SendKey(InputKind::KeyUp, input.vk, input.shift, false);
            return;
        }
        // Held in real time: each repeat and the release reach whatever window has the focus then.
        const std::uint32_t now = m_backend->Now();
        for (int i = 0; i <= input.repeats; ++i) {
            const bool release = i == input.repeats;
            const std::uint32_t at = now + kRepeatDelay + static_cast<std::uint32_t>(i) * kRepeatEvery;
            m_backend->ScheduleAt(at, [this, vk = input.vk, shift = input.shift, release] {
                SendKey(release ? InputKind::KeyUp : InputKind::KeyDown, vk, shift, !release);
            });
        }
        return;
    }
    case Input::Kind::CloseBox: {
        if (top == nullptr) {
            return;
        }
        if (top == m_checker.MainWindow() && top == active) {
            m_checker.EndAsked();
        }
        InputEvent close;
        close.kind = InputKind::Close;
        close.window = plat::window::BackendWindowOf(top);
        Send(close);
        return;
    }
    }
}

}  // namespace bingo::test::monkey
