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

// Enter presses the focused push button, which wears the default rim while it has the focus;
// with the focus elsewhere (here the dialog itself, as when the focused button was disabled)
// the template's default button has the rim again and Enter presses it, or sends IDOK when the
// template has none. It used to go to the template's default whatever had the focus.
TEST_F(KeysTest, EnterPressesTheFocusedPushButtonOrTheDefault)
{
    struct Case {
        UINT dialog;
        int focus;  // a control, or 0 for the dialog itself
        bool disableDefault;
        int expected;  // 0: nothing
        int rim;  // the one button drawn as the default; 0: none
    };
    const Case cases[] = {
        {IDD_KEYS, IDC_FIRST, false, IDC_FIRST, IDC_FIRST},
        {IDD_KEYS, IDC_THIRD, false, IDC_THIRD, IDC_THIRD},
        {IDD_KEYS, IDOK, false, IDOK, IDOK},
        {IDD_KEYS, 0, false, IDC_THIRD, IDC_THIRD},
        {IDD_KEYS, 0, true, 0, IDC_THIRD},
        {IDD_NODEFAULT, IDC_THIRD, false, IDC_THIRD, IDC_THIRD},
        {IDD_NODEFAULT, 0, false, IDOK, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dialog " << c.dialog << ", focus " << c.focus);
        DialogScript script;
        script.onInit = [&](HWND h) {
            if (c.disableDefault)
                EnableWindow(GetDlgItem(h, IDC_THIRD), FALSE);
        };
        script.onCommand = [](HWND h, int id) {
            EndDialog(h, id);
            return true;
        };
        std::vector<int> rims;
        Then([&] {
            HWND dialog = Active();
            SetFocus(c.focus ? GetDlgItem(dialog, c.focus) : dialog);
            for (int id : {IDC_FIRST, IDC_SECOND, IDC_THIRD, IDOK})
                if (HWND b = GetDlgItem(dialog, id); b && (GetWindowLong(b, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
                    rims.push_back(id);
            Key(VK_RETURN);
        });
        const INT_PTR result = RunScripted(c.dialog, script);
        EXPECT_EQ(rims, c.rim ? std::vector<int> {c.rim} : std::vector<int> {});
        EXPECT_EQ(result, c.expected ? c.expected : IDCANCEL) << "IDCANCEL: nothing until input ended";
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
