// The real program on a private X server, driven from outside as a host would: START, the
// popup over the window with a number in it, a click, and that number lit on the grid. The
// popup, and the window once it has closed, are checked pixel for pixel against the headless
// program's pictures of a game that draws the same number first: both draw with the same
// software renderer, so the screen must show exactly what the headless backend captured.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>

#include "logic/CallerState.h"
#include "platform/graphics/Png.h"
#include "platform/runtime/Clock.h"
#include "tests/app/DesktopProgram.h"
#include "tests/support/ProgramRun.h"

namespace {

using namespace bingo::test;

// The big number: (260, 96) 96 x 96 units.
constexpr RECT kBigNumber = {390, 144, 534, 288};

Screenshot ShotWhenStriped()
{
    Screenshot shot = Screenshot::Take();
    for (int tries = 0; tries < 200 && !(shot.At(20, 15) == kWhite && shot.At(20, 16) == kGrey); ++tries) {
        usleep(25000);
        shot = Screenshot::Take();
    }
    return shot;
}

// Pixels of area that differ between the screen and a picture of the client area.
int Differences(const Screenshot& shot, const plat::gfx::Surface& picture, const RECT& area)
{
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            n += shot.At(x, y) != (picture.Pixel(x, y) & 0xFFFFFFu) ? 1 : 0;
        }
    }
    return n;
}

bool SameClientArea(const Screenshot& a, const Screenshot& b)
{
    for (int y = 0; y < kClientH; ++y) {
        for (int x = 0; x < kClientW; ++x) {
            if (a.At(x, y) != b.At(x, y)) {
                return false;
            }
        }
    }
    return true;
}

// A screenshot once two in a row agree, so a window still being painted on a loaded machine
// is not taken half drawn.
Screenshot SettledShot()
{
    Screenshot shot = Screenshot::Take();
    for (int tries = 0; tries < 100; ++tries) {
        usleep(100000);
        Screenshot next = Screenshot::Take();
        if (shot.Valid() && SameClientArea(shot, next)) {
            return next;
        }
        shot = std::move(next);
    }
    return shot;
}

// A tick count at which the game's first draw is number.
std::optional<unsigned> TickDrawingFirst(int number)
{
    plat::ManualClock clock;
    plat::InstallClock(&clock);
    std::optional<unsigned> found;
    for (unsigned tick = 1; tick < 1000000 && !found; ++tick) {
        clock.Set(tick);
        CallerState state;
        state.NewGame();
        if (state.m_order[0] == number) {
            found = tick;
        }
    }
    plat::InstallClock(nullptr);
    return found;
}

class RealProgram : public bingo::test::ProgramRunFixture {
protected:
    // What the headless program shows at the script's capture, for the game at tick.
    std::optional<plat::gfx::Surface> Headless(unsigned tick, const std::string& before, const std::string& after)
    {
        const std::string png = (m_dir / "capture.png").string();
        const auto run = RunProgram(BINGO_HEADLESS_PATH, before + "capture " + png + "\n" + after,
            "--tick " + std::to_string(tick), bingo::test::ScriptFrom::File);
        EXPECT_EQ(run.status, 0) << run.err;
        return plat::gfx::ReadPng(png);
    }
};

void Click(int x, int y)
{
    ASSERT_EQ(
        RunCommand({"xdotool", "mousemove", "--sync", std::to_string(x), std::to_string(y), "click", "1"}).status, 0);
}

