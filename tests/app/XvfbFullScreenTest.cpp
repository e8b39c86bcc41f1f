// The real program on a projector: full screen (--fullscreen and F11) at the screen sizes of
// projectors and large screens, a presenter remote's keys, and nothing off a small screen,
// with and without a window manager.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "tests/app/CallerGeometry.h"
#include "tests/app/DesktopProgram.h"
#include "tests/platform/sdl/X11Probe.h"
#include "tests/support/ProgramRun.h"

namespace {

using namespace bingo::test;

bool WaitForGeometry(unsigned long window, int width, int height, int timeoutMs)
{
    for (int waited = 0; waited < timeoutMs; waited += 20) {
        const x11::Geometry g = x11::WindowGeometry(window);
        if (g.width == width && g.height == height)
            return true;
        usleep(20000);
    }
    return false;
}

// The stripes down column x from y0 to y1: every pixel white or grey, every run between the
// first and the last of one height for white and twice that for grey.
::testing::AssertionResult EvenStripes(const Screenshot& shot, int x, int y0, int y1, int factor)
{
    std::vector<std::pair<bool, int>> runs;
    for (int y = y0; y < y1; ++y) {
        const std::uint32_t p = shot.At(x, y);
        if (!IsStripe(p))
            return ::testing::AssertionFailure() << "not a stripe at " << x << ", " << y << ": " << std::hex << p;
        if (runs.empty() || runs.back().first != (p == kWhite))
            runs.emplace_back(p == kWhite, 0);
        ++runs.back().second;
    }
    for (std::size_t i = 1; i + 1 < runs.size(); ++i)
        if (runs[i].second != (runs[i].first ? factor : 2 * factor))
            return ::testing::AssertionFailure() << "a run of " << runs[i].second << " at column " << x;
    return ::testing::AssertionSuccess();
}

// Dark pixels (text) inside a rectangle of the screen, every other pixel.
int InkWithin(const Screenshot& shot, int x0, int y0, int x1, int y1)
{
    int ink = 0;
    for (int y = y0; y < y1; y += 2)
        for (int x = x0; x < x1; x += 2)
            ink += (shot.At(x, y) & 0xFFFFFF) < 0x303030 ? 1 : 0;
    return ink;
}

class Projector : public ProgramRunFixture {
protected:
    void StartServer(int width, int height, bool withWindowManager)
    {
        Close();
        m_wm.reset();
        m_server.reset();
        m_server = std::make_unique<XvfbServer>(width, height);
        ASSERT_TRUE(m_server->Running()) << m_server->Error();
        if (withWindowManager) {
            m_wm = std::make_unique<WindowManager>();
            ASSERT_TRUE(m_wm->Running()) << "openbox did not start";
        }
    }
    // The program with args, its standard error on the pipe; waits for its window.
    void Open(const std::vector<std::string>& args)
    {
        std::string command = std::string("exec ") + BINGO_PROGRAM_PATH;
        for (const std::string& a : args)
            command += " " + a;
        m_program = std::make_unique<ChildProgram>(std::vector<std::string> {"sh", "-c", command + " 2>&1"});
        ASSERT_TRUE(WaitForWindows(m_program->Pid(), 1, 15000));
        m_window = FirstWindow(m_program->Pid());
    }
    void Close()
    {
        if (m_program && CountWindows(m_program->Pid()) == 1) {
            PressKey("Escape");
            EXPECT_EQ(m_program->WaitExit(10000), 0);
        }
        m_program.reset();
    }
    void TearDown() override
    {
        Close();
        m_wm.reset();
        m_server.reset();
        ProgramRunFixture::TearDown();
    }

