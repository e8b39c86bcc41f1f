// The real program on high-density screens and projectors: the desktop's DPI taken from the
// Xft.dpi resource, and --scale, by a factor or to fit the screen, with and without a window
// manager round the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "tests/app/CallerGeometry.h"
#include "tests/app/DesktopProgram.h"
#include "tests/platform/sdl/X11Probe.h"
#include "tests/support/ProgramRun.h"

namespace {

using namespace bingo::test;

struct Frame {
    int left = 0, right = 0, top = 0, bottom = 0;
};

// _NET_FRAME_EXTENTS of a window, as the window manager set it (all 0 without one).
Frame FrameOf(unsigned long window)
{
    const CommandResult r = RunCommand({"xprop", "-id", std::to_string(window), "_NET_FRAME_EXTENTS"});
    Frame f;
    const auto eq = r.out.find('=');
    if (r.status == 0 && eq != std::string::npos)
        std::sscanf(r.out.c_str() + eq + 1, " %d, %d, %d, %d", &f.left, &f.right, &f.top, &f.bottom);
    return f;
}

// Sets a resource in the server's database, as a desktop does when the user picks a scale.
bool LoadResource(const std::string& line)
{
    return RunCommand({"sh", "-c", "echo '" + line + "' | xrdb -merge"}).status == 0;
}

class ScreenDpi : public bingo::test::ProgramRunFixture {
protected:
    // A private X server with a screen of that size, for the rest of the test.
    void StartServer(int width, int height)
    {
        Close();
        m_server.reset();
        m_server = std::make_unique<XvfbServer>(width, height);
        ASSERT_TRUE(m_server->Running()) << m_server->Error();
    }
    // Starts the program with args and waits for its window; its geometry comes back.
    x11::Geometry Open(const std::vector<std::string>& args)
    {
        std::vector<std::string> command {BINGO_PROGRAM_PATH};
        command.insert(command.end(), args.begin(), args.end());
        m_program = std::make_unique<ChildProgram>(command);
        EXPECT_TRUE(WaitForWindows(m_program->Pid(), 1, 10000));
        m_window = FirstWindow(m_program->Pid());
        return x11::WindowGeometry(m_window);
    }
    // Escape on the window ends the program, as it always does.
    void Close()
    {
        if (m_program && CountWindows(m_program->Pid()) == 1) {
            PressKey("Escape");
            EXPECT_EQ(m_program->WaitExit(5000), 0);
        }
        m_program.reset();
    }
    void TearDown() override
    {
        Close();
        m_server.reset();
        ProgramRunFixture::TearDown();
    }

    std::unique_ptr<XvfbServer> m_server;
    std::unique_ptr<ChildProgram> m_program;
    unsigned long m_window = 0;
};

TEST_F(ScreenDpi, XftDpiSetsTheLayout)
{
    StartServer(XvfbServer::kWidth, XvfbServer::kHeight);
    ASSERT_TRUE(LoadResource("Xft.dpi: 144"));
    const x11::Geometry g = Open({});
    EXPECT_EQ(g.width, 817);
    EXPECT_EQ(g.height, 666);
}

TEST_F(ScreenDpi, AFactorMultipliesTheDesktopsDpi)
{
    StartServer(1920, 1080);
    ASSERT_TRUE(LoadResource("Xft.dpi: 120"));
    const x11::Geometry g = Open({"--scale", "1.6"});  // 192 DPI
    EXPECT_EQ(g.width, 1089);
    EXPECT_EQ(g.height, 888);
}

// --scale fit on a 1920 x 1080 screen: the window and its frame fit, and at no larger DPI
// would they.
TEST_F(ScreenDpi, FitTakesTheLargestScaleThatFits)
{
    for (const bool withWindowManager : {false, true}) {
        SCOPED_TRACE(withWindowManager ? "openbox" : "no window manager");
        StartServer(1920, 1080);
        std::unique_ptr<WindowManager> wm;
        if (withWindowManager) {
            wm = std::make_unique<WindowManager>();
            ASSERT_TRUE(wm->Running()) << "openbox did not start";
        }
        const x11::Geometry g = Open({"--scale=fit"});
        const Frame f = FrameOf(m_window);
        EXPECT_LE(g.width + f.left + f.right, 1920);
        EXPECT_LE(g.height + f.top + f.bottom, 1080);
        int largest = 96;
        for (int dpi = 96; dpi <= 768; ++dpi) {
            const ClientSize c = ClientAt(dpi);
            if (c.width + f.left + f.right <= 1920 && c.height + f.top + f.bottom <= 1080)
                largest = dpi;
        }
        EXPECT_GT(largest, 200);
        EXPECT_EQ(g.width, ClientAt(largest).width);
        EXPECT_EQ(g.height, ClientAt(largest).height);
        Close();
    }
}

// A bad value is one line on standard error and exit status 2, before any display is opened.
TEST_F(ScreenDpi, ABadScaleIsOneLineAndExitStatus2)
{
    const char* bad[] = {"0", "-1", "9", "two", "1e3", "nan", "fit2", "1..5", ""};
    for (const char* value : bad) {
        SCOPED_TRACE(value);
        const bingo::test::ProgramRun run
            = RunShell(std::string("DISPLAY= WAYLAND_DISPLAY= ") + BINGO_PROGRAM_PATH + " --scale '" + value + "'");
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_NE(run.err.find("--scale"), std::string::npos) << run.err;
    }
    const bingo::test::ProgramRun missing = RunShell(std::string(BINGO_PROGRAM_PATH) + " --scale");
    EXPECT_EQ(missing.status, 2);
    const bingo::test::ProgramRun other = RunShell(std::string(BINGO_PROGRAM_PATH) + " --zoom 2");
    EXPECT_EQ(other.status, 2);
    EXPECT_NE(other.err.find("unknown option '--zoom'"), std::string::npos) << other.err;
}

}  // namespace
