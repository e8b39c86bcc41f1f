// The SDL backend on a private Xvfb: what it shows, where, and the input it brings back.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/X11SharedPixels.h"
#include "tests/platform/sdl/X11Probe.h"
#include "tests/platform/sdl/XvfbServer.h"
#include "tests/support/SignalSource.h"

namespace {

using bingo::test::Screenshot;
using plat::display::DisplayBackend;
using plat::display::InputEvent;
using plat::display::InputKind;
using plat::display::InputSink;
using plat::display::MouseButton;
using plat::display::PixelView;
using plat::display::WindowDesc;
using plat::display::WindowId;

constexpr std::uint32_t kRootColour = 0x000000;  // Xvfb -br

class Recorder final : public InputSink {
public:
    void OnInput(const InputEvent& event) override { events.push_back(event); }
    std::vector<InputEvent> Of(InputKind kind) const
    {
        std::vector<InputEvent> out;
        for (const InputEvent& e : events)
            if (e.kind == kind)
                out.push_back(e);
        return out;
    }
    std::vector<InputEvent> events;
};

// Where a canvas's pixels are: the process's own memory, or memory the backend lent the window
// (a shared segment the X server reads them from), as the window system places a window's
// pixels.
enum class Placement { Private, Lent };

// Pixels a test presents: one colour, or a pattern whose every pixel tells where it is.
struct Canvas {
    Canvas(int w, int h, std::uint32_t colour, Placement placement = Placement::Private,
        DisplayBackend* backend = nullptr, WindowId window = 0)
        : width(w), height(h)
    {
        const std::size_t count = static_cast<std::size_t>(w) * h;
        if (placement == Placement::Lent) {
            lent = backend->LendPixels(window, w, h);
            if (!lent || !lent->Pixels())
                std::abort();
            pixels = lent->Pixels();
        } else {
            own.resize(count);
            pixels = own.data();
        }
        std::fill(pixels, pixels + count, colour);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    PixelView View() const { return PixelView {pixels, width, height, width}; }
    std::uint32_t& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    int width;
    int height;
    std::uint32_t* pixels = nullptr;
    std::unique_ptr<plat::display::LentPixels> lent;
    std::vector<std::uint32_t> own;
};

class SdlBackendTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_server = std::make_unique<bingo::test::XvfbServer>(); }
    static void TearDownTestSuite() { s_server.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(s_server->Running()) << s_server->Error();
        std::string error;
        m_backend = plat::sdl::CreateSdlBackend(&error);
        ASSERT_TRUE(m_backend) << error;
    }
    void TearDown() override { m_backend.reset(); }

    WindowId Open(int x, int y, int w, int h, WindowId owner = 0)
    {
        WindowDesc desc;
        desc.x = x;
        desc.y = y;
        desc.width = w;
        desc.height = h;
        desc.captionUtf8 = "test";
        desc.owner = owner;
        const WindowId id = m_backend->CreateWindow(desc);
        m_backend->ShowWindow(id, true);
        return id;
    }
    void PresentAll(WindowId id, const Canvas& canvas)
    {
        const RECT all {0, 0, canvas.width, canvas.height};
        m_backend->Present(id, canvas.View(), std::span(&all, 1));
    }
    // Lets the desktop's events be handled for a while of real time.
    void Pump(std::uint32_t ms = 100) { m_backend->Sleep(ms, m_input); }
    // Runs an outside command to its end while the backend keeps delivering events.
    int RunPumping(const std::vector<std::string>& args)
    {
        const pid_t pid = bingo::test::SpawnCommand(args);
        if (pid <= 0)
            return -1;
        int status = -1;
        while (!bingo::test::CommandEnded(pid, &status))
            Pump(10);
        Pump(100);
        return status;
    }

    static inline std::unique_ptr<bingo::test::XvfbServer> s_server;
    std::unique_ptr<DisplayBackend> m_backend;
    Recorder m_input;
};

// What a window shows, whether its pixels are the process's own (copied into SDL's
// framebuffer) or in a shared segment (read by the X server from there).
class SdlBackendPixels : public SdlBackendTest, public ::testing::WithParamInterface<Placement> { };
INSTANTIATE_TEST_SUITE_P(Placements, SdlBackendPixels, ::testing::Values(Placement::Private, Placement::Lent),
    [](const auto& info) { return info.param == Placement::Lent ? "Lent" : "Private"; });

