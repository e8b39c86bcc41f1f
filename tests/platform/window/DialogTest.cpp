// Dialogs from templates and the modal loop.

#include <array>

#include "platform/window/WindowSystem.h"
#include "tests/platform/window/TestDialogProc.h"
#include "tests/platform/window/TestDialogs.h"
#include "tests/support/HeadlessHarness.h"

namespace bingo::test {
namespace {

class DialogTest : public HeadlessHarness {
protected:
    void SetUp() override
    {
        HeadlessHarness::SetUp();
        AddDialog(IDD_KEYS, kKeysDialog);
        AddDialog(IDD_POPUP, kPopupDialog);
    }
};

constexpr UINT IDD_BIG = 310;
constexpr std::array<DialogItemTemplate, 1> kBigItems {{
    {"BUTTON", "7", 1006, 7, 97, 24, 24, kButton, 0},
}};
constexpr DialogTemplate kBigDialog {
    kDialogStyle, WS_EX_APPWINDOW, 0, 0, 363, 296, "Big", kFace, 9, 0, 0, 1, kBigItems};

TEST_F(DialogTest, DialogUnitsBecomePixelsThroughTheTemplateFontsBaseUnits)
{
    AddDialog(IDD_BIG, kBigDialog);
    DialogScript script;
    RECT client {}, item {};
    script.onInit = [&](HWND h) {
        GetClientRect(h, &client);
        GetWindowRect(GetDlgItem(h, 1006), &item);
        POINT origin {0, 0};
        ClientToScreen(h, &origin);
        item = RECT {item.left - origin.x, item.top - origin.y, item.right - origin.x, item.bottom - origin.y};
        EndDialog(h, 7);
    };
    EXPECT_EQ(RunScripted(IDD_BIG, script), 7);
    // "MS UI Gothic" 9 points: base units 6 x 12, so x * 6 / 4 and y * 12 / 8, rounded.
    EXPECT_EQ(client.right, 545);
    EXPECT_EQ(client.bottom, 444);
    EXPECT_EQ(item.left, 11);
    EXPECT_EQ(item.top, 146);
    EXPECT_EQ(item.right - item.left, 36);
    EXPECT_EQ(item.bottom - item.top, 36);
}

TEST_F(DialogTest, MissingTemplateGivesMinusOne)
{
    DialogScript script;
    EXPECT_EQ(RunScripted(999, script), -1);
    EXPECT_EQ(plat::window::WindowCount(), 0u);
}

TEST_F(DialogTest, NestedModalDisablesTheOwnerDropsItsInputAndReturnsTheResult)
{
    DialogScript outer, inner;
    HWND innerWindow = nullptr;
    INT_PTR innerResult = 0;
    bool ownerEnabledDuring = true, ownerEnabledAfter = false, innerGoneAfter = false;
    outer.onCommand = [&](HWND h, int id) {
        if (id != IDC_FIRST)
            return false;
        innerResult = RunScripted(IDD_POPUP, inner, h);
        ownerEnabledAfter = IsWindowEnabled(h) != FALSE;
        innerGoneAfter = !IsWindow(innerWindow);
        return true;
    };
    inner.onInit = [&](HWND h) { innerWindow = h; };
    inner.onCommand = [&](HWND h, int id) {
        if (id == IDC_LABEL)
            EndDialog(h, 42);
        return id == IDC_LABEL || id == IDCANCEL;
    };
    Then([&] { ClickControl(outer.dialog, IDC_FIRST); });
    Then([&] {
        ownerEnabledDuring = IsWindowEnabled(outer.dialog) != FALSE;
        ClickControl(outer.dialog, IDC_THIRD);  // the owner is disabled: dropped
        Key(VK_ESCAPE);  // reaches the popup, which does not end on it
    });
    Then([&] { ClickControl(innerWindow, IDC_LABEL); });
    Then([&] { Key(VK_ESCAPE); });

    EXPECT_EQ(RunScripted(IDD_KEYS, outer), IDCANCEL);
    EXPECT_FALSE(ownerEnabledDuring);
    EXPECT_TRUE(ownerEnabledAfter);
    EXPECT_TRUE(innerGoneAfter);
    EXPECT_EQ(innerResult, 42);
    EXPECT_EQ(outer.CountOf(IDC_THIRD), 0);
    EXPECT_EQ(inner.CountOf(IDCANCEL), 1);  // the Escape meant for nobody else
    EXPECT_EQ(StepsLeft(), 0u);
    EXPECT_EQ(plat::window::WindowCount(), 0u);
}

TEST_F(DialogTest, EscapeCloseBoxAndEndOfInputEndWithCancel)
{
    enum class How { Escape, CloseBox, InputEnds };
    for (How how : {How::Escape, How::CloseBox, How::InputEnds}) {
        DialogScript script;
        if (how == How::Escape)
            Then([&] { Key(VK_ESCAPE); });
        if (how == How::CloseBox)
            Then([&] { CloseBox(script.dialog); });
        EXPECT_EQ(RunScripted(IDD_KEYS, script), IDCANCEL) << static_cast<int>(how);
        ASSERT_EQ(script.commands.size(), 1u);
        EXPECT_EQ(script.commands[0].first, IDCANCEL);
    }
}

TEST_F(DialogTest, NullOwnerMeansTheMainWindow)
{
    DialogScript outer, inner;
    HWND innerOwner = nullptr;
    outer.onInit = [&](HWND h) { SetMainWindow(h); };
    outer.onCommand = [&](HWND, int id) {
        if (id == IDC_FIRST)
            RunScripted(IDD_POPUP, inner, nullptr);
        return id == IDC_FIRST;
    };
    inner.onInit = [&](HWND h) { innerOwner = GetWindow(h, GW_OWNER); };
    Then([&] { ClickControl(outer.dialog, IDC_FIRST); });
    Then([&] { Key(VK_RETURN); });
    Then([&] { Key(VK_ESCAPE); });
    RunScripted(IDD_KEYS, outer);
    EXPECT_EQ(innerOwner, outer.dialog);
}

TEST_F(DialogTest, CaptionDragIconsAndCaptionReachTheBackend)
{
    DialogScript script;
    const plat::headless::HeadlessWindow* shown = nullptr;
    int movesAfter = -1;
    Then([&] {
        const auto id = plat::window::BackendWindowOf(script.dialog);
        shown = Backend().Find(id);
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->visible);
        EXPECT_EQ(shown->captionUtf8, "Keys");
        EXPECT_EQ(shown->desc.width, 210);  // 140 units of 6 / 4 pixels
        SetWindowText(script.dialog, "Renamed");
        EXPECT_EQ(shown->captionUtf8, "Renamed");
        // What a skinned dialog posts when dragging anywhere in it is allowed.
        PostMessage(script.dialog, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(5, 5));
    });
    Then([&] {
        movesAfter = shown->moves;
        Key(VK_ESCAPE);
    });
    RunScripted(IDD_KEYS, script);
    EXPECT_EQ(movesAfter, 1);
    EXPECT_EQ(Backend().Windows().size(), 0u) << "the backend window went with the dialog";
    EXPECT_EQ(GetSystemMetrics(SM_CXICON), 32);
}

}  // namespace
}  // namespace bingo::test
