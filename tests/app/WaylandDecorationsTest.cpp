// The real program on a compositor that does not decorate windows: weston, nested in headless
// sway (SwaySession.h) so that it has a seat (on weston's own headless backend there is none,
// and SDL 2.26 crashes as its video starts), pictures taken with weston's screenshooter. SDL
// draws the title bar there through libdecor. Used to break: the bar drawn after the window's
// first frame stayed unseen until the caller next drew (nothing committed the window's surface,
// which the bar's subsurfaces wait for).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/graphics/Png.h"
#include "tests/app/SwaySession.h"
#include "tests/support/ProgramRun.h"

namespace bingo::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kWestonSocket = "wayland-weston";

// weston's picture of its whole output, the newest in the folder.
std::optional<plat::gfx::Surface> WestonShot(const Sway& sway, const std::string& folder)
{
    for (const auto& entry : fs::directory_iterator(folder))
        fs::remove(entry.path());
    if (sway.Command({"sh", "-c", "cd " + folder + " && WAYLAND_DISPLAY=" + kWestonSocket + " weston-screenshooter"})
            .status
        != 0)
        return std::nullopt;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".png")
            return plat::gfx::ReadPng(entry.path().string());
    return std::nullopt;
}

// Where the opening lies in the shot, pixel for pixel but for a few (the pointer may be over
// it); nullopt when it is nowhere.
std::optional<POINT> Find(const plat::gfx::Surface& shot, const plat::gfx::Surface& opening)
{
    const auto at = [](const plat::gfx::Surface& s, int x, int y) { return s.Pixels()[y * s.Width() + x] & 0xFFFFFFu; };
    for (int y = 0; y + opening.Height() <= shot.Height(); ++y)
        for (int x = 0; x + opening.Width() <= shot.Width(); ++x) {
            if (at(shot, x, y) != at(opening, 0, 0) || at(shot, x + 1, y) != at(opening, 1, 0))
                continue;
            int differences = 0;
            for (int oy = 0; oy < opening.Height() && differences <= 400; ++oy)
                for (int ox = 0; ox < opening.Width(); ++ox)
                    differences += at(shot, x + ox, y + oy) != at(opening, ox, oy);
            if (differences <= 400)
                return POINT {x, y};
        }
    return std::nullopt;
}

// The share of a row's pixels, from x over width, that have its commonest colour.
double Uniformity(const plat::gfx::Surface& shot, int x, int y, int width)
{
    std::map<std::uint32_t, int> counts;
    for (int i = 0; i < width; ++i)
        ++counts[shot.Pixels()[y * shot.Width() + x + i] & 0xFFFFFFu];
    int most = 0;
    for (const auto& [colour, n] : counts)
        most = std::max(most, n);
    return static_cast<double>(most) / width;
}

class WaylandDecorations : public ProgramRunFixture { };

TEST_F(WaylandDecorations, WestonShowsTheTitleBarAtOnceAboveTheWindowAtItsSize)
{
    Sway sway;
    ASSERT_TRUE(sway.Ready()) << sway.Log();
    const pid_t pointer = sway.HoldPointer(BINGO_HELD_POINTER_PATH);
    ASSERT_GT(pointer, 0) << ReadWhole(sway.Dir() + "/held-pointer.log");
    const pid_t weston
        = sway.Spawn({"weston", "--backend=wayland-backend.so", "--use-pixman", "--width=1024", "--height=768",
                         std::string("--socket=") + kWestonSocket, "--debug", "--idle-time=0"},
            sway.Dir() + "/weston.log");
    ASSERT_TRUE(WaitFor([&] { return fs::exists(sway.Dir() + "/" + kWestonSocket); }, 20s))
        << ReadWhole(sway.Dir() + "/weston.log");

    const std::string png = (m_dir / "opening.png").string();
    const auto run = RunProgram(BINGO_HEADLESS_PATH, "capture " + png + "\n", "", ScriptFrom::File);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::optional<plat::gfx::Surface> opening = plat::gfx::ReadPng(png);
    ASSERT_TRUE(opening);

    WaylandProgram program(sway, {std::string("WAYLAND_DISPLAY=") + kWestonSocket});
    // A folder the session's user may write its pictures into.
    const std::string shots = sway.Dir() + "/home/shots";
    ASSERT_EQ(sway.Command({"mkdir", "-p", shots}).status, 0);
    std::optional<POINT> at;
    bool titleBar = false;
    // The window at its size, and the bar above it, with no input and no draw after it opened.
    WaitFor(
        [&] {
            const std::optional<plat::gfx::Surface> shot = WestonShot(sway, shots);
            at = shot ? Find(*shot, *opening) : std::nullopt;
            // libdecor's bar is 24 pixels high, of one colour but for the title and buttons.
            titleBar = at && at->y >= 24 && Uniformity(*shot, at->x, at->y - 3, opening->Width()) > 0.9
                && Uniformity(*shot, at->x, at->y - 22, opening->Width()) > 0.9;
            return titleBar;
        },
        20s);
    ASSERT_TRUE(at) << "the window is not in weston's picture\n" << program.Errors();
    EXPECT_TRUE(titleBar) << "no title bar above the window at " << at->x << ", " << at->y;
    EXPECT_FALSE(program.WaitExit(0ms)) << program.Errors();
    kill(weston, SIGTERM);
    waitpid(weston, nullptr, 0);
    kill(pointer, SIGKILL);
    waitpid(pointer, nullptr, 0);
}

}  // namespace
}  // namespace bingo::test