TEST_P(SdlBackendPixels, WindowsShowPresentedPixelsAtTheirPositionWithTheirClientSize)
{
    const WindowId a = Open(0, 0, 120, 80);
    Canvas first(120, 80, 0x00FF0000, GetParam(), m_backend.get(), a);
    PresentAll(a, first);
    const WindowId b = Open(300, 200, 64, 48);
    PresentAll(b, Canvas(64, 48, 0x0000FF00, GetParam(), m_backend.get(), b));
    Pump();

    const auto ga = bingo::test::x11::WindowGeometry(bingo::test::x11::NativeWindowOf(a));
    EXPECT_EQ((std::vector {ga.x, ga.y, ga.width, ga.height}), (std::vector {0, 0, 120, 80}));
    Screenshot shot = Screenshot::Take();
    ASSERT_TRUE(shot.Valid());
    struct Probe {
        int x, y;
        std::uint32_t colour;
    };
    for (const Probe& p : {Probe {0, 0, 0xFF0000}, Probe {119, 79, 0xFF0000}, Probe {120, 0, kRootColour},
             Probe {0, 80, kRootColour}, Probe {300, 200, 0x00FF00}, Probe {363, 247, 0x00FF00},
             Probe {299, 200, kRootColour}, Probe {364, 247, kRootColour}})
        EXPECT_EQ(shot.At(p.x, p.y), p.colour) << "at " << p.x << "," << p.y;

    // Only the dirty rectangle of a present reaches the screen.
    Canvas second(120, 80, 0x000000FF, GetParam(), m_backend.get(), a);
    const RECT dirty {10, 10, 30, 30};
    m_backend->Present(a, second.View(), std::span(&dirty, 1));
    Pump(20);
    shot = Screenshot::Take();
    EXPECT_EQ(shot.At(10, 10), 0x0000FFu);
    EXPECT_EQ(shot.At(29, 29), 0x0000FFu);
    EXPECT_EQ(shot.At(30, 29), 0xFF0000u);
    EXPECT_EQ(shot.At(9, 10), 0xFF0000u);
}

TEST_P(SdlBackendPixels, UncoveredWindowIsRepaintedFromItsPixelsWhileSleeping)
{
    const WindowId below = Open(0, 0, 100, 100);
    PresentAll(below, Canvas(100, 100, 0x00C08040, GetParam(), m_backend.get(), below));
    const WindowId above = Open(0, 0, 100, 100);
    PresentAll(above, Canvas(100, 100, 0x0000FF00, GetParam(), m_backend.get(), above));
    Pump();
    ASSERT_EQ(Screenshot::Take().At(50, 50), 0x00FF00u);

    m_backend->DestroyWindow(above);
    Pump(200);
    EXPECT_EQ(Screenshot::Take().At(50, 50), 0xC08040u);
}

// The window system presents a window's first frame before it shows it: the window is on the
// screen with those pixels from the moment it is mapped, never blank first.
TEST_P(SdlBackendPixels, PixelsPresentedWhileHiddenAreThereTheMomentTheWindowShows)
{
    WindowDesc desc;
    desc.width = 90;
    desc.height = 60;
    desc.captionUtf8 = "hidden first";
    const WindowId id = m_backend->CreateWindow(desc);
    PresentAll(id, Canvas(90, 60, 0x00336699, GetParam(), m_backend.get(), id));
    m_backend->ShowWindow(id, true);
    const std::vector<std::uint32_t> shown
        = bingo::test::x11::WindowPixels(bingo::test::x11::NativeWindowOf(id), 90, 60);
    ASSERT_EQ(shown.size(), 90u * 60u);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 0xFF336699u), 90 * 60);
}

// SDL drops the framebuffer of a window whose size changed behind the program's back; what was
// presented is then gone from the backend, which asks for the whole window again. Shared
// pixels are not SDL's to drop.
TEST_P(SdlBackendPixels, AWindowWhosePixelsSdlDroppedAsksForAWholePresent)
{
    const WindowId id = Open(0, 0, 80, 50);
    PresentAll(id, Canvas(80, 50, 0x00FF0000, GetParam(), m_backend.get(), id));
    Pump();
    EXPECT_TRUE(m_input.Of(InputKind::Exposed).empty());
    SDL_SetWindowSize(SDL_GetWindowFromID(id), 81, 50);
    Pump(200);
    if (GetParam() == Placement::Lent) {
        // Nothing was dropped: the server still has the pixels and repaints from them.
        EXPECT_TRUE(m_input.Of(InputKind::Exposed).empty());
        EXPECT_EQ(Screenshot::Take().At(40, 25), 0xFF0000u);
        return;
    }
    const auto exposed = m_input.Of(InputKind::Exposed);
    ASSERT_FALSE(exposed.empty());
    EXPECT_EQ(exposed.front().window, id);
    // One whole present and it is served from its pixels again.
    m_input.events.clear();
    PresentAll(id, Canvas(80, 50, 0x00FF0000, GetParam(), m_backend.get(), id));
    Pump();
    EXPECT_TRUE(m_input.Of(InputKind::Exposed).empty());
}

