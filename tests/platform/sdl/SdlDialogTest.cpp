// A dialog program on the real entry and the SDL backend, driven from outside on a private
// Xvfb as a user would: what it shows, where, and what clicks, keys and the close box do.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <unistd.h>
#include <vector>

#include "tests/platform/sdl/X11Probe.h"
#include "tests/platform/sdl/XvfbServer.h"

namespace {

using bingo::test::ChildProgram;
using bingo::test::RunCommand;
using bingo::test::Screenshot;
using bingo::test::x11::Xid;

constexpr std::uint32_t kBackground = 0x2080C0;  // what the test dialog paints
constexpr std::uint32_t kRoot = 0x000000;
// Client pixels of the test dialog's controls (its template at 6 x 12 base units).
constexpr int kClickX = 52, kClickY = 25;  // "Click": 15,15 75 x 21
constexpr int kNestedX = 52, kNestedY = 70;  // "Nested": 15,60 75 x 21
constexpr int kWidth = 240, kHeight = 150;

class SdlDialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_server = std::make_unique<bingo::test::XvfbServer>(); }
    static void TearDownTestSuite() { s_server.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(s_server->Running()) << s_server->Error();
        m_program = std::make_unique<ChildProgram>(std::vector<std::string> {SDL_TEST_DIALOG_PATH});
        ASSERT_EQ(m_program->ReadLine(10000), "ready");
        m_main = WaitForWindows(1).front();
    }

    // The program's visible windows, found by its process ID, once there are count of them.
    std::vector<Xid> WaitForWindows(std::size_t count)
    {
        std::vector<Xid> found;
        for (int tries = 0; tries < 200 && found.size() != count; ++tries) {
            found.clear();
            const auto r
                = RunCommand({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(m_program->Pid())});
            std::istringstream lines(r.out);
            for (Xid id = 0; lines >> id;)
                found.push_back(id);
            if (found.size() != count)
                usleep(20000);
        }
        EXPECT_EQ(found.size(), count);
        return found;
    }
    static Screenshot ShotWhen(int x, int y, std::uint32_t colour)
    {
        Screenshot shot = Screenshot::Take();
        for (int tries = 0; tries < 100 && shot.At(x, y) != colour; ++tries) {
            usleep(20000);
            shot = Screenshot::Take();
        }
        return shot;
    }
    // No --sync: xdotool would wait forever for a move to where the pointer already is. The
    // server takes the move and the click in order, so the click lands where it should.
    static void Click(int x, int y)
    {
        ASSERT_EQ(RunCommand({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"}).status, 0);
    }
    static void Key(const char* key) { ASSERT_EQ(RunCommand({"xdotool", "key", key}).status, 0); }

    static inline std::unique_ptr<bingo::test::XvfbServer> s_server;
    std::unique_ptr<ChildProgram> m_program;
    Xid m_main = 0;
};

TEST_F(SdlDialogTest, DialogSitsAtItsTemplatePlaceWithItsClientSizeShowingWhatWasDrawn)
{
    const auto g = bingo::test::x11::WindowGeometry(m_main);
    EXPECT_EQ((std::vector {g.x, g.y, g.width, g.height}), (std::vector {0, 0, kWidth, kHeight}));
    const Screenshot shot = ShotWhen(kWidth - 1, kHeight - 1, kBackground);
    EXPECT_EQ(shot.At(0, 0), kBackground);
    EXPECT_EQ(shot.At(kWidth - 1, kHeight - 1), kBackground);
    EXPECT_EQ(shot.At(kWidth, 0), kRoot);
    EXPECT_EQ(shot.At(0, kHeight), kRoot);
    // The buttons were drawn over the background.
    EXPECT_NE(shot.At(kClickX, kClickY), kBackground);
    EXPECT_NE(shot.At(kNestedX, kNestedY), kBackground);
    EXPECT_EQ(shot.At(kClickX, 45), kBackground);  // between the buttons
}

TEST_F(SdlDialogTest, ClickOnAButtonGivesExactlyOneClickAndEscapeCancels)
{
    ShotWhen(kWidth - 1, kHeight - 1, kBackground);
    Click(kClickX, kClickY);
    EXPECT_EQ(m_program->ReadLine(5000), "click");
    EXPECT_EQ(m_program->ReadLine(300), "");
    Key("Escape");
    EXPECT_EQ(m_program->ReadLine(5000), "result 2");
    EXPECT_EQ(m_program->WaitExit(5000), 0);
}

TEST_F(SdlDialogTest, CloseBoxCancels)
{
    ASSERT_TRUE(bingo::test::x11::SendCloseRequest(m_main));
    EXPECT_EQ(m_program->ReadLine(5000), "result 2");
    EXPECT_EQ(m_program->WaitExit(5000), 0);
}

TEST_F(SdlDialogTest, NestedModalDialogDisablesItsOwnerAndGivesTheFocusBack)
{
    ShotWhen(kWidth - 1, kHeight - 1, kBackground);
    EXPECT_EQ(bingo::test::x11::FocusedWindow(), m_main);
    Click(kNestedX, kNestedY);
    const std::vector<Xid> both = WaitForWindows(2);
    ASSERT_EQ(both.size(), 2u);
    const Xid nested = both[0] == m_main ? both[1] : both[0];
    EXPECT_EQ(bingo::test::x11::TransientFor(nested), m_main);
    EXPECT_EQ(bingo::test::x11::FocusedWindow(), nested);

    // The owner takes no clicks while the nested dialog runs.
    Click(kClickX, kClickY);
    EXPECT_EQ(m_program->ReadLine(300), "");

    Key("Escape");
    EXPECT_EQ(m_program->ReadLine(5000), "nested 2");
    WaitForWindows(1);
    EXPECT_EQ(bingo::test::x11::FocusedWindow(), m_main);
    Click(kClickX, kClickY);
    EXPECT_EQ(m_program->ReadLine(5000), "click");
    Key("Escape");
    EXPECT_EQ(m_program->ReadLine(5000), "result 2");
}

TEST(SdlDialogWithoutDisplay, SaysSoInOneLineAndExits1)
{
    const auto r = RunCommand(
        {"sh", "-c", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '" SDL_TEST_DIALOG_PATH "' 2>&1"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    EXPECT_NE(r.out.find("cannot open a display"), std::string::npos) << r.out;
}

}  // namespace
