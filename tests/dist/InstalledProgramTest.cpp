// The program installed into a scratch prefix and started as the menu entry starts it, on a
// private X server, with the source and build trees out of its sight (a mount namespace lays
// empty folders over them): it must find its font rules from where it lies, so the window shows
// exactly what the headless program of the build draws with the stand-in faces, and it must
// carry the menu entry's name as its window class.
#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>
#include <regex>
#include <sstream>

#include "platform/graphics/Png.h"
#include "tests/dist/TempInstall.h"
#include "tests/platform/sdl/XvfbServer.h"
#include "tests/support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;
using bingo::test::ChildProgram;
using bingo::test::RunCommand;
using bingo::test::Screenshot;

constexpr int kClientW = 545, kClientH = 444;

std::vector<std::string> WindowsOf(pid_t pid)
{
    const auto r = RunCommand({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(pid)});
    std::istringstream lines(r.out);
    std::vector<std::string> ids;
    for (std::string id; lines >> id;)
        ids.push_back(id);
    return ids;
}

bool SameClientArea(const Screenshot& a, const Screenshot& b)
{
    for (int y = 0; y < kClientH; ++y) {
        for (int x = 0; x < kClientW; ++x) {
            if (a.At(x, y) != b.At(x, y))
                return false;
        }
    }
    return true;
}

// The screen once the window is painted (its striped background at the top left) and two
// pictures in a row agree.
Screenshot PaintedShot()
{
    Screenshot shot = Screenshot::Take();
    for (int tries = 0; tries < 150; ++tries) {
        usleep(100000);
        Screenshot next = Screenshot::Take();
        if (next.At(20, 15) == 0xFFFFFF && next.At(20, 16) == 0xE7E7E7 && SameClientArea(shot, next))
            return next;
        shot = std::move(next);
    }
    return shot;
}

bool Inside(const fs::path& path, const fs::path& folder)
{
    const std::string p = fs::weakly_canonical(path).string() + "/", f = fs::weakly_canonical(folder).string() + "/";
    return p.rfind(f, 0) == 0;
}

class InstalledProgram : public bingo::test::ProgramRunFixture { };

TEST_F(InstalledProgram, OpensWithItsStandInFacesAndItsDesktopNameAwayFromTheBuildTree)
{
    bingo::test::TempFolder prefix;
    ASSERT_FALSE(Inside(prefix.Path(), BINGO_SOURCE_TREE) || Inside(prefix.Path(), BINGO_BUILD_DIR));
    const auto install = bingo::test::InstallInto(prefix.Path());
    ASSERT_EQ(install.status, 0) << install.output;
    const std::string entry
        = bingo::test::ReadText(prefix.Path() / BINGO_DATADIR / "applications" / BINGO_APP_ID ".desktop");
    std::smatch exec;
    ASSERT_TRUE(std::regex_search(entry, exec, std::regex("\nExec=([^\n]*)")));

    // What the build's headless program shows as the window opens (any game looks the same then).
    const std::string png = (m_dir / "opening.png").string();
    const auto run
        = RunProgram(BINGO_HEADLESS_PATH, "capture " + png + "\n", "--tick 1", bingo::test::ScriptFrom::File);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto expected = plat::gfx::ReadPng(png);
    ASSERT_TRUE(expected);

    bingo::test::XvfbServer server;
    ASSERT_TRUE(server.Running()) << server.Error();
    // Mounting needs root, or a user namespace in which the test is root.
    std::vector<std::string> args = {"unshare"};
    if (geteuid() != 0)
        args.push_back("--map-root-user");
    const std::vector<std::string> rest = {"--mount", "--propagation", "private", "--", "sh", "-c",
        "mount -t tmpfs tmpfs \"$1\" && mount -t tmpfs tmpfs \"$2\" && shift 2 && exec \"$@\"", "sh", BINGO_BUILD_DIR,
        BINGO_SOURCE_TREE, exec[1].str()};
    args.insert(args.end(), rest.begin(), rest.end());
    ChildProgram program(args);

    std::vector<std::string> windows;
    for (int waited = 0; waited < 10000 && windows.size() != 1; waited += 50) {
        usleep(50000);
        windows = WindowsOf(program.Pid());
    }
    ASSERT_EQ(windows.size(), 1u) << "the installed program opened no window";
    const Screenshot shot = PaintedShot();
    int differ = 0;
    for (int y = 0; y < kClientH; ++y) {
        for (int x = 0; x < kClientW; ++x)
            differ += shot.At(x, y) != (expected->Pixel(x, y) & 0xFFFFFFu) ? 1 : 0;
    }
    EXPECT_EQ(differ, 0) << "the installed program does not draw what the build's does";

    const auto wmClass = RunCommand({"xprop", "-id", windows[0], "WM_CLASS"});
    EXPECT_NE(wmClass.out.find("\"" BINGO_APP_ID "\", \"" BINGO_APP_ID "\""), std::string::npos) << wmClass.out;

    ASSERT_EQ(RunCommand({"xdotool", "key", "Escape"}).status, 0);
    EXPECT_EQ(program.WaitExit(5000), 0);
}

}  // namespace