// A server that refuses one segment is asked no more: that window, and every later one, draws in
// memory of its own, copied as it is presented.
int g_attachesAsked = 0;
bool RefuseAttach(_XDisplay*, void*)
{
    ++g_attachesAsked;
    return false;
}

TEST_F(SdlBackendTest, AServerThatRefusesASegmentIsLentNoMore)
{
    const WindowId id = Open(0, 0, 60, 40);
    plat::sdl::x11::SegmentLender lender(true, &RefuseAttach);
    g_attachesAsked = 0;
    EXPECT_EQ(lender.Lend(SDL_GetWindowFromID(id), 60, 40), nullptr);
    EXPECT_FALSE(lender.ServerTakesSegments());
    EXPECT_EQ(lender.Lend(SDL_GetWindowFromID(id), 60, 40), nullptr);
    EXPECT_EQ(g_attachesAsked, 1);
}

// A full-screen window's memory, given back, is lent to the next window of its size (a new
// segment's pages are faulted in as it is drawn: milliseconds for every popup at 4K), but never
// while a window still shows it: its repaints would show another window's pixels.
TEST_F(SdlBackendTest, LargeWindowsMemoryIsLentAgainOnceNoWindowShowsIt)
{
    constexpr int kWidth = 1280, kHeight = 900;  // 4.6 MB
    const WindowId first = Open(0, 0, kWidth, kHeight);
    const std::uint32_t* firstPixels = nullptr;
    {
        Canvas canvas(kWidth, kHeight, 0x00C08040, Placement::Lent, m_backend.get(), first);
        firstPixels = canvas.pixels;
        PresentAll(first, canvas);
    }
    const WindowId second = Open(0, 0, kWidth, kHeight);
    const std::uint32_t* secondPixels = nullptr;
    {
        // The first window still repaints from its memory: the second gets other memory.
        Canvas canvas(kWidth, kHeight, 0x0000FF00, Placement::Lent, m_backend.get(), second);
        secondPixels = canvas.pixels;
        EXPECT_NE(secondPixels, firstPixels);
        PresentAll(second, canvas);
        Pump();
        m_backend->DestroyWindow(second);
    }
    Pump(200);
    EXPECT_EQ(Screenshot::Take().At(50, 50), 0xC08040u);
    m_backend->DestroyWindow(first);
    const WindowId third = Open(0, 0, kWidth, kHeight);
    Canvas again(kWidth, kHeight, 0x000000FF, Placement::Lent, m_backend.get(), third);
    EXPECT_EQ(again.pixels, secondPixels);
    PresentAll(third, again);
    Pump();
    EXPECT_EQ(Screenshot::Take().At(50, 50), 0x0000FFu);
}

TEST_F(SdlBackendTest, ClicksComeBackInClientCoordinates)
{
    const WindowId w = Open(40, 30, 200, 150);
    PresentAll(w, Canvas(200, 150, 0x00FFFFFF));
    Pump();
    ASSERT_EQ(RunPumping({"xdotool", "mousemove", "90", "70", "click", "1", "click", "3"}), 0);

    const auto downs = m_input.Of(InputKind::ButtonDown);
    const auto ups = m_input.Of(InputKind::ButtonUp);
    ASSERT_EQ(downs.size(), 2u);
    ASSERT_EQ(ups.size(), 2u);
    EXPECT_EQ(downs[0].button, MouseButton::Left);
    EXPECT_EQ(downs[1].button, MouseButton::Right);
    for (const InputEvent& e : {downs[0], ups[0], downs[1], ups[1]}) {
        EXPECT_EQ(e.window, w);
        EXPECT_EQ(e.x, 50);
        EXPECT_EQ(e.y, 40);
    }
    const auto moves = m_input.Of(InputKind::MouseMove);
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.back().x, 50);
    EXPECT_EQ(moves.back().y, 40);
}

