// What reaches the screen: transparent labels, buttons that repaint at once, object counts.

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/graphics/Draw.h"
#include "platform/graphics/Font.h"
#include "platform/window/Trace.h"
#include "platform/window/WindowSystem.h"
#include "tests/platform/window/TestDialogProc.h"
#include "tests/platform/window/TestDialogs.h"
#include "tests/support/HeadlessHarness.h"
#include "tests/support/ImageCompare.h"

namespace bingo::test {
namespace {

// Runs modal dialogs on a headless backend and checks the pixels, object counts and trace events
// they produce. Apart from the manifest check, a test fills a DialogScript, queues its actions
// with Then and calls RunScripted, which blocks until an Escape sent by the last step ends the
// dialog. The steps and callbacks write into the test's locals by reference, and the assertions
// read most of these after RunScripted returns. Steps must therefore be queued before RunScripted,
// and script.dialog is valid only once WM_INITDIALOG has stored it.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGrey = RGB(231, 231, 231);

// Rows repeat in threes: 0 is white, 1 and 2 are grey, 3 is white again. The colour depends on y
// alone, so a test can work out the background of a pixel without a reference image.
COLORREF Stripe(int y)
{
    return y % 3 == 0 ? kWhite : kGrey;
}

// A dialog that erases itself with the caller's stripes.
bool StripedBackground(HWND h, UINT m, WPARAM w, LPARAM, INT_PTR* result)
{
    if (m != WM_ERASEBKGND)
        return false;
    RECT client {};
    GetClientRect(h, &client);
    // The client rectangle starts at 0 and its bottom is exclusive, so each pass fills one row
    // exactly one pixel high.
    for (int y = 0; y < client.bottom; ++y)
        plat::gfx::FillSolid(reinterpret_cast<HDC>(w), RECT {0, y, client.right, y + 1}, Stripe(y));
    // A dialog procedure's return value only says that the message was handled; the erase reply
    // itself is read from DWLP_MSGRESULT. Both are set to TRUE so that default erasing doesn't
    // paint over the stripes.
    SetWindowLongPtr(h, DWLP_MSGRESULT, TRUE);
    *result = TRUE;
    return true;
}

// GetWindowRect answers in screen coordinates, so the screen position of the client origin is
// subtracted. With the origin at (100, 50), a control at screen (120, 80) comes out at (20, 30).
RECT ControlRectInClient(HWND dialog, int id)
{
    RECT r {};
    GetWindowRect(GetDlgItem(dialog, id), &r);
    POINT origin {0, 0};
    ClientToScreen(dialog, &origin);
    return RECT {r.left - origin.x, r.top - origin.y, r.right - origin.x, r.bottom - origin.y};
}

class PaintTest : public HeadlessHarness {
protected:
    void SetUp() override
    {
        HeadlessHarness::SetUp();
        AddDialog(IDD_KEYS, kKeysDialog);
    }

