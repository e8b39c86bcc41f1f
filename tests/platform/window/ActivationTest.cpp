// Input checked again when it is taken from the queue, activation around modal popups, the
// frame a window asks the desktop for, and the window slots.

#include "platform/window/WindowSystem.h"
#include "tests/platform/window/TestDialogProc.h"
#include "tests/platform/window/TestDialogs.h"
#include "tests/support/HeadlessHarness.h"

namespace bingo::test {
namespace {

using plat::display::InputEvent;
using plat::display::InputKind;
using plat::headless::HeadlessBackend;
using plat::window::BackendWindowOf;

class ActivationTest : public HeadlessHarness {
protected:
    void SetUp() override
    {
        HeadlessHarness::SetUp();
        AddDialog(IDD_KEYS, kKeysDialog);
        AddDialog(IDD_POPUP, kPopupDialog);
    }
};

// The caller's START: a button that disables itself for the whole of its command. A second
// press queued before the first was handled finds it disabled and is dropped, by mouse or key.
TEST_F(ActivationTest, APressQueuedOnAButtonDisabledSinceIsDropped)
{
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "Space" : "mouse");
        DialogScript script;
        script.onCommand = [&](HWND h, int id) {
            if (id == IDC_FIRST)
                EnableWindow(GetDlgItem(h, IDC_FIRST), FALSE);
            return id == IDC_FIRST;
        };
        Then([&] {
            SetFocus(GetDlgItem(script.dialog, IDC_FIRST));
            for (int i = 0; i < 2; ++i) {
                if (byKey)
                    Key(VK_SPACE);
                else
                    ClickControl(script.dialog, IDC_FIRST);
            }
        });
        Then([&] { Key(VK_ESCAPE); });
        RunScripted(IDD_KEYS, script);
        EXPECT_EQ(script.CountOf(IDC_FIRST), 1);
    }
}

// Whatever activates the owner of a modal popup (the program, the desktop's focus), the popup
// is activated and put on top instead, and keys the desktop sends to the owner reach it.
TEST_F(ActivationTest, ActivatingTheOwnerOfAModalPopupActivatesThePopup)
{
    DialogScript outer, inner;
    INT_PTR innerResult = 0;
    outer.onCommand = [&](HWND h, int id) {
        if (id == IDC_FIRST)
            innerResult = RunScripted(IDD_POPUP, inner, h);
        return id == IDC_FIRST;
    };
    auto id = [](HWND h) { return BackendWindowOf(h); };
    Then([&] { ClickControl(outer.dialog, IDC_FIRST); });
    Then([&] {
        EXPECT_EQ(SetActiveWindow(outer.dialog), inner.dialog);
        EXPECT_EQ(GetActiveWindow(), inner.dialog);
        // The desktop hands its focus to the owner (its title bar clicked, Alt+Tab, a restore).
        Backend().Focus(id(outer.dialog));
        Backend().PostInput(InputEvent {.kind = InputKind::Activate, .window = id(outer.dialog)});
    });
    Then([&] {
        EXPECT_EQ(Backend().FocusedWindow(), id(inner.dialog));
        EXPECT_EQ(GetActiveWindow(), inner.dialog);
        EXPECT_TRUE(IsWindowEnabled(inner.dialog));
        // A click on the owner is still nobody's; Enter sent to the owner reaches the popup.
        ClickControl(outer.dialog, IDC_THIRD);
        Backend().PostInput(HeadlessBackend::KeyEvent(InputKind::KeyDown, id(outer.dialog), VK_RETURN));
        Backend().PostInput(HeadlessBackend::KeyEvent(InputKind::KeyUp, id(outer.dialog), VK_RETURN));
    });
    Then([&] {
        EXPECT_EQ(GetActiveWindow(), outer.dialog);
        Key(VK_ESCAPE);
    });
    EXPECT_EQ(RunScripted(IDD_KEYS, outer), IDCANCEL);
    EXPECT_EQ(innerResult, IDOK);
    EXPECT_EQ(outer.CountOf(IDC_THIRD), 0);
    EXPECT_EQ(StepsLeft(), 0u);
}