TEST_F(SdlBackendTest, KeysComeBackAsVirtualKeysToTheShownWindow)
{
    const WindowId w = Open(0, 0, 200, 150);
    PresentAll(w, Canvas(200, 150, 0x00FFFFFF));
    Pump();
    // A presenter remote's keys too: Page Down, Page Up, F5, the period and B.
    ASSERT_EQ(RunPumping({"xdotool", "key", "Escape", "Return", "space", "shift+Tab", "a", "KP_Enter", "F12", "Next",
                  "Prior", "F5", "period", "b", "F11"}),
        0);

    struct Expected {
        UINT vk;
        bool shift;
        std::uint32_t keysym;  // as the X server names the key, for assistive technology
        const char* text;
    };
    // F12 has no code in the window system, and comes for assistive technology alone.
    const std::vector<Expected> expected = {{VK_ESCAPE, false, 0xFF1B, "Escape"}, {VK_RETURN, false, 0xFF0D, "Return"},
        {VK_SPACE, false, 0x20, " "}, {VK_SHIFT, true, 0xFFE1, "Shift_L"}, {VK_TAB, true, 0xFE20, "ISO_Left_Tab"},
        {'A', false, 0x61, "a"}, {VK_RETURN, false, 0xFF8D, "KP_Enter"}, {0, false, 0xFFC9, "F12"},
        {VK_NEXT, false, 0xFF56, "Next"}, {VK_PRIOR, false, 0xFF55, "Prior"}, {VK_F5, false, 0xFFC2, "F5"},
        {VK_OEM_PERIOD, false, 0x2E, "."}, {'B', false, 0x62, "b"}, {VK_F11, false, 0xFFC8, "F11"}};
    const auto downs = m_input.Of(InputKind::KeyDown);
    ASSERT_EQ(downs.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(downs[i].vk, expected[i].vk) << "key " << i;
        EXPECT_EQ(downs[i].shift, expected[i].shift) << "key " << i;
        EXPECT_EQ(downs[i].keysym, expected[i].keysym) << "key " << i;
        EXPECT_EQ(downs[i].keyText, expected[i].text) << "key " << i;
        EXPECT_NE(downs[i].keycode, 0) << "key " << i;
        EXPECT_EQ((downs[i].modifiers & 1) != 0, i == 4) << "key " << i << ": Shift held, for Tab";
        EXPECT_EQ(downs[i].window, w);
        EXPECT_FALSE(downs[i].repeat);
    }
    EXPECT_EQ(m_input.Of(InputKind::KeyUp).size(), expected.size());
}

TEST_F(SdlBackendTest, CloseRequestBecomesCloseAndLeavesTheWindowToTheWindowSystem)
{
    const WindowId w = Open(0, 0, 100, 100);
    Pump();
    const auto xid = bingo::test::x11::NativeWindowOf(w);
    ASSERT_TRUE(bingo::test::x11::SendCloseRequest(xid));
    Pump();
    const auto closes = m_input.Of(InputKind::Close);
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes[0].window, w);
    EXPECT_EQ(bingo::test::x11::WindowGeometry(xid).width, 100);
}

// Requests on a window that is gone fail on the server later, on whichever of the process's
// connections made them (SDL wakes its own waits through a second one), even while SDL shuts
// down. Xlib's own handler would end the process there.
TEST_F(SdlBackendTest, ErrorOnAWindowThatIsGoneDoesNotEndTheProcess)
{
    const WindowId w = Open(0, 0, 100, 100);
    Pump();
    const auto xid = bingo::test::x11::NativeWindowOf(w);
    ASSERT_NE(xid, 0u);
    m_backend->DestroyWindow(w);
    Pump();
    EXPECT_TRUE(bingo::test::x11::SendCloseRequest(xid));
    // Answered while SDL shuts down and reads only when it has put back the handler it found.
    bingo::test::x11::PendingCloseRequest pending(xid);
    EXPECT_TRUE(pending.Sent());
    Pump();
    m_backend.reset();
    pending.Finish();
    // The next backend still starts and shows a window.
    std::string error;
    m_backend = plat::sdl::CreateSdlBackend(&error);
    ASSERT_TRUE(m_backend) << error;
    EXPECT_NE(bingo::test::x11::NativeWindowOf(Open(0, 0, 50, 50)), 0u);
}

