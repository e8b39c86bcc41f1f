// A test fixture over the headless backend: each test starts with a fresh window system on a
// fresh in-memory display with its virtual clock, registers its own dialog templates, and
// scripts what the user does as steps taken one at a time whenever the program waits.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "platform/api/Resource.h"
#include "platform/api/User.h"
#include "platform/graphics/GdiObject.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/window/WindowSystem.h"

namespace bingo::test {

class HeadlessHarness : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    plat::headless::HeadlessBackend& Backend() { return *m_backend; }

    // Registers a dialog template as RT_DIALOG resource `id` for this test.
    void AddDialog(UINT id, const DialogTemplate& tmpl);
    // Registers any resource for this test (bytes kept by the caller).
    void AddResource(const ResourceEntry& entry);

    // Steps run one at a time, each when the program next waits for input with nothing
    // queued. When the steps run out, input ends (the window system closes the windows).
    HeadlessHarness& Then(std::function<void()> step);
    std::size_t StepsLeft() const { return m_steps.size(); }

    // Input, delivered at the program's next wait (or at a virtual time, for the "At" forms).
    void Click(HWND top, POINT clientPoint);
    void ClickControl(HWND top, int id);
    void Key(UINT vk, bool shift = false);
    void KeyRepeat(UINT vk, int repeats);  // down, `repeats` auto-repeats, up
    void CloseBox(HWND top);
    void ClickControlAt(std::uint32_t tick, HWND top, int id);
    POINT CentreOf(HWND top, int id);

    // The presented pixel of a top-level window's client area, as a COLORREF.
    std::optional<COLORREF> Presented(HWND top, int x, int y);
    // The window that input now reaches (the active dialog).
    HWND Active() const { return plat::window::InputTopLevel(); }

    plat::gfx::ObjectCounts Counts() const { return plat::gfx::LiveObjectCounts(); }

private:
    std::unique_ptr<plat::headless::HeadlessBackend> m_backend;
    std::deque<std::vector<ResourceEntry>> m_tables;
    std::deque<std::function<void()>> m_steps;
};

}  // namespace bingo::test
