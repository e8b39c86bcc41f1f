/*
 * Drives the window system from a test through a scripted in-memory backend. Then queues steps,
 * and the idle handler set in SetUp takes one from the front each time the program runs out of
 * input; the step usually calls the input methods here, which post events for the backend to
 * deliver. Resources registered along the way stay in m_tables until TearDown unregisters them.
 */
#include "tests/support/HeadlessHarness.h"

#include "platform/graphics/Surface.h"

namespace bingo::test {

using plat::display::InputKind;
using plat::headless::HeadlessBackend;

void HeadlessHarness::SetUp()
{
    plat::window::ResetWindowSystem();
    m_backend = std::make_unique<HeadlessBackend>(1000);
    plat::window::InstallBackend(m_backend.get());
    m_backend->SetIdleHandler([this] {
        if (m_steps.empty())
            return false;
        // The step leaves the queue before it runs, so it may itself call Then, and StepsLeft no
        // longer counts it.
        auto step = std::move(m_steps.front());
        m_steps.pop_front();
        step();
        return true;
    });
}

void HeadlessHarness::TearDown()
{
    // Windows go first, while their backend is still installed; the backend is destroyed last,
    // once nothing points to it.
    plat::window::ResetWindowSystem();
    plat::window::InstallBackend(nullptr);
    for (auto& table : m_tables)
        UnregisterResources(table);
    m_tables.clear();
    m_backend.reset();
}

// The entry holds the address of tmpl, not a copy, so the template must live until TearDown.
void HeadlessHarness::AddDialog(UINT id, const DialogTemplate& tmpl)
{
    AddResource(ResourceEntry {RT_DIALOG, id, &tmpl, sizeof(DialogTemplate)});
}

void HeadlessHarness::AddResource(const ResourceEntry& entry)
{
    // Each entry gets a table of its own: appending to a deque does not move the tables already
    // registered.
    m_tables.push_back({entry});
    RegisterResources(m_tables.back());
}

HeadlessHarness& HeadlessHarness::Then(std::function<void()> step)
{
    m_steps.push_back(std::move(step));
    return *this;
}

POINT HeadlessHarness::CentreOf(HWND top, int id)
{
    auto centre = plat::window::ControlCentre(top, id);
    EXPECT_TRUE(centre.has_value()) << "no control " << id;
    // The expectation does not stop the test, so a missing control yields a point outside the
    // client area.
    return centre.value_or(POINT {-1, -1});
}

void HeadlessHarness::Click(HWND top, POINT clientPoint)
{
    m_backend->Click(plat::window::BackendWindowOf(top), clientPoint);
}

void HeadlessHarness::ClickControl(HWND top, int id)
{
    Click(top, CentreOf(top, id));
}

void HeadlessHarness::Key(UINT vk, bool shift)
{
    m_backend->Key(vk, shift);
}

void HeadlessHarness::KeyRepeat(UINT vk, int repeats)
{
    // With repeats = 2 this posts four events: down, two repeated downs, up. All go to the window
    // focused now, even if focus moves meanwhile.
    const auto window = m_backend->FocusedWindow();
    m_backend->PostInput(HeadlessBackend::KeyEvent(InputKind::KeyDown, window, vk));
    for (int i = 0; i < repeats; ++i)
        m_backend->PostInput(HeadlessBackend::KeyEvent(InputKind::KeyDown, window, vk, false, true));
    m_backend->PostInput(HeadlessBackend::KeyEvent(InputKind::KeyUp, window, vk));
}

void HeadlessHarness::CloseBox(HWND top)
{
    m_backend->CloseBox(plat::window::BackendWindowOf(top));
}

void HeadlessHarness::ClickControlAt(std::uint32_t tick, HWND top, int id)
{
    // Window and position are resolved now, not at tick, so the dialog must already exist.
    const auto window = plat::window::BackendWindowOf(top);
    const POINT p = CentreOf(top, id);
    m_backend->PostInputAt(tick, HeadlessBackend::MouseEvent(InputKind::ButtonDown, window, p));
    m_backend->PostInputAt(tick, HeadlessBackend::MouseEvent(InputKind::ButtonUp, window, p));
}

std::optional<COLORREF> HeadlessHarness::Presented(HWND top, int x, int y)
{
    auto pixel = m_backend->PixelAt(plat::window::BackendWindowOf(top), x, y);
    if (!pixel)
        return std::nullopt;
    return plat::gfx::ColorrefFromArgb(*pixel);
}

}  // namespace bingo::test
