// The real program on a private X server, driven from outside as a host would: START, the
// popup over the window with a number in it, a click, and that number lit on the grid.
#include <gtest/gtest.h>

#include <sstream>
#include <unistd.h>

#include "tests/platform/sdl/XvfbServer.h"

namespace {

using bingo_test::ChildProgram;
using bingo_test::RunCommand;
using bingo_test::Screenshot;

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kGrey = 0xE7E7E7;
// Client pixels at 6 x 12 base units: START is (260, 241) 96 x 48 units.
constexpr int kStartX = 462, kStartY = 397;

bool IsStripe(std::uint32_t p) { return p == kWhite || p == kGrey; }

// The number button i (0 ... 74): its inner area, away from the border.
struct Cell {
    int x0, y0, x1, y1;
};
Cell GridCell(int i)
{
    const int x = (7 + 24 * (i % 10)) * 6 / 4;
    const int y = (97 + 24 * (i / 10)) * 12 / 8;
    return {x + 4, y + 4, x + 32, y + 32};
}

int CountWindows(pid_t pid)
{
    const auto r = RunCommand({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(pid)});
    std::istringstream lines(r.out);
    int n = 0;
    for (unsigned long id = 0; lines >> id;) {
        ++n;
    }
    return n;
}

bool WaitForWindows(pid_t pid, int count, int timeoutMs)
{
    for (int waited = 0; waited < timeoutMs; waited += 50) {
        if (CountWindows(pid) == count) {
            return true;
        }
        usleep(50000);
    }
    return false;
}

Screenshot ShotWhenStriped()
{
    Screenshot shot = Screenshot::Take();
    for (int tries = 0; tries < 200 && !(shot.At(20, 15) == kWhite && shot.At(20, 16) == kGrey); ++tries) {
        usleep(25000);
        shot = Screenshot::Take();
    }
    return shot;
}

void Click(int x, int y)
{
    ASSERT_EQ(RunCommand({"xdotool", "mousemove", "--sync", std::to_string(x), std::to_string(y), "click", "1"}).status, 0);
}

TEST(RealProgram, StartPopupAndTheNumberLit)
{
    bingo_test::XvfbServer server;
    ASSERT_TRUE(server.Running()) << server.Error();
    ChildProgram program({BINGO_PROGRAM_PATH});
    ASSERT_TRUE(WaitForWindows(program.Pid(), 1, 10000));
    const Screenshot before = ShotWhenStriped();
    ASSERT_EQ(before.At(20, 15), kWhite);

    Click(kStartX, kStartY);
    // The roulette of the first draw runs up to 21 x 299 ms before the popup opens.
    ASSERT_TRUE(WaitForWindows(program.Pid(), 2, 15000));
    usleep(300000);
    const Screenshot popup = Screenshot::Take();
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
    const Screenshot after = Screenshot::Take();
    // Exactly one grid button looks different from the opening: the drawn number, lit.
    int changed = 0;
    for (int i = 0; i < 75; ++i) {
        const Cell c = GridCell(i);
        int differ = 0;
        for (int y = c.y0; y < c.y1; ++y) {
            for (int x = c.x0; x < c.x1; ++x) {
                differ += before.At(x, y) != after.At(x, y) ? 1 : 0;
            }
        }
        changed += differ > 20 ? 1 : 0;
    }
    EXPECT_EQ(changed, 1);

    ASSERT_EQ(RunCommand({"xdotool", "key", "Escape"}).status, 0);
    EXPECT_EQ(program.WaitExit(5000), 0);
}

}  // namespace
