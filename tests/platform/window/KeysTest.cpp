// Keys and focus in dialogs.

#include "tests/platform/window/TestDialogProc.h"
#include "tests/platform/window/TestDialogs.h"
#include "tests/support/HeadlessHarness.h"

namespace bingo::test {
namespace {

// Sends keys to scripted dialogs and checks where the focus goes and which commands come of it.
// Keys posted by one step are handled before the next step looks, so a step reads the effect of
// the one before it and then posts its own. When a handler opens a popup, the following steps
// belong to the popup until it closes. FocusId turns the focused window into a control ID for
// comparison.
class KeysTest : public HeadlessHarness {
protected:
    void SetUp() override
    {
        HeadlessHarness::SetUp();
        AddDialog(IDD_KEYS, kKeysDialog);
        AddDialog(IDD_NODEFAULT, kNoDefaultDialog);
        AddDialog(IDD_POPUP, kPopupDialog);
    }
    int FocusId() const { return GetDlgCtrlID(GetFocus()); }
};

TEST_F(KeysTest, TabAndShiftTabSkipDisabledControls)
{
    DialogScript script;
    std::vector<int> seen;
    // Called before the step's own key, so six notes record the starting focus and the five moves
    // after it.
    auto note = [&] { seen.push_back(FocusId()); };
    Then([&] {
        note();
        Key(VK_TAB);
    });
    Then([&] {
        note();
        Key(VK_TAB);
    });
    Then([&] {
        note();
        Key(VK_TAB);
    });
    Then([&] {
        note();
        // With Shift the order runs backwards and wraps: from First to OK, then from OK to Third.
        Key(VK_TAB, true);
    });
    Then([&] {
        note();
        Key(VK_TAB, true);
    });
    Then([&] {
        note();
        Key(VK_ESCAPE);
    });
    RunScripted(IDD_KEYS, script);
    // Second is disabled and the label is no tab stop.
    EXPECT_EQ(seen, (std::vector<int> {IDC_FIRST, IDC_THIRD, IDOK, IDC_FIRST, IDOK, IDC_THIRD}));
}

TEST_F(KeysTest, SpaceClicksOnceHoweverLongItIsHeld)
{
    for (int repeats : {0, 1, 30}) {
        DialogScript script;
        // First has the focus when the dialog opens, so Space needs no SetFocus. Thirty repeats
        // before the release must give the same single command as none.
        Then([&] { KeyRepeat(VK_SPACE, repeats); });
        Then([&] { Key(VK_ESCAPE); });
        RunScripted(IDD_KEYS, script);
        EXPECT_EQ(script.CountOf(IDC_FIRST), 1) << repeats << " repeats";
    }
}

TEST_F(KeysTest, EnterSendsTheDefaultButtonsCommandOrIdOk)
{
    struct Case {
        UINT dialog;
        bool disableDefault;
        int expected;  // 0: nothing
    };
    // Third is the default button of IDD_KEYS. Without a default Enter falls back to IDOK, but a
    // default that is disabled gives no command at all, not IDOK.
    for (const Case& c :
        {Case {IDD_KEYS, false, IDC_THIRD}, Case {IDD_NODEFAULT, false, IDOK}, Case {IDD_KEYS, true, 0}}) {
        DialogScript script;
        script.onInit = [&](HWND h) {
            if (c.disableDefault)
                EnableWindow(GetDlgItem(h, IDC_THIRD), FALSE);
        };
        script.onCommand = [](HWND h, int id) {
            // Ending with the command's own ID makes the result tell which command came first. In
            // the disabled case that is the IDCANCEL sent when input runs out.
            EndDialog(h, id);
            return true;
        };
        Then([&] { Key(VK_RETURN); });
        const INT_PTR result = RunScripted(c.dialog, script);
        if (c.expected)
            EXPECT_EQ(result, c.expected) << c.dialog;
        else
            EXPECT_EQ(result, IDCANCEL) << "nothing until input ended";
        ASSERT_FALSE(script.commands.empty());
        EXPECT_EQ(script.commands.front().first, c.expected ? c.expected : IDCANCEL);
    }
}

// The caller's START: disabled while it works, a popup in between, enabled again.
TEST_F(KeysTest, FocusReturnsToAButtonDisabledAcrossAModalPopup)
{
    DialogScript outer, popup;
    int focusAfter = -1;
    outer.onCommand = [&](HWND h, int id) {
        if (id != IDC_FIRST)
            return false;
        HWND first = GetDlgItem(h, IDC_FIRST);
        // First has the focus at this moment and cannot keep it while disabled; the popup then
        // opens and closes before it is enabled again.
        EnableWindow(first, FALSE);
        RunScripted(IDD_POPUP, popup, h);
        EnableWindow(first, TRUE);
        focusAfter = FocusId();
        return true;
    };
    Then([&] { Key(VK_SPACE); });
    Then([&] { Key(VK_RETURN); });  // closes the popup (IDOK)
    Then([&] { Key(VK_SPACE); });  // the focus is back: a second run
    Then([&] { Key(VK_RETURN); });
    Then([&] { Key(VK_ESCAPE); });
    RunScripted(IDD_KEYS, outer);
    EXPECT_EQ(focusAfter, IDC_FIRST);
    // The second run is the real proof: its Space reaches First only if the focus came back after
    // the first run.
    EXPECT_EQ(outer.CountOf(IDC_FIRST), 2);
    EXPECT_EQ(popup.CountOf(IDOK), 2);
}

TEST_F(KeysTest, FocusMovedByTheUserMeanwhileStaysWhereTheUserPutIt)
{
    DialogScript script;
    int focusAfter = -1;
    script.onCommand = [&](HWND h, int id) {
        // Unlike the test above, First stays disabled after the handler returns, which gives the
        // user time to tab away.
        if (id == IDC_FIRST)
            EnableWindow(GetDlgItem(h, IDC_FIRST), FALSE);
        return id == IDC_FIRST;
    };
    Then([&] { Key(VK_SPACE); });
    Then([&] { Key(VK_TAB); });  // to Third
    Then([&] {
        // Enabling First must not pull the focus back from Third, so the focus is read straight
        // after it.
        EnableWindow(GetDlgItem(script.dialog, IDC_FIRST), TRUE);
        focusAfter = FocusId();
        Key(VK_ESCAPE);
    });
    RunScripted(IDD_KEYS, script);
    EXPECT_EQ(focusAfter, IDC_THIRD);
}

}  // namespace
}  // namespace bingo::test