TEST_F(SdlBackendTest, PopupBelongsToItsOwnerAndGivesTheFocusBackWhenDestroyed)
{
    const WindowId owner = Open(0, 0, 200, 150);
    Pump();
    const auto ownerXid = bingo::test::x11::NativeWindowOf(owner);
    EXPECT_EQ(bingo::test::x11::FocusedWindow(), ownerXid);

    const WindowId popup = Open(20, 20, 100, 80, owner);
    Pump();
    const auto popupXid = bingo::test::x11::NativeWindowOf(popup);
    EXPECT_EQ(bingo::test::x11::TransientFor(popupXid), ownerXid);
    EXPECT_EQ(bingo::test::x11::FocusedWindow(), popupXid);

    m_backend->DestroyWindow(popup);
    Pump();
    EXPECT_EQ(bingo::test::x11::FocusedWindow(), ownerXid);
    // And the keys now reach the owner.
    ASSERT_EQ(RunPumping({"xdotool", "key", "Escape"}), 0);
    const auto downs = m_input.Of(InputKind::KeyDown);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].window, owner);
}

TEST_F(SdlBackendTest, ShapeHidesWhatLiesOutsideItUntilRemoved)
{
    const WindowId w = Open(0, 0, 100, 100);
    PresentAll(w, Canvas(100, 100, 0x00336699));
    const std::vector<RECT> shape = {{0, 0, 50, 100}, {50, 0, 100, 10}};
    m_backend->SetShape(w, std::span<const RECT>(shape));
    Pump();
    Screenshot shot = Screenshot::Take();
    EXPECT_EQ(shot.At(25, 50), 0x336699u);
    EXPECT_EQ(shot.At(75, 5), 0x336699u);
    EXPECT_EQ(shot.At(75, 50), kRootColour);

    m_backend->SetShape(w, std::nullopt);
    Pump();
    EXPECT_EQ(Screenshot::Take().At(75, 50), 0x336699u);
}

TEST_F(SdlBackendTest, MovingFollowsThePointerUntilReleaseAndKeepsTheRelease)
{
    const WindowId w = Open(0, 0, 100, 80);
    Pump();
    ASSERT_EQ(RunPumping({"xdotool", "mousemove", "10", "10", "mousedown", "1"}), 0);
    ASSERT_EQ(m_input.Of(InputKind::ButtonDown).size(), 1u);

    const pid_t drag = bingo::test::SpawnCommand({"xdotool", "sleep", "0.2", "mousemove", "60", "40", "sleep", "0.1",
        "mousemove", "110", "60", "sleep", "0.1", "mouseup", "1"});
    ASSERT_GT(drag, 0);
    m_backend->BeginMove(w, POINT {10, 10});
    EXPECT_EQ(bingo::test::WaitCommand(drag), 0);
    Pump();

    const POINT at = m_backend->WindowPosition(w);
    EXPECT_EQ(at.x, 100);
    EXPECT_EQ(at.y, 50);
    const auto g = bingo::test::x11::WindowGeometry(bingo::test::x11::NativeWindowOf(w));
    EXPECT_EQ(g.x, 100);
    EXPECT_EQ(g.y, 50);
    EXPECT_TRUE(m_input.Of(InputKind::ButtonUp).empty());

    // The next press is an ordinary one again.
    ASSERT_EQ(RunPumping({"xdotool", "click", "1"}), 0);
    EXPECT_EQ(m_input.Of(InputKind::ButtonDown).size(), 2u);
    EXPECT_EQ(m_input.Of(InputKind::ButtonUp).size(), 1u);
}

TEST_F(SdlBackendTest, SleepDeliversInputMeanwhileAndDoesNotEndEarly)
{
    const WindowId w = Open(0, 0, 100, 100);
    Pump();
    const pid_t click = bingo::test::SpawnCommand({"xdotool", "mousemove", "20", "20", "click", "1"});
    ASSERT_GT(click, 0);
    const auto start = std::chrono::steady_clock::now();
    m_backend->Sleep(500, m_input);
    const auto slept = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(bingo::test::WaitCommand(click), 0);
    EXPECT_GE(slept, std::chrono::milliseconds(500));
    ASSERT_EQ(m_input.Of(InputKind::ButtonDown).size(), 1u);
    EXPECT_EQ(m_input.Of(InputKind::ButtonDown)[0].window, w);
}

