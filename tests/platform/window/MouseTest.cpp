// Mouse input: the push button's behaviour and where clicks are aimed.

#include "platform/window/ButtonBehaviour.h"
#include "tests/platform/window/TestDialogProc.h"
#include "tests/platform/window/TestDialogs.h"
#include "tests/support/HeadlessHarness.h"

namespace bingo::test {
namespace {

using plat::display::InputKind;
using plat::headless::HeadlessBackend;
using plat::window::ButtonBehaviour;

// Tests clicking at two levels. The table feeds event sequences straight into a ButtonBehaviour,
// with no window, and counts the clicks it reports; the fixture's tests then post mouse input to
// whole dialogs and count the commands and stray clicks that arrive. Between them they cover the
// rule that a press must begin and end on an enabled button, and where a click goes when the
// control under it cannot take it.
enum class Ev { DownIn, DownOut, MoveIn, MoveOut, UpIn, UpOut, SpaceDown, SpaceRepeat, SpaceUp, Cancel };

TEST(ButtonBehaviourTable, ClicksOnlyWhenAPressEndsInside)
{
    struct Case {
        const char* name;
        std::vector<Ev> events;
        int clicks;
        bool pressedAtEnd;
    };
    // Where mouse and Space overlap, the one that began first owns the press and the other is
    // ignored: Space down, mouse down, mouse up, Space up gives 1 click, not 2. A release whose
    // press began outside, was cancelled or never happened gives 0.
    const std::vector<Case> cases = {
        {"click", {Ev::DownIn, Ev::UpIn}, 1, false},
        {"press, drag out, release", {Ev::DownIn, Ev::MoveOut, Ev::UpOut}, 0, false},
        {"drag out and back in", {Ev::DownIn, Ev::MoveOut, Ev::MoveIn, Ev::UpIn}, 1, false},
        {"held outside", {Ev::DownIn, Ev::MoveOut}, 0, false},
        {"held inside", {Ev::DownIn}, 0, true},
        {"press outside", {Ev::DownOut, Ev::UpIn}, 0, false},
        {"space", {Ev::SpaceDown, Ev::SpaceUp}, 1, false},
        {"space held", {Ev::SpaceDown, Ev::SpaceRepeat, Ev::SpaceRepeat, Ev::SpaceUp}, 1, false},
        {"space twice", {Ev::SpaceDown, Ev::SpaceUp, Ev::SpaceDown, Ev::SpaceUp}, 2, false},
        {"mouse ignored during space", {Ev::SpaceDown, Ev::DownIn, Ev::UpIn, Ev::SpaceUp}, 1, false},
        {"space ignored during mouse", {Ev::DownIn, Ev::SpaceDown, Ev::SpaceUp, Ev::UpIn}, 1, false},
        {"cancelled press", {Ev::DownIn, Ev::Cancel, Ev::UpIn}, 0, false},
        {"cancelled space", {Ev::SpaceDown, Ev::Cancel, Ev::SpaceUp}, 0, false},
        {"release without press", {Ev::UpIn, Ev::SpaceUp}, 0, false},
    };
    for (const Case& c : cases) {
        // A new object for each case, so a press left open by one sequence, as in "held inside",
        // cannot reach the next.
        ButtonBehaviour b;
        int clicks = 0;
        for (Ev e : c.events) {
            ButtonBehaviour::Effect effect;
            switch (e) {
            case Ev::DownIn:
                // The argument of the mouse calls says whether the pointer is inside the button.
                effect = b.MouseDown(true);
                break;
            case Ev::DownOut:
                effect = b.MouseDown(false);
                break;
            case Ev::MoveIn:
                effect = b.MouseMove(true);
                break;
            case Ev::MoveOut:
                effect = b.MouseMove(false);
                break;
            case Ev::UpIn:
                effect = b.MouseUp(true);
                break;
            case Ev::UpOut:
                effect = b.MouseUp(false);
                break;
            case Ev::SpaceDown:
                // The argument tells a key repeat from the first press: false here, true for
                // SpaceRepeat.
                effect = b.SpaceDown(false);
                break;
            case Ev::SpaceRepeat:
                effect = b.SpaceDown(true);
                break;
            case Ev::SpaceUp:
                effect = b.SpaceUp();
                break;
            case Ev::Cancel:
                effect = b.Cancel();
                break;
            }
            // Added up rather than kept as a flag, so a sequence that clicks once too often fails
            // as well.
            clicks += effect.click;
        }
        EXPECT_EQ(clicks, c.clicks) << c.name;
        // The look follows the pointer, not just the press: a button held with the pointer dragged
        // outside is not drawn pressed.
        EXPECT_EQ(b.LooksPressed(), c.pressedAtEnd) << c.name;
    }
}

class MouseTest : public HeadlessHarness {
protected:
    void SetUp() override
    {
        HeadlessHarness::SetUp();
        AddDialog(IDD_KEYS, kKeysDialog);
    }
    // Addresses the top-level window and never a control, so finding the control under the point
    // is left to the code being tested. The point is in the same coordinates as CentreOf returns.
    void Mouse(HWND top, InputKind kind, POINT p)
    {
        Backend().PostInput(HeadlessBackend::MouseEvent(kind, plat::window::BackendWindowOf(top), p));
    }
};

TEST_F(MouseTest, DraggingOutOfAButtonCancelsAndBackInClicks)
{
    DialogScript script;
    // Kept outside the steps because the second step aims at the same two points again.
    POINT in {}, out {};
    Then([&] {
        in = CentreOf(script.dialog, IDC_FIRST);
        out = POINT {in.x, in.y + 60};
        Mouse(script.dialog, InputKind::ButtonDown, in);
        Mouse(script.dialog, InputKind::MouseMove, out);
        Mouse(script.dialog, InputKind::ButtonUp, out);
    });
    Then([&] {
        // Checked between the two drags: the final count of 1 alone could not tell which of them
        // had clicked.
        EXPECT_EQ(script.CountOf(IDC_FIRST), 0);
        Mouse(script.dialog, InputKind::ButtonDown, in);
        Mouse(script.dialog, InputKind::MouseMove, out);
        Mouse(script.dialog, InputKind::MouseMove, in);
        Mouse(script.dialog, InputKind::ButtonUp, in);
    });
    Then([&] { Key(VK_ESCAPE); });
    RunScripted(IDD_KEYS, script);
    EXPECT_EQ(script.CountOf(IDC_FIRST), 1);
    // The button takes the capture to follow a drag outside itself; after the last release nobody
    // may still hold it.
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(MouseTest, ClicksOnDisabledControlsAndPlainLabelsReachTheDialog)
{
    // Second is disabled and the label is plain text: two different reasons for a control to let a
    // click through to the dialog behind it.
    for (int id : {IDC_SECOND, IDC_LABEL}) {
        DialogScript script;
        POINT centre {};
        Then([&] {
            centre = CentreOf(script.dialog, id);
            ClickControl(script.dialog, id);
        });
        Then([&] { Key(VK_ESCAPE); });
        RunScripted(IDD_KEYS, script);
        // An assertion that stops the test, since the lines below index the first click.
        ASSERT_EQ(script.clicks.size(), 1u) << id;
        EXPECT_EQ(script.clicks[0].x, centre.x) << "in the dialog's own client coordinates";
        EXPECT_EQ(script.clicks[0].y, centre.y);
        EXPECT_EQ(script.CountOf(id), 0);
    }
}

// The caller's START during a roulette: disabled while the handler sleeps.
TEST_F(MouseTest, AClickDuringSleepOnADisabledButtonIsNeverAClickOnIt)
{
    DialogScript script;
    script.onCommand = [&](HWND h, int id) {
        if (id != IDC_FIRST)
            return false;
        HWND third = GetDlgItem(h, IDC_THIRD);
        EnableWindow(third, FALSE);
        // Due 50 ms into a sleep of 100 ms, so the click comes while Third is disabled. It has to
        // be scheduled beforehand, as the handler itself is asleep by then.
        ClickControlAt(GetTickCount() + 50, h, IDC_THIRD);
        // Input must be aimed during the sleep. A click held back until the handler had returned
        // would find Third enabled and count as a real one.
        Sleep(100);
        EnableWindow(third, TRUE);
        return true;
    };
    Then([&] { ClickControl(script.dialog, IDC_FIRST); });
    Then([&] {
        EXPECT_EQ(script.CountOf(IDC_THIRD), 0);
        EXPECT_EQ(script.clicks.size(), 1u) << "the dialog had it";
        ClickControl(script.dialog, IDC_THIRD);  // enabled now: a real click
    });
    Then([&] { Key(VK_ESCAPE); });
    RunScripted(IDD_KEYS, script);
    // One command, from the second click alone; it also shows that Third works again after being
    // enabled.
    EXPECT_EQ(script.CountOf(IDC_THIRD), 1);
}

}  // namespace
}  // namespace bingo::test
