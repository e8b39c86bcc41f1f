// Dialogs from templates and the modal loop.

#include <array>

#include "platform/graphics/Font.h"
#include "platform/graphics/GdiObject.h"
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

// A DPI change lays the dialog out again from its template at the new base units: its size,
// each control's place and size, the template's font made again for the controls that had it
// (a font the program gave a control stays), the old one freed; then WM_DPICHANGED says the
// DPI in both words and points to the client area on the screen.
TEST_F(DialogTest, ADpiChangeLaysTheDialogOutAgainAndTellsIt)
{
    struct Told {
        WPARAM dpi;
        RECT rect;
    };
    std::vector<Told> told;
    DialogScript script;
    script.onMessage = [&](HWND, UINT m, WPARAM w, LPARAM l, INT_PTR*) {
        if (m == WM_DPICHANGED)
            told.push_back(Told {w, *reinterpret_cast<const RECT*>(l)});
        return false;
    };
    script.onInit = [&](HWND h) {
        const HFONT own = plat::gfx::CreatePointFont(120, "Arial");
        SendMessage(GetDlgItem(h, IDC_THIRD), WM_SETFONT, reinterpret_cast<WPARAM>(own), FALSE);
        const HFONT templateFont = reinterpret_cast<HFONT>(SendMessage(GetDlgItem(h, IDC_FIRST), WM_GETFONT, 0, 0));
        const int fonts = plat::gfx::LiveObjectCounts().fonts;
        // Base units at each DPI, and the First button (10, 10, 50 x 14 units) and the client
        // area (140 x 80) they give.
        struct Case {
            int dpi;
            RECT first;
            SIZE client;
        };
        const SIZE at192 = plat::gfx::DialogBaseUnits(kFace, 9, 192);
        ASSERT_EQ(at192.cx, 12);
        ASSERT_EQ(at192.cy, 24);
        const Case cases[] = {{192, {30, 30, 180, 72}, {420, 240}}, {96, {15, 15, 90, 36}, {210, 120}}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.dpi);
            plat::window::ChangeDpi(c.dpi);
            RECT client {}, first {};
            GetClientRect(h, &client);
            EXPECT_EQ(client.right, c.client.cx);
            EXPECT_EQ(client.bottom, c.client.cy);
            GetWindowRect(GetDlgItem(h, IDC_FIRST), &first);
            POINT origin {0, 0};
            ClientToScreen(h, &origin);
            EXPECT_EQ(first.left - origin.x, c.first.left);
            EXPECT_EQ(first.top - origin.y, c.first.top);
            EXPECT_EQ(first.right - origin.x, c.first.right);
            EXPECT_EQ(first.bottom - origin.y, c.first.bottom);
            const HFONT now = reinterpret_cast<HFONT>(SendMessage(GetDlgItem(h, IDC_FIRST), WM_GETFONT, 0, 0));
            EXPECT_EQ(now, reinterpret_cast<HFONT>(SendMessage(h, WM_GETFONT, 0, 0)));
            EXPECT_EQ(reinterpret_cast<HFONT>(SendMessage(GetDlgItem(h, IDC_LABEL), WM_GETFONT, 0, 0)), now);
            EXPECT_EQ(reinterpret_cast<HFONT>(SendMessage(GetDlgItem(h, IDC_THIRD), WM_GETFONT, 0, 0)), own);
            EXPECT_EQ(plat::gfx::LiveObjectCounts().fonts, fonts);
            ASSERT_FALSE(told.empty());
            EXPECT_EQ(told.back().dpi, MAKEWPARAM(c.dpi, c.dpi));
            EXPECT_EQ(told.back().rect.left, origin.x);
            EXPECT_EQ(told.back().rect.right - told.back().rect.left, c.client.cx);
            EXPECT_EQ(told.back().rect.bottom - told.back().rect.top, c.client.cy);
        }
        EXPECT_NE(templateFont, nullptr);
        EXPECT_EQ(told.size(), 2u);
        // The same DPI again changes nothing and tells nobody.
        plat::window::ChangeDpi(96);
        EXPECT_EQ(told.size(), 2u);
        EndDialog(h, 5);
        DeleteObject(own);
    };
    EXPECT_EQ(RunScripted(IDD_KEYS, script), 5);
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
