// The real program on a Wayland desktop of its own (SwaySession.h), with only WAYLAND_DISPLAY:
// windows read from sway's tree, keys typed by a virtual keyboard (wtype) held on the seat for
// the whole game, pixels taken with grim. Used to break: no window at all (no framebuffer
// without GL), a compositor crash as the popup closed, a popup neither attached nor modal, a
// stretched window, and a program that outlived its compositor in a busy loop.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/graphics/Png.h"
#include "tests/app/SwaySession.h"
#include "tests/support/ProgramRun.h"

namespace bingo::test {
namespace {

using namespace std::chrono_literals;

constexpr int kClientW = 545, kClientH = 444;
constexpr const char* kAppId = "jp.orvel.Bingo";

class WaylandDesktop : public ProgramRunFixture {
protected:
    static void SetUpTestSuite() { s_sway = new Sway(); }
    static void TearDownTestSuite()
    {
        delete s_sway;
        s_sway = nullptr;
    }
    void SetUp() override
    {
        ProgramRunFixture::SetUp();
        ASSERT_TRUE(s_sway->Ready()) << "sway did not start:\n" << s_sway->Log();
    }

    // The program's windows once there are count of them, each mapped at its size.
    std::vector<SwayWindow> WaitWindows(std::size_t count) { return s_sway->WaitWindows(count, 20s); }
    bool Type(const char* key) { return s_sway->Type(key); }