    // Pixels are stored row by row, so (x, y) sits at (y - r.top) * width + (x - r.left). A pixel
    // that was not presented becomes CLR_INVALID rather than being skipped, which keeps the size
    // and indices fixed for a given rectangle.
    std::vector<COLORREF> Capture(HWND top, const RECT& r)
    {
        std::vector<COLORREF> pixels;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                pixels.push_back(Presented(top, x, y).value_or(CLR_INVALID));
        return pixels;
    }
};

TEST_F(PaintTest, ATransparentLabelShowsTheDialogsBackgroundBetweenItsGlyphs)
{
    for (bool transparent : {true, false}) {
        DialogScript script;
        script.onMessage = [&](HWND h, UINT m, WPARAM w, LPARAM l, INT_PTR* result) {
            // Colour messages are an exception to DWLP_MSGRESULT: the brush is returned directly
            // from the dialog procedure. The null brush fills nothing, so the stripes already
            // erased under the label remain.
            if (m == WM_CTLCOLORSTATIC && transparent) {
                SetBkMode(reinterpret_cast<HDC>(w), TRANSPARENT);
                *result = reinterpret_cast<INT_PTR>(GetStockObject(NULL_BRUSH));
                return true;
            }
            return StripedBackground(h, m, w, l, result);
        };
        int white = 0, grey = 0, ink = 0, other = 0;
        Then([&] {
            const RECT label = ControlRectInClient(script.dialog, IDC_LABEL);
            for (int y = label.top; y < label.bottom; ++y)
                for (int x = label.left; x < label.right; ++x) {
                    const COLORREF c = *Presented(script.dialog, x, y);
                    const COLORREF s = Stripe(y);
                    // A pixel equal to its row's stripe is background. A neutral grey darker than
                    // the stripe is ink, which admits smoothed glyph edges: RGB(100, 100, 100)
                    // counts, while RGB(240, 240, 240) on a 231 row falls into other.
                    if (c == s)
                        (s == kWhite ? white : grey)++;
                    else if (GetRValue(c) < GetRValue(s) && GetRValue(c) == GetGValue(c)
                        && GetGValue(c) == GetBValue(c))
                        ink++;
                    else
                        other++;
                }
            Key(VK_ESCAPE);
        });
        RunScripted(IDD_KEYS, script);
        if (transparent) {
            EXPECT_GT(white, 0);
            EXPECT_GT(grey, 0);
            EXPECT_GT(ink, 0) << "the text is drawn";
            EXPECT_EQ(other, 0) << "nothing but stripes and grey ink";
        } else {
            EXPECT_EQ(white, 0) << "the default reply paints the label's own face";
        }
    }
}

TEST_F(PaintTest, AButtonsNewTextIsOnScreenDuringTheSleepThatFollows)
{
    DialogScript script;
    std::vector<COLORREF> before, during, after;
    RECT third {};
    script.onMessage = StripedBackground;
    script.onCommand = [&](HWND h, int id) {
        if (id != IDC_FIRST)
            return false;
        third = ControlRectInClient(h, IDC_THIRD);
        before = Capture(h, third);
        SetWindowText(GetDlgItem(h, IDC_THIRD), "Changed");
        // The callback is due 10 ms into the 100 ms sleep, while onCommand has not yet returned to
        // the message loop. Its capture can therefore only show what was painted without that
        // loop.
        Backend().ScheduleAt(GetTickCount() + 10, [&] { during = Capture(h, third); });
        Sleep(100);
        return true;
    };
    Then([&] { ClickControl(script.dialog, IDC_FIRST); });
    // A separate step, so this capture is taken after the click's handler has finished.
    Then([&] {
        after = Capture(script.dialog, third);
        Key(VK_ESCAPE);
    });
    RunScripted(IDD_KEYS, script);
    // An empty capture would also differ from before, so the next check would pass even if the
    // scheduled callback had not run.
    ASSERT_FALSE(during.empty());
    EXPECT_NE(during, before);
    EXPECT_EQ(during, after) << "what the loop painted later is what was already shown";
}

TEST_F(PaintTest, ObjectCountsAreBackAtTheStartOnceADialogIsGone)
{
    const plat::gfx::ObjectCounts start = Counts();
    DialogScript script;
    script.onMessage = StripedBackground;
    script.onInit = [](HWND h) {
        // The system owns a window region; the second replaces (and frees) the first.
        SetWindowRgn(h, CreateRectRgn(0, 0, 100, 100), FALSE);
        SetWindowRgn(h, CreateRectRgn(0, 0, 150, 100), FALSE);
        HDC dc = GetDC(GetDlgItem(h, IDC_FIRST));
        ReleaseDC(GetDlgItem(h, IDC_FIRST), dc);
    };
    Then([&] {
        EXPECT_GT(Counts().fonts, start.fonts) << "the template font is live while the dialog is";
        // With no onCommand set, this click is only recorded and the dialog stays open; Escape
        // then arrives as IDCANCEL and ends it.
        ClickControl(script.dialog, IDC_FIRST);
        Key(VK_ESCAPE);
    });
    RunScripted(IDD_KEYS, script);
    EXPECT_EQ(Counts(), start);
    EXPECT_EQ(plat::window::WindowCount(), 0u);
}

TEST_F(PaintTest, WindowRegionClipsDrawingAndHitTesting)
{
    DialogScript script;
    std::optional<COLORREF> outside, inside;
    script.onMessage = StripedBackground;
    script.onInit = [](HWND h) { SetWindowRgn(h, CreateRectRgn(0, 0, 50, 200), FALSE); };
    Then([&] {
        // Row 0 is a white stripe, so x = 10 must show white, and x = 150 lies beyond the region's
        // right edge at 50. An empty optional fails the inside check but satisfies the outside
        // one, since nothing presented there is acceptable.
        inside = Presented(script.dialog, 10, 0);
        outside = Presented(script.dialog, 150, 0);
        ClickControl(script.dialog, IDOK);  // OK lies outside the region: not this window
    });
    Then([&] { Key(VK_ESCAPE); });
    RunScripted(IDD_KEYS, script);
    EXPECT_EQ(inside, kWhite);
    EXPECT_NE(outside, kWhite);
    EXPECT_EQ(script.CountOf(IDOK), 0);
}

TEST_F(PaintTest, TheManifestDecidesTheThemedLook)
{
    static constexpr char kThemed[] = "<dependentAssembly><assemblyIdentity type=\"win32\" "
                                      "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"/>";
    static constexpr char kOld[]
        = "<assemblyIdentity name=\"Microsoft.Windows.Common-Controls\" version=\"5.82.0.0\"/>";
    struct Case {
        const char* manifest;
        bool themed;
    };
    for (const Case& c : {Case {kThemed, true}, Case {kOld, false}, Case {"", false}}) {
        // The length leaves out the terminating zero, so the last case registers a manifest of
        // zero bytes.
        ResourceEntry entry {RT_MANIFEST, 1, c.manifest, std::char_traits<char>::length(c.manifest)};
        std::array<ResourceEntry, 1> table {entry};
        RegisterResources(table);
        // Clearing the forced look lets the registered manifest decide the answer.
        plat::window::ForceThemedControls(std::nullopt);
        EXPECT_EQ(plat::window::ThemedControls(), c.themed) << c.manifest;
        // Removed in each pass, before the local table goes out of scope and the next manifest is
        // registered. EXPECT_EQ does not leave the function on failure, so this line is still
        // reached.
        UnregisterResources(table);
    }
}

TEST_F(PaintTest, EveryButtonLookIsDistinctAndALitButtonStandsOut)
{
    for (bool themed : {true, false}) {
        plat::window::ForceThemedControls(themed);
        DialogScript script;
        std::vector<std::vector<COLORREF>> looks;
        script.onMessage = StripedBackground;
        RECT r {};
        Then([&] {
            HWND b = GetDlgItem(script.dialog, IDC_FIRST);
            r = ControlRectInClient(script.dialog, IDC_FIRST);
            // Focus is parked on OK so that the first capture shows the button without it. Each
            // state below is undone before the next is set, and Sleep(0) lets the change reach the
            // screen before Capture.
            SetFocus(GetDlgItem(script.dialog, IDOK));
            Sleep(0);
            looks.push_back(Capture(script.dialog, r));  // normal
            SendMessage(b, BM_SETSTATE, TRUE, 0);
            Sleep(0);
            looks.push_back(Capture(script.dialog, r));  // pressed
            SendMessage(b, BM_SETSTATE, FALSE, 0);
            SendMessage(b, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
            Sleep(0);
            looks.push_back(Capture(script.dialog, r));  // default
            SendMessage(b, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
            SetFocus(b);
            Sleep(0);
            looks.push_back(Capture(script.dialog, r));  // focused
            // Focus leaves the button before it is disabled, so the last look differs from the
            // normal one by the disabled state alone.
            SetFocus(GetDlgItem(script.dialog, IDOK));
            EnableWindow(b, FALSE);
            Sleep(0);
            looks.push_back(Capture(script.dialog, r));  // disabled
            Key(VK_ESCAPE);
        });
        RunScripted(IDD_KEYS, script);
        // Stops here on a short list, because looks[0] and looks[4] are indexed below.
        ASSERT_EQ(looks.size(), 5u);
        for (std::size_t i = 0; i < looks.size(); ++i)
            for (std::size_t j = i + 1; j < looks.size(); ++j)
                EXPECT_NE(looks[i], looks[j]) << "looks " << i << " and " << j << (themed ? " themed" : " classic");
        // Inside the frame the darkest pixel is the text: black when lit, a pale grey when not.
        auto darkest = [&](const std::vector<COLORREF>& v) {
            const int w = r.right - r.left, h = r.bottom - r.top;
            int d = 255;
            // Skips a 4-pixel margin so that the frame and its dark lines don't count as text. A
            // button no more than 8 pixels wide or high would leave d at 255.
            for (int y = 4; y < h - 4; ++y)
                for (int x = 4; x < w - 4; ++x) {
                    const COLORREF c = v[static_cast<std::size_t>(y) * w + x];
                    d = std::min(d, (GetRValue(c) + GetGValue(c) + GetBValue(c)) / 3);
                }
            return d;
        };
        EXPECT_LT(darkest(looks[0]), 40);
        EXPECT_GT(darkest(looks[4]), themed ? 120 : 100);
    }
}

// Turns each change into one line, leaving out a zero ID, an empty text and a zero size. A font
// change on control 100 to Arial at 200 tenths reads "font 100 Arial 200".
struct Recorder final : plat::window::TraceObserver {
    std::vector<std::string> lines;
    void OnTrace(const plat::window::WindowChange& e) override
    {
        // Indexed by the numeric value of e.kind, so the order must match ChangeKind, and a new
        // kind needs its name here.
        static const char* names[] = {"create", "show", "hide", "destroy", "text", "enable", "font", "visible"};
        std::string line = names[static_cast<int>(e.kind)];
        // Appended piece by piece: GCC 12 at -O2 reports " " + std::to_string(...) as an
        // overlapping memcpy (a false positive of -Wrestrict, GCC bug 105329).
        if (e.id)
            line.append(" ").append(std::to_string(e.id));
        if (!e.text.empty())
            line.append(" ").append(e.text);
        if (e.kind == plat::window::ChangeKind::Enable || e.kind == plat::window::ChangeKind::Visible)
            line += e.on ? " on" : " off";
        if (e.tenths)
            line.append(" ").append(std::to_string(e.tenths));
        lines.push_back(line);
    }
};

TEST_F(PaintTest, TraceReportsVisibleChangesOnlyOnceTheDialogExists)
{
    Recorder recorder;
    plat::window::Subscribe(recorder);
    DialogScript script;
    HFONT font = nullptr;
    script.onInit = [&](HWND h) {
        // The size is in tenths of a point, so 200 is a 20-point font. Setting it in onInit places
        // its event between "create" and "show" in the expected list.
        font = plat::gfx::CreatePointFont(200, "Arial");
        SendMessage(GetDlgItem(h, IDC_FIRST), WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    };
    Then([&] {
        HWND label = GetDlgItem(script.dialog, IDC_LABEL);
        ShowWindow(label, SW_HIDE);
        ShowWindow(label, SW_SHOW);
        SetWindowText(label, "New");
        EnableWindow(GetDlgItem(script.dialog, IDC_FIRST), FALSE);
        EnableWindow(GetDlgItem(script.dialog, IDC_FIRST), FALSE);  // no change, no event
        Key(VK_ESCAPE);
    });
    RunScripted(IDD_KEYS, script);
    // The observer is a local, so it is unsubscribed before it goes out of scope.
    plat::window::Unsubscribe(recorder);
    // WM_SETFONT does not hand over ownership, so the test deletes the font, and only after the
    // dialog using it is gone.
    DeleteObject(font);
    EXPECT_EQ(recorder.lines,
        (std::vector<std::string> {"create Keys", "font 100 Arial 200", "show Keys", "visible 200 off",
            "visible 200 on", "text 200 New", "enable 100 off", "destroy Keys"}));
}

}  // namespace
}  // namespace bingo::test
