// Failures of the platform under the two programs: a system without the code page 932
// converter, a desktop that refuses the window, an X server that goes away while the caller
// runs. Each must end the program with one line on standard error and exit status 1: never an
// uncaught exception, an abort or a hang.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "tests/platform/sdl/XvfbServer.h"

namespace {

using bingo::test::ChildProgram;
using bingo::test::RunCommand;

// In a sanitized build the leak checker runs at exit too; its list of the suppressions it
// used is no line of the program's.
constexpr const char* kQuietSanitizer = "LSAN_OPTIONS=print_suppressions=0 ";

// Every run is bounded: a program that hangs ends with timeout's status 124, not the test's.
bingo::test::CommandResult RunForStderr(const std::string& command)
{
    return RunCommand(
        {"sh", "-c", std::string("env ") + kQuietSanitizer + "timeout 60 " + command + " 2>&1 >/dev/null"});
}

std::size_t Lines(const std::string& text)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

bool WaitForWindows(pid_t pid, std::size_t count)
{
    for (int tries = 0; tries < 400; ++tries) {
        const auto r = RunCommand({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(pid)});
        std::istringstream ids(r.out);
        std::size_t n = 0;
        for (unsigned long id = 0; ids >> id;)
            ++n;
        if (n == count)
            return true;
        usleep(25000);
    }
    return false;
}

// GCONV_PATH names a converter configuration that puts CP932 in a module that does not exist.
// The desktop program says so before it looks for a display: it runs here without one.
TEST(PlatformFailure, NoCodePage932ConverterIsOneLineAtStartAndExit1)
{
    const std::string gconv = "GCONV_PATH='" BINGO_NO_CP932_DIR "' ";
    const struct {
        const char* program;
        std::string command;
    } cases[] = {
        {"bingo-headless", "env " + gconv + "'" BINGO_HEADLESS_PATH "' --script /dev/null"},
        {"bingo", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + gconv + "'" BINGO_PROGRAM_PATH "'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        const auto r = RunForStderr(c.command);
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_EQ(Lines(r.out), 1u) << r.out;
        EXPECT_EQ(r.out.rfind(std::string(c.program) + ": no code page 932 converter: ", 0), 0u) << r.out;
        EXPECT_NE(r.out.find("CP932"), std::string::npos) << r.out;
    }
}

// SDL creates each window with the visual this variable names; one the server does not have
// makes SDL_CreateWindow fail, as a desktop that refuses the window does.
TEST(PlatformFailure, WindowTheDesktopRefusesIsOneLineAndExit1)
{
    bingo::test::XvfbServer server;
    ASSERT_TRUE(server.Running()) << server.Error();
    const auto r = RunForStderr("env SDL_VIDEO_X11_WINDOW_VISUALID=0x7ffffff0 '" BINGO_PROGRAM_PATH "'");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_EQ(Lines(r.out), 1u) << r.out;
    EXPECT_EQ(r.out.rfind("bingo: cannot open a window: ", 0), 0u) << r.out;
}

// The server ends while the caller waits for input, while a roulette runs (the thread inside
// Sleep) and while the popup is open (a nested modal loop).
TEST(PlatformFailure, XServerThatGoesAwayIsOneLineAndExit1)
{
    enum class Moment { Waiting, Roulette, Popup };
    const struct {
        const char* name;
        Moment moment;
    } cases[] = {{"waiting for input", Moment::Waiting}, {"during a roulette", Moment::Roulette},
        {"with the popup open", Moment::Popup}};
    constexpr int kStartX = 462, kStartY = 397;  // START's centre, the window at the screen's origin
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bingo::test::XvfbServer server;
        ASSERT_TRUE(server.Running()) << server.Error();
        ChildProgram program(
            {"sh", "-c", std::string("exec env ") + kQuietSanitizer + "'" BINGO_PROGRAM_PATH "' 2>&1"});
        ASSERT_TRUE(WaitForWindows(program.Pid(), 1));
        if (c.moment != Moment::Waiting) {
            ASSERT_EQ(
                RunCommand({"xdotool", "mousemove", std::to_string(kStartX), std::to_string(kStartY), "click", "1"})
                    .status,
                0);
        }
        if (c.moment == Moment::Popup) {
            ASSERT_TRUE(WaitForWindows(program.Pid(), 2));
        }
        server.Stop();
        EXPECT_EQ(program.WaitExit(30000), 1);
        const std::string line = program.ReadLine(5000);
        EXPECT_EQ(line.rfind("bingo: lost the connection to the X server :", 0), 0u) << line;
        EXPECT_EQ(program.ReadLine(1000), "");
    }
}

}  // namespace