    static Sway* s_sway;
};
Sway* WaylandDesktop::s_sway = nullptr;

// The pixels that differ, and the first of them in *first.
int Differences(const plat::gfx::Surface& a, const plat::gfx::Surface& b, std::string* first)
{
    if (a.Width() != b.Width() || a.Height() != b.Height()) {
        *first = std::to_string(a.Width()) + "x" + std::to_string(a.Height()) + " against " + std::to_string(b.Width())
            + "x" + std::to_string(b.Height());
        return -1;
    }
    int n = 0;
    for (int i = 0; i < a.Width() * a.Height(); ++i) {
        const std::uint32_t pa = a.Pixels()[i] & 0xFFFFFFu, pb = b.Pixels()[i] & 0xFFFFFFu;
        if (pa != pb && n++ == 0) {
            std::ostringstream s;
            s << "(" << i % a.Width() << ", " << i / a.Width() << "): " << std::hex << pa << " against " << pb;
            *first = s.str();
        }
    }
    return n;
}

plat::gfx::Surface Cropped(const plat::gfx::Surface& from, int width, int height)
{
    plat::gfx::Surface to(std::min(width, from.Width()), std::min(height, from.Height()));
    for (int y = 0; y < to.Height(); ++y)
        std::copy_n(from.Pixels() + y * from.Width(), to.Width(), to.Pixels() + y * to.Width());
    return to;
}

// The popup covers the client area with its stripes; the grid's cells show through nowhere.
bool ShowsPopup(const plat::gfx::Surface& shot)
{
    const std::uint32_t p = shot.Pixels()[160 * shot.Width() + 30] & 0xFFFFFFu;  // inside cell 11
    return p == 0xFFFFFF || p == 0xE7E7E7;
}

TEST_F(WaylandDesktop, OpensAtItsSizeDrawsClosesThreeNumbersAndTheCompositorLives)
{
    const pid_t held = s_sway->HoldKeyboard();
    WaylandProgram program(*s_sway, {"WAYLAND_DEBUG=client"});
    std::vector<SwayWindow> windows = WaitWindows(1);
    ASSERT_EQ(windows.size(), 1u) << program.Errors().substr(0, 2000);
    // Its app ID, the template's size, and floating: a fixed size is not tiled nor stretched.
    EXPECT_EQ(windows[0].appId, kAppId);
    EXPECT_EQ(windows[0].width, kClientW);
    EXPECT_EQ(windows[0].height, kClientH);
    EXPECT_TRUE(windows[0].floating);
    const long main = windows[0].id;
    // Placed and focused: sway centres a floating window after it maps.
    ASSERT_TRUE(WaitFor([&] { return s_sway->Windows().size() == 1 && s_sway->Windows()[0].focused; }, 10s));
    windows = s_sway->Windows();

    // The opening window is the headless program's opening, pixel for pixel.
    const std::string png = (m_dir / "opening.png").string();
    const auto run = RunProgram(BINGO_HEADLESS_PATH, "capture " + png + "\n", "", ScriptFrom::File);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::optional<plat::gfx::Surface> expected = plat::gfx::ReadPng(png);
    ASSERT_TRUE(expected);
    // The frame settles after the window maps (the title bar comes with the decoration the
    // compositor chose): the shot is taken where the tree says, until the two agree.
    std::string first;
    int differences = -1;
    WaitFor(
        [&] {
            windows = s_sway->Windows();
            const std::optional<plat::gfx::Surface> opening
                = windows.size() == 1 ? Shot(*s_sway, windows[0]) : std::nullopt;
            differences = opening ? Differences(*opening, *expected, &first) : -1;
            return differences == 0;
        },
        10s);
    EXPECT_EQ(differences, 0) << first;

    ASSERT_TRUE(Type("Tab"));
    for (int draw = 0; draw < 3; ++draw) {
        SCOPED_TRACE("draw " + std::to_string(draw + 1));
        ASSERT_TRUE(Type("space"));
        // The roulette runs up to 21 x 299 ms before the popup opens.
        windows = WaitWindows(2);
        ASSERT_EQ(windows.size(), 2u) << program.Errors().substr(0, 2000);
        const auto popup
            = std::find_if(windows.begin(), windows.end(), [&](const SwayWindow& w) { return w.id != main; });
        EXPECT_TRUE(popup->floating);
        EXPECT_TRUE(WaitFor([&] { return s_sway->Windows().size() == 2 && !s_sway->Windows()[0].focused; }, 10s));
        if (draw == 0) {
            // The popup opens above its owner, where the owner was.
            EXPECT_TRUE(WaitFor(
                [&] {
                    const auto now = s_sway->Windows();
                    const std::optional<plat::gfx::Surface> top = now.empty() ? std::nullopt : Shot(*s_sway, now[0]);
                    return top && ShowsPopup(*top);
                },
                10s));
            // The owner given the keyboard by the desktop hands it to the popup. sway 1.7 raises
            // the owner it focuses and raises nothing on activation, so the popup is under its
            // owner there until it is clicked: the stacking is not checked after this.
            ASSERT_EQ(s_sway->Command({"swaymsg", "[con_id=" + std::to_string(main) + "]", "focus"}).status, 0);
            EXPECT_TRUE(WaitFor(
                [&] {
                    const auto now = s_sway->Windows();
                    return now.size() == 2 && std::any_of(now.begin(), now.end(), [&](const SwayWindow& w) {
                        return w.id != main && w.focused;
                    });
                },
                10s));
        }
        if (draw == 1) {
            // A click on the owner beside the popup (moved aside, as a host might): sway gives
            // the owner the keyboard and raises it, the program hands the keyboard back to the
            // popup, and the click itself does nothing to the disabled owner.
            const auto popupId = std::to_string(popup->id);
            ASSERT_EQ(s_sway->Command({"swaymsg", "[con_id=" + popupId + "]", "move", "position", "0", "0"}).status, 0);
            const pid_t pointer = s_sway->HoldPointer(BINGO_HELD_POINTER_PATH);
            ASSERT_GT(pointer, 0) << ReadWhole(s_sway->Dir() + "/held-pointer.log");
            SwayWindow owner, moved;
            ASSERT_TRUE(WaitFor(
                [&] {
                    for (const SwayWindow& w : s_sway->Windows())
                        (w.id == main ? owner : moved) = w;
                    return moved.x + moved.width < owner.x + owner.width - 10;
                },
                10s));
            // START's corner: outside the popup, and a button that would draw were it enabled.
            ASSERT_TRUE(s_sway->Click(owner.x + owner.width - 10, owner.y + owner.height - 10));
            EXPECT_TRUE(WaitFor(
                [&] {
                    const auto now = s_sway->Windows();
                    return now.size() == 2 && std::any_of(now.begin(), now.end(), [&](const SwayWindow& w) {
                        return w.id != main && w.focused;
                    });
                },
                10s))
                << "the popup did not get the keyboard back";
            // Stacking: as after the focus above.
            kill(pointer, SIGKILL);
            waitpid(pointer, nullptr, 0);
        }
        ASSERT_TRUE(Type("Return"));
        ASSERT_EQ(WaitWindows(1).size(), 1u) << program.Errors().substr(0, 2000);
        ASSERT_TRUE(s_sway->Alive()) << s_sway->Log();
    }
    // Each popup went to the compositor as a child of the main window (before it mapped).
    const std::string log = program.Errors();
    std::size_t parents = 0;
    for (std::size_t at = log.find(".set_parent(xdg_toplevel@"); at != std::string::npos;
         at = log.find(".set_parent(xdg_toplevel@", at + 1))
        ++parents;
    EXPECT_EQ(parents, 3u) << "set_parent requests";
    EXPECT_NE(log.find(".set_min_size(545, 444)"), std::string::npos);
    EXPECT_NE(log.find(".set_max_size(545, 444)"), std::string::npos);

    ASSERT_TRUE(Type("Escape"));
    const std::optional<int> status = program.WaitExit(20s);
    // What the program said beside the protocol's trace (lines of which start with a time).
    std::string said;
    std::istringstream lines(program.Errors());
    for (std::string line; std::getline(lines, line);)
        if (line.rfind('[', 0) != 0)
            said += line + "\n";
    EXPECT_EQ(status, std::optional<int>(0)) << said;
    EXPECT_TRUE(s_sway->Alive());
    kill(held, SIGKILL);
    waitpid(held, nullptr, 0);
}

// An output of scale 2: the window keeps its size in points, and its buffer has twice the pixels,
// drawn at 192 DPI (the headless program's pictures at that DPI), not 96 DPI pixels upscaled.
TEST_F(WaylandDesktop, AnOutputOfScaleTwoGetsPixelsDrawnAt192Dpi)
{
    Sway sway("output HEADLESS-1 resolution 1920x1200 scale 2");
    ASSERT_TRUE(sway.Ready()) << sway.Log();
    WaylandProgram program(sway);
    const std::string png = (m_dir / "opening192.png").string();
    const auto run = RunProgram(BINGO_HEADLESS_PATH, "capture " + png + "\n", "--dpi 192", ScriptFrom::File);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::optional<plat::gfx::Surface> expected = plat::gfx::ReadPng(png);
    ASSERT_TRUE(expected);
    // 1089 x 887 at 192 DPI: the window is 545 x 444 points, the buffer's last column and row
    // repeat the pixels beside them.
    ASSERT_EQ((expected->Width() + 1) / 2, kClientW);
    std::vector<SwayWindow> windows;
    std::string first;
    int differences = -1;
    WaitFor(
        [&] {
            windows = sway.Windows();
            const std::optional<plat::gfx::Surface> shot = windows.size() == 1 ? Shot(sway, windows[0]) : std::nullopt;
            differences
                = shot ? Differences(Cropped(*shot, expected->Width(), expected->Height()), *expected, &first) : -1;
            return differences == 0;
        },
        20s);
    ASSERT_EQ(windows.size(), 1u) << program.Errors();
    EXPECT_EQ(windows[0].width, kClientW);
    EXPECT_EQ(windows[0].height, kClientH);
    EXPECT_EQ(differences, 0) << first;
}

TEST(WaylandSession, LostCompositorEndsTheProgramWithOneLine)
{
    Sway sway;
    ASSERT_TRUE(sway.Ready()) << sway.Log();
    WaylandProgram program(sway);
    ASSERT_TRUE(WaitFor([&] { return sway.Windows().size() == 1; }, 20s)) << program.Errors();
    sway.Stop();
    const std::optional<int> status = program.WaitExit(20s);
    ASSERT_TRUE(status) << "still running without its compositor";
    EXPECT_EQ(*status, 1);
    const std::string errors = program.Errors();
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_NE(errors.find("lost the connection to the Wayland compositor"), std::string::npos) << errors;
}

}  // namespace
}  // namespace bingo::test
