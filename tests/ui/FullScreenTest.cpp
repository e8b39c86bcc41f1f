// The caller in full screen on the headless backend: the windows cover the screen, the dialog
// centred with its background in the margins, the popup over exactly the dialog's area, F11
// there and back, everything else as in a window.
#include <gtest/gtest.h>

#include "app/res/resource.h"
#include "platform/entry/ScaleOption.h"
#include "platform/framework/Afx.h"
#include "platform/graphics/Font.h"
#include "tests/support/IdleSteps.h"
#include "tests/support/ImageCompare.h"
#include "tests/ui/GameHarness.h"

namespace bingo::test {
namespace {

using game::GameFixture;
using plat::headless::HeadlessBackend;
using plat::headless::HeadlessWindow;

class FullScreen : public GameFixture {
protected:
    void SetUp() override
    {
        m_backend.SetScreen(RECT {0, 0, 1280, 690}, RECT {1, 20, 1, 1});  // a panel below
        m_backend.SetScreenArea(RECT {0, 0, 1280, 720});
        GameFixture::SetUp();
    }
    void TearDown() override
    {
        plat::window::SetFullScreen(false);
        GameFixture::TearDown();
    }
    const HeadlessWindow& BackendWindow(HWND top) const { return *m_backend.Find(plat::window::BackendWindowOf(top)); }
    RECT ControlOnScreen(HWND top, int id) const
    {
        RECT r {};
        ::GetWindowRect(::GetDlgItem(top, id), &r);
        return r;
    }
};

// The dialog's content in a window, and in full screen: the same size, moved to the centre.
TEST_F(FullScreen, TheDialogIsCentredAndThePopupCoversIt)
{
    plat::gfx::SetScreenDpi(plat::entry::ScaledDpi(plat::entry::Scale {true, 1.0}, m_backend, true));
    // At 96 DPI the caller is 545 x 444; the largest that fits 1280 x 720 with no frame (the
    // panel's share of the screen too): 155 DPI, 10 x 19 base units, 908 x 703.
    EXPECT_EQ(plat::gfx::ScreenDpi(), 155);
    plat::window::SetFullScreen(true);
    const SIZE content {908, 703};
    const POINT corner {(1280 - content.cx) / 2, (720 - content.cy) / 2};
    auto startRect = std::make_shared<RECT>();
    Then([=, this] {
        HWND top = Active();
        const HeadlessWindow& w = BackendWindow(top);
        EXPECT_EQ(w.desc.width, 1280);
        EXPECT_EQ(w.desc.height, 720);
        EXPECT_EQ(w.position.x, 0);
        EXPECT_EQ(w.position.y, 0);
        // START where it is in the template, counted from the content's corner.
        *startRect = ControlOnScreen(top, IDC_START);
        EXPECT_EQ(startRect->left, corner.x + 260 * 10 / 4);
        EXPECT_EQ(startRect->top, corner.y + (241 * 19 + 4) / 8);
        // The margins are background: the stripes grown twice, two white rows in six.
        for (int y = 0; y < 720; ++y)
            EXPECT_EQ(Pixel(corner.x / 2, y), y % 6 < 2 ? 0xFFFFFFu : 0xE7E7E7u) << y;
        ClickControl(IDC_START);
        return true;
    });
    Then([=, this] {
        HWND popup = Active();
        EXPECT_EQ(ActiveTemplate(), static_cast<UINT>(IDD_ANNOUNCE));
        const HeadlessWindow& w = BackendWindow(popup);
        EXPECT_EQ(w.position.x, corner.x);
        EXPECT_EQ(w.position.y, corner.y);
        EXPECT_EQ(w.desc.width, content.cx);
        EXPECT_EQ(w.desc.height, content.cy);
        EXPECT_FALSE(w.desc.hasCaption);
        Key(VK_F11);
        return true;
    });
    // Out of full screen with the popup open: both windows back at their places in a window,
    // the popup over the caller's client area with its frame.
    Then([=, this] {
        HWND popup = Active();
        HWND main = ::GetWindow(popup, GW_OWNER);
        const HeadlessWindow& m = BackendWindow(main);
        const HeadlessWindow& p = BackendWindow(popup);
        EXPECT_EQ(m.desc.width, content.cx);
        EXPECT_EQ(m.desc.height, content.cy);
        EXPECT_EQ(p.position.x, m.position.x);
        EXPECT_EQ(p.position.y, m.position.y);
        EXPECT_TRUE(p.desc.hasCaption);
        const RECT start = ControlOnScreen(main, IDC_START);
        EXPECT_EQ(start.left - m.position.x, 260 * 10 / 4);
        Key(VK_F11);
        return true;
    });
    Then([=, this] {
        const HeadlessWindow& p = BackendWindow(Active());
        EXPECT_EQ(p.position.x, corner.x);
        EXPECT_EQ(p.position.y, corner.y);
        Key(VK_RETURN);
        return true;
    });
    Then([=, this] {
        EXPECT_EQ(ActiveTemplate(), static_cast<UINT>(IDD_BINGO_DIALOG));
        const RECT start = ControlOnScreen(Active(), IDC_START);
        EXPECT_EQ(start.left, startRect->left);
        EXPECT_EQ(start.top, startRect->top);
        return true;
    });
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(m_steps.Left(), 0u);
}

// A popup opens at its owner's client corner; with the owner dragged low on a small screen it
// would run off the bottom: it is moved up just enough for it and its frame, and no further.
// The left stays: it is on the screen.
TEST_F(GameFixture, APopupIsMovedOntoTheScreen)
{
    Then([this] {
        HWND main = Active();
        RECT r {};
        ::GetClientRect(main, &r);
        ::MoveWindow(main, 30, 400, r.right, r.bottom, TRUE);
        ClickControl(IDC_START);
        return true;
    });
    Then([this] {
        EXPECT_EQ(ActiveTemplate(), static_cast<UINT>(IDD_ANNOUNCE));
        const plat::headless::HeadlessWindow& popup = *m_backend.Find(plat::window::BackendWindowOf(Active()));
        EXPECT_EQ(popup.position.x, 30);
        // With the frame (20 above, 1 below) counted below the corner it was asked for.
        EXPECT_EQ(popup.position.y + popup.desc.height + 21, 690);
        Key(VK_RETURN);
        return true;
    });
    m_backend.SetScreen(RECT {0, 0, 1280, 690}, RECT {1, 20, 1, 1});
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(m_steps.Left(), 0u);
}

// Presented pixels kept after their backend is gone.
struct Shot {
    std::vector<std::uint32_t> pixels;
    int width = 0;
    int height = 0;
    RECT place {};  // the backend window's client area on the screen
    plat::display::PixelView View() const { return {pixels.data(), width, height, width}; }
};

Shot TakeShot(const HeadlessBackend& backend, HWND top)
{
    const plat::display::WindowId id = plat::window::BackendWindowOf(top);
    const plat::display::PixelView view = backend.Presented(id);
    Shot shot;
    shot.width = view.width;
    shot.height = view.height;
    for (int y = 0; y < view.height; ++y)
        for (int x = 0; x < view.width; ++x)
            shot.pixels.push_back(view.pixels[static_cast<std::size_t>(y) * view.stride + x] & 0xFFFFFFu);
    const HeadlessWindow& w = *backend.Find(id);
    shot.place = RECT {w.position.x, w.position.y, w.position.x + w.desc.width, w.position.y + w.desc.height};
    return shot;
}

// How a run reaches full screen: F11 from a window (with the first number's popup open, so
// that it follows the caller), or full screen from the start, as --fullscreen has it.
// Or no full screen: a DPI change in a window with the popup open, or none.
enum class Route { F11FromAWindow, FromTheStart, DpiChangeInAWindow, WindowOnly };

// A reach, then one draw, its popup in full screen (none for WindowOnly), the caller in full screen after
// the popup's close, then F11 to a window; what each showed.
struct RouteRun {
    Shot windowed;  // the caller in a window before full screen (F11FromAWindow, WindowOnly)
    Shot popup;  // in full screen
    Shot full;  // the caller in full screen
    Shot back;  // the caller in a window at the end
    plat::gfx::ObjectCounts before, after;
};

RouteRun PlayRoute(RECT screen, int windowDpi, Route route, int changeTo = 0)
{
    RouteRun run;
    HeadlessBackend backend(20050219);
    backend.SetDpi(windowDpi);
    backend.SetScreen(RECT {screen.left, screen.top, screen.right, screen.bottom - 30}, RECT {1, 20, 1, 1});
    backend.SetScreenArea(screen);
    plat::window::InstallBackend(&backend);
    plat::window::ResetWindowSystem();
    run.before = plat::gfx::LiveObjectCounts();
    if (route == Route::FromTheStart)
        plat::window::SetFullScreen(true);
    IdleSteps steps(backend);
    auto top = [] { return plat::window::InputTopLevel(); };
    auto click = [&](int id) {
        backend.Click(plat::window::BackendWindowOf(top()), plat::window::ControlCentre(top(), id).value());
    };
    // A reach first, so that the title shows a message at the size it fits.
    steps.Then([&] {
        click(IDC_REACH);
        return true;
    });
    steps.Then([&] {
        backend.Key(VK_RETURN);
        return true;
    });
    steps.Then([&] {
        if (route != Route::FromTheStart)
            run.windowed = TakeShot(backend, top());
        click(IDC_START);
        return true;
    });
    steps.Then([&] {
        if (route == Route::F11FromAWindow) {
            backend.Key(VK_F11);
            return true;
        }
        if (route == Route::DpiChangeInAWindow) {
            plat::window::ChangeDpi(changeTo);
            return true;
        }
        run.popup = TakeShot(backend, top());
        backend.Key(VK_RETURN);
        return true;
    });
    if (route == Route::F11FromAWindow || route == Route::DpiChangeInAWindow) {
        steps.Then([&] {
            run.popup = TakeShot(backend, top());
            backend.Key(VK_RETURN);
            return true;
        });
    }
    steps.Then([&] {
        if (route == Route::F11FromAWindow || route == Route::FromTheStart) {
            run.full = TakeShot(backend, top());
            backend.Key(VK_F11);
        }
        return true;
    });
    steps.Then([&] {
        run.back = TakeShot(backend, top());
        backend.Key(VK_ESCAPE);
        return true;
    });
    EXPECT_EQ(AfxWinMain(), 0);
    EXPECT_EQ(steps.Left(), 0u);
    plat::window::SetFullScreen(false);
    plat::window::ResetWindowSystem();
    run.after = plat::gfx::LiveObjectCounts();
    plat::window::InstallBackend(nullptr);
    return run;
}

// The DPI changes with full screen: F11 from a window lays the caller and its open popup out
// again at the largest DPI that fits the screen, pixel for pixel as a caller that was made at
// that DPI in full screen shows them; F11 back gives the window its DPI, place and size, pixel
// for pixel as a caller that never left the window. A caller made in full screen comes back
// from F11 at the window's DPI too. No font or bitmap made for one DPI outlives the change.
TEST(FullScreenDpi, F11ChangesTheDpiThereAndBack)
{
    struct Case {
        RECT screen;
        int windowDpi;
    };
    const Case cases[]
        = {{{0, 0, 1280, 720}, 96}, {{0, 0, 1920, 1080}, 96}, {{0, 0, 3840, 2160}, 96}, {{0, 0, 1920, 1080}, 144}};
    for (const Case& c : cases) {
        const int width = c.screen.right - c.screen.left, height = c.screen.bottom - c.screen.top;
        SCOPED_TRACE(testing::Message() << width << " x " << height << " from " << c.windowDpi << " DPI");
        const std::string name = "F11Dpi-" + std::to_string(width) + "-" + std::to_string(c.windowDpi);
        const RouteRun f11 = PlayRoute(c.screen, c.windowDpi, Route::F11FromAWindow);
        const RouteRun start = PlayRoute(c.screen, c.windowDpi, Route::FromTheStart);
        const RouteRun window = PlayRoute(c.screen, c.windowDpi, Route::WindowOnly);

        const int fit
            = plat::window::LargestFittingDpi(c.screen, RECT {0, 0, 0, 0}, plat::gfx::kMinDpi, plat::gfx::kMaxDpi);
        ASSERT_GT(fit, c.windowDpi);
        EXPECT_EQ(f11.full.width, width);
        EXPECT_EQ(f11.full.height, height);
        // The popup over the content, which is as large as the fit DPI lays it out, centred.
        const int contentW = f11.popup.width, contentH = f11.popup.height;
        EXPECT_GT(contentW, f11.windowed.width);
        EXPECT_EQ(f11.popup.place.left, (width - contentW) / 2);
        EXPECT_EQ(f11.popup.place.top, (height - contentH) / 2);
        EXPECT_TRUE(ImagesMatch(name + "-popup", f11.popup.View(), start.popup.View()));
        EXPECT_TRUE(ImagesMatch(name + "-full", f11.full.View(), start.full.View()));
        // Back in the window: where it was, at its size, as it would be had it never left.
        EXPECT_EQ(f11.back.place.left, f11.windowed.place.left);
        EXPECT_EQ(f11.back.place.top, f11.windowed.place.top);
        EXPECT_EQ(f11.back.place.right, f11.windowed.place.right);
        EXPECT_EQ(f11.back.place.bottom, f11.windowed.place.bottom);
        EXPECT_TRUE(ImagesMatch(name + "-back", f11.back.View(), window.back.View()));
        EXPECT_TRUE(ImagesMatch(name + "-start-back", start.back.View(), window.back.View()));
        for (const RouteRun* r : {&f11, &start, &window})
            EXPECT_EQ(r->after, r->before);
    }
}

}  // namespace
}  // namespace bingo::test

namespace bingo::test {
namespace {

// A DPI change in a window, with the popup open: both laid out again at the new DPI, pixel for
// pixel as a caller made at that DPI shows them, the caller's corner where it was and the popup
// at its owner's client corner.
TEST(FullScreenDpi, ADpiChangeInAWindowDrawsAsThatDpiDoes)
{
    const RECT screen {0, 0, 1920, 1080};
    const RouteRun changed = PlayRoute(screen, 96, Route::DpiChangeInAWindow, 144);
    const RouteRun direct = PlayRoute(screen, 144, Route::WindowOnly);
    EXPECT_TRUE(ImagesMatch("DpiChange-popup", changed.popup.View(), direct.popup.View()));
    EXPECT_TRUE(ImagesMatch("DpiChange-back", changed.back.View(), direct.back.View()));
    EXPECT_EQ(changed.back.place.left, changed.windowed.place.left);
    EXPECT_EQ(changed.back.place.top, changed.windowed.place.top);
    EXPECT_EQ(changed.popup.place.left, changed.back.place.left);
    EXPECT_EQ(changed.popup.place.top, changed.back.place.top);
    EXPECT_EQ(changed.after, changed.before);
}

}  // namespace
}  // namespace bingo::test
