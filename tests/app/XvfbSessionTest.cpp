// The host's evening on the real program, on a private X server: a game killed or closed by
// mistake comes back with bingo --continue, pixel for pixel, and the screen saver stays off
// while the caller is open.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/app/DesktopProgram.h"
#include "tests/platform/sdl/X11Probe.h"

namespace bingo::test {
namespace {

namespace fs = std::filesystem;

class Session : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.Running()) << m_server.Error();
        // The test program's own state folder (ScratchMain), emptied: no game is kept yet.
        const char* state = std::getenv("XDG_STATE_HOME");
        ASSERT_NE(state, nullptr);
        fs::remove_all(fs::path(state) / "bingo");
    }

    // Starts the caller and waits until its window shows the stripes.
    void Start(std::vector<std::string> args)
    {
        args.insert(args.begin(), BINGO_PROGRAM_PATH);
        m_program = std::make_unique<ChildProgram>(args);
        ASSERT_TRUE(WaitForWindows(m_program->Pid(), 1, 10000));
        m_origin = ClientOrigin(FirstWindow(m_program->Pid()));
    }
    // The client area once two screenshots in a row agree.
    std::vector<std::uint32_t> SettledClient() const
    {
        std::vector<std::uint32_t> last;
        for (int tries = 0; tries < 100; ++tries) {
            usleep(100000);
            const Screenshot shot = Screenshot::Take();
            std::vector<std::uint32_t> now;
            now.reserve(static_cast<std::size_t>(kClientW) * kClientH);
            for (int y = 0; y < kClientH; ++y)
                for (int x = 0; x < kClientW; ++x)
                    now.push_back(shot.At(m_origin.x + x, m_origin.y + y));
            if (now == last && IsStripe(now[15 * kClientW + 20]))
                return now;
            last = std::move(now);
        }
        return last;
    }
    void Draw()
    {
        ASSERT_TRUE(PressKey("space"));
        ASSERT_TRUE(WaitForWindows(m_program->Pid(), 2, 15000));
        usleep(200000);
        ASSERT_TRUE(PressKey("Return"));
        ASSERT_TRUE(WaitForWindows(m_program->Pid(), 1, 5000));
    }
    static int Differences(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b)
    {
        if (a.size() != b.size())
            return -1;
        int n = 0;
        for (std::size_t i = 0; i < a.size(); ++i)
            n += a[i] != b[i] ? 1 : 0;
        return n;
    }

    XvfbServer m_server;
    std::unique_ptr<ChildProgram> m_program;
    Origin m_origin;
};

// Two draws, then the program killed (a crash, a pulled cable): --continue opens the window as
// it stood. The same after Escape, which ends the program as it always has.
TEST_F(Session, AKilledOrClosedGameComesBackPixelForPixel)
{
    Start({});
    ASSERT_TRUE(PressKey("Tab"));
    Draw();
    Draw();
    const std::vector<std::uint32_t> before = SettledClient();
    ::kill(m_program->Pid(), SIGKILL);
    m_program->WaitExit(5000);

    Start({"--continue"});
    EXPECT_EQ(Differences(SettledClient(), before), 0) << "after a kill";
    ASSERT_TRUE(PressKey("Escape"));
    EXPECT_EQ(m_program->WaitExit(5000), 0);

    Start({"--continue"});
    EXPECT_EQ(Differences(SettledClient(), before), 0) << "after Escape";
    ASSERT_TRUE(PressKey("Escape"));
    EXPECT_EQ(m_program->WaitExit(5000), 0);
}

// The server blanks the screen after a second of no input, unless the caller is open; once the
// caller has ended it blanks again.
TEST_F(Session, TheScreenSaverStaysOffWhileTheCallerIsOpen)
{
    ASSERT_TRUE(x11::ScreenBlanked().has_value()) << "no screen-saver extension";
    x11::SetScreenSaverTimeout(1);
    Start({});
    usleep(2500000);
    EXPECT_EQ(x11::ScreenBlanked(), false) << "blanked in front of the guests";
    ASSERT_TRUE(PressKey("Escape"));
    EXPECT_EQ(m_program->WaitExit(5000), 0);
    bool blanked = false;
    for (int tries = 0; tries < 50 && !blanked; ++tries) {
        usleep(100000);
        blanked = x11::ScreenBlanked() == true;
    }
    EXPECT_TRUE(blanked) << "the screen saver did not come back";
}

}  // namespace
}  // namespace bingo::test