    // The caller full screen on a width x height screen at a DPI, centred: stripes grown by the
    // whole factor nearest the scale in the margins, nothing else there, text inside.
    void ExpectCallerCentred(int width, int height, int dpi)
    {
        const ClientSize client = ClientAt(dpi);
        const int factor = std::max(1, (dpi + 48) / 96);
        const int left = (width - client.width) / 2, top = (height - client.height) / 2;
        const Screenshot caller = Screenshot::Take();
        ASSERT_TRUE(caller.Valid());
        EXPECT_TRUE(EvenStripes(caller, left / 2, 0, height, factor));
        EXPECT_TRUE(EvenStripes(caller, left + client.width + left / 2, 0, height, factor));
        EXPECT_EQ(InkWithin(caller, 0, 0, left, height), 0);
        EXPECT_GT(InkWithin(caller, left, top, left + client.width, top + client.height), 1000);
    }
    // Page Down in full screen: the number's popup over exactly the caller's area, its stripes
    // and its text at the DPI; the popup's window.
    unsigned long DrawOver(int width, int height, int dpi)
    {
        const ClientSize client = ClientAt(dpi);
        const int factor = std::max(1, (dpi + 48) / 96);
        const int left = (width - client.width) / 2, top = (height - client.height) / 2;
        EXPECT_TRUE(PressKey("Next"));
        EXPECT_TRUE(WaitForWindows(m_program->Pid(), 2, 10000));
        const unsigned long popup = LastWindow(m_program->Pid());
        EXPECT_TRUE(WaitForGeometry(popup, client.width, client.height, 5000));
        usleep(300000);
        const x11::Geometry p = x11::WindowGeometry(popup);
        EXPECT_EQ(p.x, left);
        EXPECT_EQ(p.y, top);
        const Screenshot number = Screenshot::Take();
        EXPECT_TRUE(EvenStripes(number, left / 2, 0, height, factor));
        EXPECT_GT(InkWithin(number, left, top, left + client.width, top + client.height), 10000);
        return popup;
    }

    std::unique_ptr<XvfbServer> m_server;
    std::unique_ptr<WindowManager> m_wm;
    std::unique_ptr<ChildProgram> m_program;
    unsigned long m_window = 0;
};

// --fullscreen covers the screen exactly, the caller centred at the largest scale that fits,
// stripes in the margins; the popup lies over the caller's area; F11 gives the window the size
// it would have had without --fullscreen (the desktop's 96 DPI), and takes the screen again.
TEST_F(Projector, FullScreenAtEverySize)
{
    struct Case {
        int width, height;
    };
    const Case cases[] = {{1920, 1080}, {1280, 720}, {3840, 2160}};
    for (const Case& c : cases) {
        for (const bool withWindowManager : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << (withWindowManager ? ", openbox" : ""));
            StartServer(c.width, c.height, withWindowManager);
            Open({"--fullscreen"});
            const int dpi = LargestDpiWithin(c.width, c.height);
            ASSERT_TRUE(WaitForGeometry(m_window, c.width, c.height, 10000));
            const x11::Geometry g = x11::WindowGeometry(m_window);
            EXPECT_EQ(g.x, 0);
            EXPECT_EQ(g.y, 0);
            usleep(300000);
            ExpectCallerCentred(c.width, c.height, dpi);
            // Page Down from the opening focus: the number, over exactly the caller's area.
            DrawOver(c.width, c.height, dpi);
            ASSERT_TRUE(PressKey("Next"));
            ASSERT_TRUE(WaitForWindows(m_program->Pid(), 1, 10000));

            // F11: the window at the desktop's DPI, and back.
            ASSERT_TRUE(PressKey("F11"));
            EXPECT_TRUE(WaitForGeometry(m_window, kClientW, kClientH, 10000));
            ASSERT_TRUE(PressKey("F11"));
            EXPECT_TRUE(WaitForGeometry(m_window, c.width, c.height, 10000));
            Close();
        }
    }
}

// From a window, F11 covers the screen at the largest scale that fits, the caller centred and
// a popup over exactly its area, and F11 again gives the window back where it was, at its size;
// a popup open across F11 follows the caller both ways.
TEST_F(Projector, F11FromAWindowAndBack)
{
    struct Case {
        int width, height;
    };
    const Case cases[] = {{1920, 1080}, {3840, 2160}};
    for (const Case& c : cases) {
        for (const bool withWindowManager : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << (withWindowManager ? ", openbox" : ""));
            const int dpi = LargestDpiWithin(c.width, c.height);
            const ClientSize client = ClientAt(dpi);
            StartServer(c.width, c.height, withWindowManager);
            Open({});
            ASSERT_TRUE(WaitForGeometry(m_window, kClientW, kClientH, 5000));
            usleep(300000);
            const x11::Geometry before = x11::WindowGeometry(m_window);
            ASSERT_TRUE(PressKey("F11"));
            EXPECT_TRUE(WaitForGeometry(m_window, c.width, c.height, 10000));
            usleep(300000);
            // Drawn again at the new DPI, its stripes, fonts and popup with it.
            ExpectCallerCentred(c.width, c.height, dpi);
            const unsigned long popup = DrawOver(c.width, c.height, dpi);
            // F11 with the popup open: both back in a window at the desktop's DPI, and again.
            ASSERT_TRUE(PressKey("F11"));
            EXPECT_TRUE(WaitForGeometry(m_window, kClientW, kClientH, 10000));
            EXPECT_TRUE(WaitForGeometry(popup, kClientW, kClientH, 10000));
            ASSERT_TRUE(PressKey("F11"));
            EXPECT_TRUE(WaitForGeometry(m_window, c.width, c.height, 10000));
            EXPECT_TRUE(WaitForGeometry(popup, client.width, client.height, 10000));
            ASSERT_TRUE(PressKey("Return"));
            ASSERT_TRUE(WaitForWindows(m_program->Pid(), 1, 10000));
            ASSERT_TRUE(PressKey("F11"));
            EXPECT_TRUE(WaitForGeometry(m_window, kClientW, kClientH, 10000));
            usleep(300000);
            const x11::Geometry after = x11::WindowGeometry(m_window);
            EXPECT_EQ(after.x, before.x);
            EXPECT_EQ(after.y, before.y);
            Close();
        }
    }
}