TEST_F(RealProgram, StartPopupAndTheNumberLit)
{
    bingo::test::XvfbServer server;
    ASSERT_TRUE(server.Running()) << server.Error();
    ChildProgram program({BINGO_PROGRAM_PATH});
    ASSERT_TRUE(WaitForWindows(program.Pid(), 1, 10000));
    const Screenshot before = ShotWhenStriped();
    ASSERT_EQ(before.At(20, 15), kWhite);

    Click(kStartX, kStartY);
    // The roulette of the first draw runs up to 21 x 299 ms before the popup opens.
    ASSERT_TRUE(WaitForWindows(program.Pid(), 2, 15000));
    usleep(300000);
    const Screenshot popup = SettledShot();
    // The popup covers the window: stripes where the grid was, and a number drawn near the top.
    EXPECT_TRUE(IsStripe(popup.At(GridCell(70).x0, GridCell(70).y0)));
    int ink = 0;
    for (int y = 0; y < 444; y += 2) {
        for (int x = 0; x < 545; x += 2) {
            ink += IsStripe(popup.At(x, y)) ? 0 : 1;
        }
    }
    EXPECT_GT(ink, 2000) << "no number on the popup";

    Click(272, 300);
    ASSERT_TRUE(WaitForWindows(program.Pid(), 1, 5000));
    usleep(300000);
    const Screenshot after = SettledShot();
    // Exactly one grid button looks different from the opening: the drawn number, lit.
    int changed = 0, lit = -1;
    for (int i = 0; i < 75; ++i) {
        const Cell c = GridCell(i);
        int differ = 0;
        for (int y = c.y0; y < c.y1; ++y) {
            for (int x = c.x0; x < c.x1; ++x) {
                differ += before.At(x, y) != after.At(x, y) ? 1 : 0;
            }
        }
        if (differ > 20) {
            ++changed;
            lit = i;
        }
    }
    ASSERT_EQ(changed, 1);

    // The popup showed the number whose button is lit, and the window shows it after: the
    // same pixels as the headless program's for a game that draws that number first. The
    // headless popup is closed the way this one was, by a click on its text.
    const int number = lit + 1;
    const std::optional<unsigned> tick = TickDrawingFirst(number);
    ASSERT_TRUE(tick) << "no tick draws " << number << " first";
    const auto shown = Headless(*tick, "click 1077\n", "key Escape\nkey Escape\n");
    ASSERT_TRUE(shown);
    ASSERT_EQ(shown->Width(), kClientW);
    ASSERT_EQ(shown->Height(), kClientH);
    EXPECT_EQ(Differences(popup, *shown, RECT {0, 0, kClientW, kClientH}), 0) << "the popup is not " << number;
    const auto closed = Headless(*tick, "click 1077\nclick 1083\n", "key Escape\n");
    ASSERT_TRUE(closed);
    EXPECT_EQ(Differences(after, *closed, RECT {0, 0, kClientW, kClientH}), 0)
        << Differences(after, *closed, kBigNumber) << " of them in the big number, for " << number;

    ASSERT_EQ(RunCommand({"xdotool", "key", "Escape"}).status, 0);
    EXPECT_EQ(program.WaitExit(5000), 0);
}

// The window appears with its content: what the X server shows in it at the moment it is first
// mapped is the painted window, pixel for pixel the headless program's opening, never a blank
// frame that the content then replaces.
TEST_F(RealProgram, TheFirstFrameOnTheScreenIsThePaintedWindow)
{
    bingo::test::XvfbServer server;
    ASSERT_TRUE(server.Running()) << server.Error();
    const std::string first = (m_dir / "first-frame.png").string();
    ChildProgram program({CALLER_PROBE_PATH, "--first-frame", first});
    EXPECT_EQ(program.ReadLine(10000), "first-frame written");
    ASSERT_EQ(program.WaitExit(10000), 0);
    const auto shown = plat::gfx::ReadPng(first);
    ASSERT_TRUE(shown);
    const auto opening = Headless(1, "", "");
    ASSERT_TRUE(opening);
    ASSERT_EQ(shown->Width(), opening->Width());
    ASSERT_EQ(shown->Height(), opening->Height());
    int differ = 0;
    for (int y = 0; y < opening->Height(); ++y) {
        for (int x = 0; x < opening->Width(); ++x) {
            differ += (shown->Pixel(x, y) & 0xFFFFFFu) != (opening->Pixel(x, y) & 0xFFFFFFu) ? 1 : 0;
        }
    }
    EXPECT_EQ(differ, 0) << "of " << opening->Width() * opening->Height() << " pixels, first frame in " << first;
}

}  // namespace