// A wait source's descriptor is polled with the X connection in the one wait: raised from
// another thread while the thread blocks for input, it is handed back to the source, whose
// posted input ends the wait; raised inside a Sleep, it is served then and the Sleep still
// lasts to its deadline.
TEST_F(SdlBackendTest, ASourcesDescriptorWakesTheWaitsOnTheProgramsThread)
{
    Open(0, 0, 100, 100);
    Pump();
    bingo::test::SignalSource source;
    const std::thread::id program = std::this_thread::get_id();
    std::thread::id servedOn;
    source.onDispatch = [&] { servedOn = std::this_thread::get_id(); };
    m_backend->AddWaitSource(source);

    std::thread raiser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        source.Raise();
    });
    EXPECT_TRUE(m_backend->WaitForInput(m_input));
    raiser.join();
    EXPECT_EQ(source.signals, 1);
    EXPECT_EQ(source.handed.back(), POLLIN) << "its own descriptor, with the poll's revents";
    EXPECT_EQ(servedOn, program);

    source.deliversInput = false;
    raiser = std::thread([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        source.Raise();
    });
    const auto start = std::chrono::steady_clock::now();
    m_backend->Sleep(1000, m_input);
    const auto slept = std::chrono::steady_clock::now() - start;
    raiser.join();
    EXPECT_EQ(source.signals, 2) << "served inside the Sleep";
    EXPECT_GE(slept, std::chrono::milliseconds(1000));
    EXPECT_EQ(source.prepares, static_cast<int>(source.handed.size())) << "every prepare is dispatched";
    m_backend->RemoveWaitSource(source);
}

// A screen whose visual is not laid out as the window system's pixels (16 bits) cannot take
// them from a shared segment: the backend says so before any window exists, so that no window
// is given a segment it would never present from (before, each got one, a window's worth of
// memory unused beside SDL's framebuffer). The pixels still show.
TEST(SdlBackendShared, AScreenThatCannotTakeSharedPixelsIsGivenNone)
{
    for (const int depth : {24, 16}) {
        SCOPED_TRACE(std::to_string(depth) + " bits");
        bingo::test::XvfbServer server(bingo::test::XvfbServer::kWidth, bingo::test::XvfbServer::kHeight, depth);
        ASSERT_TRUE(server.Running()) << server.Error();
        std::string error;
        std::unique_ptr<DisplayBackend> backend = plat::sdl::CreateSdlBackend(&error);
        ASSERT_TRUE(backend) << error;
        WindowDesc desc;
        desc.width = 60;
        desc.height = 40;
        desc.captionUtf8 = "test";
        const WindowId id = backend->CreateWindow(desc);
        EXPECT_EQ(backend->LendPixels(id, 60, 40) != nullptr, depth == 24);
        backend->ShowWindow(id, true);
        Canvas canvas(60, 40, 0x00FFFFFF);
        const RECT all {0, 0, canvas.width, canvas.height};
        backend->Present(id, canvas.View(), std::span(&all, 1));
        Recorder input;
        backend->Sleep(100, input);
        EXPECT_EQ(bingo::test::Screenshot::Take().At(30, 20), 0xFFFFFFu);
    }
}

TEST(SdlBackendWithoutDisplay, SaysSoInsteadOfOpening)
{
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
        unsetenv(name);
    std::string error;
    EXPECT_EQ(plat::sdl::CreateSdlBackend(&error), nullptr);
    EXPECT_NE(error.find("DISPLAY"), std::string::npos) << error;

    // A display that refuses the connection is just as much no display.
    setenv("DISPLAY", ":999", 1);
    error.clear();
    EXPECT_EQ(plat::sdl::CreateSdlBackend(&error), nullptr);
    EXPECT_NE(error.find(":999"), std::string::npos) << error;
    unsetenv("DISPLAY");
}

}  // namespace

// The empty compose table is the video start's alone: whatever the user had set, or not set,
// is there again for everything that runs after it.
TEST_F(SdlBackendTest, TheUsersComposeSettingIsBackOnceTheVideoHasStarted)
{
    const char* const settings[] = {nullptr, "", "/home/someone/.XCompose"};
    for (const char* setting : settings) {
        SCOPED_TRACE(setting ? setting : "(not set)");
        m_backend.reset();
        if (setting)
            setenv("XCOMPOSEFILE", setting, 1);
        else
            unsetenv("XCOMPOSEFILE");
        std::string error;
        m_backend = plat::sdl::CreateSdlBackend(&error);
        ASSERT_TRUE(m_backend) << error;
        const char* now = std::getenv("XCOMPOSEFILE");
        if (setting)
            EXPECT_STREQ(now, setting);
        else
            EXPECT_EQ(now, nullptr);
    }
    unsetenv("XCOMPOSEFILE");
}