// A presenter remote: Page Down draws and closes; held through the roulette and the popup's
// opening it draws once and leaves the number up; Page Up, F5, the period and B do nothing.
TEST_F(Projector, APresenterRemotesKeys)
{
    for (const bool withWindowManager : {false, true}) {
        SCOPED_TRACE(withWindowManager ? "openbox" : "no window manager");
        StartServer(1024, 768, withWindowManager);
        Open({});
        usleep(300000);
        for (const char* key : {"Prior", "F5", "period", "b"})
            ASSERT_TRUE(PressKey(key));
        usleep(300000);
        EXPECT_EQ(CountWindows(m_program->Pid()), 1);
        // Held through the roulette and the popup's opening: one popup, still open.
        ASSERT_EQ(RunCommand({"xdotool", "keydown", "Next", "sleep", "1.5", "keyup", "Next"}).status, 0);
        ASSERT_TRUE(WaitForWindows(m_program->Pid(), 2, 10000));
        usleep(500000);
        EXPECT_EQ(CountWindows(m_program->Pid()), 2);
        for (const char* key : {"Prior", "F5", "period", "b"})
            ASSERT_TRUE(PressKey(key));
        usleep(300000);
        EXPECT_EQ(CountWindows(m_program->Pid()), 2);
        ASSERT_TRUE(PressKey("Next"));
        ASSERT_TRUE(WaitForWindows(m_program->Pid(), 1, 10000));
        Close();
    }
}

// --scale beyond the screen: the largest that fits, with one line saying so; the popup at fit
// on 1024 x 768 under openbox lies on the screen with its frame.
TEST_F(Projector, NothingOffTheScreen)
{
    struct Case {
        int width, height;
        const char* scale;
    };
    const Case cases[] = {{1024, 768, "2"}, {1280, 720, "2"}, {800, 600, "8"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " --scale " << c.scale);
        StartServer(c.width, c.height, true);
        Open({"--scale", c.scale});
        const std::string line = m_program->ReadLine(5000);
        EXPECT_NE(line.find("--scale"), std::string::npos) << line;
        EXPECT_NE(line.find("does not fit"), std::string::npos) << line;
        EXPECT_EQ(m_program->ReadLine(300), "");
        usleep(300000);
        const x11::Geometry g = x11::WindowGeometry(m_window);
        EXPECT_GE(g.y, 0);
        EXPECT_LE(g.x + g.width, c.width);
        EXPECT_LE(g.y + g.height, c.height);
        Close();
    }
    StartServer(1024, 768, true);
    Open({"--scale", "fit"});
    usleep(300000);
    ASSERT_TRUE(PressKey("Next"));
    ASSERT_TRUE(WaitForWindows(m_program->Pid(), 2, 10000));
    usleep(500000);
    const x11::Geometry p = x11::WindowGeometry(LastWindow(m_program->Pid()));
    EXPECT_GE(p.x, 0);
    EXPECT_GE(p.y, 0);
    EXPECT_LE(p.x + p.width, 1024);
    EXPECT_LE(p.y + p.height, 768);
    ASSERT_TRUE(PressKey("Return"));
    ASSERT_TRUE(WaitForWindows(m_program->Pid(), 1, 10000));
    Close();
}

}  // namespace