// The owner going while its modal popup is open ends the popup first, and both loops, so no
// process is left running with its windows gone.
TEST_F(ActivationTest, TheOwnerGoingEndsItsPopupAndBothLoops)
{
    DialogScript outer, inner;
    INT_PTR innerResult = 0;
    bool innerGoneFirst = false;
    outer.onCommand = [&](HWND h, int id) {
        if (id == IDC_FIRST)
            innerResult = RunScripted(IDD_POPUP, inner, h);
        return id == IDC_FIRST;
    };
    inner.onMessage = [&](HWND, UINT m, WPARAM, LPARAM, INT_PTR*) {
        if (m == WM_DESTROY)
            innerGoneFirst = IsWindow(outer.dialog) != FALSE;
        return false;
    };
    Then([&] { ClickControl(outer.dialog, IDC_FIRST); });
    Then([&] { DestroyWindow(outer.dialog); });
    EXPECT_EQ(RunScripted(IDD_KEYS, outer), IDCANCEL);
    EXPECT_EQ(innerResult, IDCANCEL);
    EXPECT_TRUE(innerGoneFirst);
    EXPECT_EQ(plat::window::WindowCount(), 0u);
    EXPECT_EQ(StepsLeft(), 0u);
}

// Fixed-size dialogs get no minimise or maximise from the desktop unless their style asks.
TEST_F(ActivationTest, TheFrameOffersOnlyTheBoxesTheStyleHas)
{
    struct Case {
        DWORD extra;
        bool minimize;
        bool maximize;
    };
    const Case cases[] = {
        {0, false, false},
        {WS_MINIMIZEBOX, true, false},
        {WS_MINIMIZEBOX | WS_MAXIMIZEBOX, true, true},
    };
    for (const Case& c : cases) {
        HWND w = CreateWindowEx(0, "#32770", "Frame", WS_POPUP | WS_CAPTION | WS_SYSMENU | c.extra, 0, 0, 100, 80,
            nullptr, 0, nullptr, nullptr);
        ASSERT_TRUE(w);
        const plat::headless::HeadlessWindow* shown = Backend().Find(BackendWindowOf(w));
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->desc.minimizeBox, c.minimize) << c.extra;
        EXPECT_EQ(shown->desc.maximizeBox, c.maximize) << c.extra;
        DestroyWindow(w);
    }
}

// Each slot is reached by the forms that can hold it; an index no window has reads 0, writes
// nothing and never sends one form to the other (which once recursed until the stack ran out).
TEST_F(ActivationTest, WindowSlotsOverEveryIndex)
{
    DialogScript script;
    Then([&] {
        HWND dialog = script.dialog;
        HWND button = GetDlgItem(dialog, IDC_FIRST);
        struct Case {
            int index;
            bool onDialogOnly;  // the dialog's own slots
            bool pointerOnly;  // holds a procedure: not through the 32-bit forms
        };
        const Case cases[] = {
            {GWL_STYLE, false, false},
            {GWL_EXSTYLE, false, false},
            {GWL_ID, false, false},
            {GWLP_USERDATA, false, false},
            {GWLP_WNDPROC, false, true},
            {DWLP_MSGRESULT, true, false},
            {DWLP_DLGPROC, true, true},
            {DWLP_USER, true, false},
        };
        for (HWND w : {dialog, button}) {
            for (const Case& c : cases) {
                SCOPED_TRACE(c.index);
                const INT_PTR before = GetWindowLongPtr(w, c.index);
                if (c.onDialogOnly && w != dialog) {
                    EXPECT_EQ(before, 0);
                }
                if (c.index == GWLP_WNDPROC || c.index == GWL_STYLE || (c.index == DWLP_DLGPROC && w == dialog)) {
                    EXPECT_NE(before, 0);
                }
                EXPECT_EQ(GetWindowLong(w, c.index), c.pointerOnly ? 0 : static_cast<LONG>(before));
                if (!c.pointerOnly) {
                    EXPECT_EQ(SetWindowLong(w, c.index, static_cast<LONG>(before)), static_cast<LONG>(before));
                }
                SetWindowLongPtr(w, c.index, before);  // whole again, where the 32-bit form cut a pointer
                EXPECT_EQ(GetWindowLongPtr(w, c.index), before);
            }
            for (const int unknown : {-1, -8, 4, 12, 24, 1000, -1000}) {
                SCOPED_TRACE(unknown);
                EXPECT_EQ(GetWindowLong(w, unknown), 0);
                EXPECT_EQ(GetWindowLongPtr(w, unknown), 0);
                EXPECT_EQ(SetWindowLong(w, unknown, 5), 0);
                EXPECT_EQ(SetWindowLongPtr(w, unknown, 5), 0);
                EXPECT_EQ(GetWindowLongPtr(w, unknown), 0);
            }
        }
        EXPECT_EQ(GetWindowLongPtr(nullptr, GWL_STYLE), 0);
        Key(VK_ESCAPE);
    });
    RunScripted(IDD_KEYS, script);
}

}  // namespace
}  // namespace bingo::test
