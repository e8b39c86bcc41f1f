// The framework tests' fixture: the headless backend installed, a small dialog template
// registered, and a list of steps that run one at a time whenever the program waits for input.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <functional>
#include <optional>

#include "platform/framework/Afx.h"
#include "platform/framework/HandleMap.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/window/WindowSystem.h"

namespace bingo::test::framework {

// Gives the framework tests a dialog with two buttons and a label, and a way to script input for
// it. The constructor installs m_backend and gives it an idle handler; Then and its helpers append
// steps to m_steps, and the handler takes one from the front each time it is called. Tests must
// queue their steps before they enter a modal loop.
constexpr UINT kDialogId = 9101;
constexpr int kButtonA = 1001;
constexpr int kButtonB = 1002;
constexpr int kNotifyLabel = 1003;

inline constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// Neither button has the default style, which the Enter case of the dialog tests relies on.
inline constexpr std::array<DialogItemTemplate, 3> kItems {{
    {"BUTTON", "A", kButtonA, 5, 5, 40, 14, kChild | WS_TABSTOP | BS_PUSHBUTTON, 0},
    {"BUTTON", "B", kButtonB, 50, 5, 40, 14, kChild | WS_TABSTOP | BS_PUSHBUTTON, 0},
    {"STATIC", "label", kNotifyLabel, 5, 30, 80, 20, kChild | SS_NOTIFY, 0},
}};
inline constexpr DialogTemplate kDialog {WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 0, 0, 0, 100,
    60, "Test", "MS UI Gothic", 9, 0, 0, 1, kItems};
inline const std::array<ResourceEntry, 1> kResources {{{RT_DIALOG, kDialogId, &kDialog, sizeof(DialogTemplate)}}};

class FrameworkTest : public ::testing::Test {
protected:
    FrameworkTest() : m_resources(kResources)
    {
        plat::window::InstallBackend(&m_backend);
        m_backend.SetIdleHandler([this] {
            if (m_steps.empty()) {
                return false;
            }
            // The step leaves the queue before it runs. If it led to another wait, the handler
            // would be entered again and would otherwise find the same step at the front.
            auto step = std::move(m_steps.front());
            m_steps.pop_front();
            step();
            return true;
        });
    }
    ~FrameworkTest() override
    {
        // The window system is reset while the backend is still installed. m_backend itself is
        // destroyed after this body, so no pointer to it remains installed by then.
        plat::window::ResetWindowSystem();
        plat::window::InstallBackend(nullptr);
    }

    // Runs when the program next waits with nothing to do; steps run in the order given.
    void Then(std::function<void()> step) { m_steps.push_back(std::move(step)); }
    void ThenKey(UINT vk)
    {
        Then([this, vk] { m_backend.Key(vk); });
    }
    // The window and the control's centre are looked up when the step runs, since the dialog does
    // not exist yet when a test queues the click.
    void ThenClick(int controlId)
    {
        Then([this, controlId] {
            HWND top = plat::window::InputTopLevel();
            std::optional<POINT> centre = plat::window::ControlCentre(top, controlId);
            ASSERT_TRUE(centre.has_value()) << "no control " << controlId;
            m_backend.Click(plat::window::BackendWindowOf(top), *centre);
        });
    }
    void ThenCloseBox()
    {
        Then([this] { m_backend.CloseBox(plat::window::BackendWindowOf(plat::window::InputTopLevel())); });
    }
    bool StepsUsedUp() const { return m_steps.empty(); }

    plat::headless::HeadlessBackend m_backend;

private:
    ResourceRegistration m_resources;
    std::deque<std::function<void()>> m_steps;
};

}  // namespace bingo::test::framework
