// The player against the real window system and headless backend, with a small dialog as the
// program: its commands are logged with the virtual time they were handled at.
#include "platform/entry/runner/ScriptPlayer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/api/User.h"
#include "platform/window/WindowSystem.h"

namespace bingo::test {
using namespace plat;
using namespace plat::runner;
namespace {

constexpr UINT ID_FAST = 1001;
constexpr UINT ID_SLOW = 1002;  // its command sleeps for a second, as a roulette would
constexpr std::uint32_t START = 5000;

const DialogItemTemplate ITEMS[] = {
    {"BUTTON", "fast", ID_FAST, 10, 10, 50, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0},
    {"BUTTON", "slow", ID_SLOW, 70, 10, 50, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0},
};
const DialogTemplate DIALOG {WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT | DS_MODALFRAME, 0, 0, 0, 140, 40,
    "player", "MS UI Gothic", 9, 0, 0, 0, ITEMS};

struct Handled {
    int id;
    std::uint32_t t;
    bool operator==(const Handled&) const = default;
};
std::vector<Handled> g_log;

INT_PTR DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG)
        return TRUE;
    if (message != WM_COMMAND)
        return FALSE;
    const int id = LOWORD(wParam);
    g_log.push_back({id, GetTickCount() - START});
    if (id == static_cast<int>(ID_SLOW))
        Sleep(1000);
    if (id == IDOK || id == IDCANCEL)
        EndDialog(dialog, id);
    return TRUE;
}

class ScriptPlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window::InstallBackend(&m_backend);
        Reset();
    }
    // A fresh start for each case of a table.
    void Reset()
    {
        window::ResetWindowSystem();
        m_backend.Clock().Set(START);
        g_log.clear();
        m_errors.clear();
    }
    void TearDown() override
    {
        window::ResetWindowSystem();
        window::InstallBackend(nullptr);
    }

    // Plays the script into the dialog; returns the dialog's result.
    INT_PTR Play(std::string_view text)
    {
        ParsedScript script = ParseScript(text);
        EXPECT_FALSE(script.error) << (script.error ? FormatScriptError(*script.error) : "");
        ScriptPlayer player(
            m_backend, std::move(script.lines), [this](const ScriptError& e) { m_errors.push_back(e); });
        player.Start();
        const INT_PTR result = DialogBoxIndirectParam(nullptr, &DIALOG, nullptr, DialogProc, 0);
        m_finished = player.Finished();
        return result;
    }

    headless::HeadlessBackend m_backend {START};
    std::vector<ScriptError> m_errors;
    bool m_finished = false;
};

TEST_F(ScriptPlayerTest, TakesLinesInOrderWithTheirVirtualTimes)
{
    struct Case {
        std::string_view script;
        std::vector<Handled> handled;
    };
    const Case cases[] = {
        {"click 1001\nkey Escape", {{1001, 0}, {IDCANCEL, 0}}},
        {"wait 250\nclick 1001\nclose", {{1001, 250}, {IDCANCEL, 250}}},
        // Timed lines count from the line before; the first from the start.
        {"+200 click 1001\n+100 click 1001\nkey Escape", {{1001, 200}, {1001, 300}, {IDCANCEL, 300}}},
        // A click that arrives during the slow command's Sleep waits in the queue until it ends.
        {"click 1002\n+300 click 1001\nkey Escape", {{1002, 0}, {1001, 1000}, {IDCANCEL, 1000}}},
        // Input timed inside a wait is handled when it arrives; the next line waits for the wait's end.
        {"wait 1000\n+100 click 1001\nkey Escape", {{1001, 100}, {IDCANCEL, 1000}}},
        // A line's own input goes before a "+0" line after it.
        {"click 1001\n+0 click 1002\nkey Escape", {{1001, 0}, {1002, 0}, {IDCANCEL, 1000}}},
        // Keys go to the focus: Tab moves it from the first button to the second.
        {"key Tab\nkey Space\nkey Escape", {{1002, 0}, {IDCANCEL, 1000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Reset();
        Play(c.script);
        EXPECT_EQ(g_log, c.handled);
        EXPECT_TRUE(m_errors.empty());
        EXPECT_TRUE(m_finished);
    }
}

// Thousands of timed lines, some landing exactly on a wait's end, each arrive once, in order, at
// their own moment (they are held in ordered sets now; a scan of a list for each one made a
// long script take the square of its length).
TEST_F(ScriptPlayerTest, ManyTimedLinesArriveInOrderAtTheirMoments)
{
    constexpr int PER_BLOCK = 200;
    std::uint32_t span = 0;  // the timed lines of a block, from first to last
    for (int i = 0; i < PER_BLOCK; ++i)
        span += i % 3;
    std::string script;
    std::vector<Handled> expected;
    std::uint32_t now = 0;  // since the start
    for (int block = 0; block < 8; ++block) {
        // Either a click or a wait that ends just as the last of the block's lines arrives,
        // then clicks timed 0, 1 or 2 ms apart.
        const bool wait = block % 2 == 1;
        // Appended piece by piece: GCC 12 at -O2 reports "literal" + std::to_string(...) as
        // an overlapping memcpy (a false positive of -Wrestrict, GCC bug 105329).
        if (wait)
            script.append("wait ").append(std::to_string(span)).append("\n");
        else
            script += "click 1001\n";
        if (!wait)
            expected.push_back({1001, now});
        for (int i = 0; i < PER_BLOCK; ++i) {
            script.append("+").append(std::to_string(i % 3)).append(" click 1001\n");
            now += i % 3;
            expected.push_back({1001, now});
        }
    }
    script += "key Escape\n";
    expected.push_back({IDCANCEL, now});

    // The second start runs the script across the wrap of the 32-bit clock.
    for (const std::uint32_t start : {START, 0xFFFFFF00u}) {
        SCOPED_TRACE(start);
        Reset();
        m_backend.Clock().Set(start);
        Play(script);
        EXPECT_TRUE(m_errors.empty());
        EXPECT_TRUE(m_finished);
        ASSERT_EQ(g_log.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(g_log[i], (Handled {expected[i].id, start - START + expected[i].t})) << "handled command " << i;
    }
}

TEST_F(ScriptPlayerTest, EndOfScriptClosesTheWindowAsTheCloseBoxWould)
{
    EXPECT_EQ(Play("click 1001\n+50 click 1001\nwait 20"), IDCANCEL);
    EXPECT_EQ(g_log, (std::vector<Handled> {{1001, 0}, {1001, 50}, {IDCANCEL, 70}}));
    EXPECT_TRUE(m_errors.empty());
    EXPECT_EQ(window::WindowCount(), 0u);
}

TEST_F(ScriptPlayerTest, LinesThatCannotBeCarriedOutAreNamedAndEndTheRun)
{
    struct Case {
        std::string_view script;
        int line;
        std::string_view saying;
        std::vector<Handled> handled;
        ScriptErrorKind kind = ScriptErrorKind::BadLine;
    };
    const Case cases[] = {
        {"click 1001\n\nclick 4242\nclick 1001", 3, "no control 4242", {{1001, 0}, {IDCANCEL, 0}}},
        {"click 5000 5", 1, "outside the active window", {{IDCANCEL, 0}}},
        // Found missing when it arrives, inside the Sleep; nothing after it is taken.
        {"click 1002\n+10 click 4242\n+10 click 1001\nclick 1001", 2, "no control 4242", {{1002, 0}, {IDCANCEL, 1000}}},
        // The system's reason, and a failure of the machine rather than of the script.
        {"capture /nonexistent-dir/x.png", 1,
            "cannot write capture '/nonexistent-dir/x.png': No such file or directory", {{IDCANCEL, 0}},
            ScriptErrorKind::Io},
        // Past half the 32-bit clock the third would seem to come before the second. The run
        // stops as the timed lines are read, with the first line taken: its click is not handled.
        {"click 1001\n+2000000000 click 1001\n+2000000000 click 1001", 3, "timed more than", {{IDCANCEL, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Reset();
        Play(c.script);
        ASSERT_EQ(m_errors.size(), 1u);
        EXPECT_EQ(m_errors[0].line, c.line);
        EXPECT_NE(m_errors[0].message.find(c.saying), std::string::npos) << m_errors[0].message;
        EXPECT_EQ(m_errors[0].kind, c.kind);
        EXPECT_EQ(g_log, c.handled);
        EXPECT_EQ(window::WindowCount(), 0u);
    }
}

TEST_F(ScriptPlayerTest, LinesLeftWhenTheProgramEndsAreNamed)
{
    struct Case {
        std::string_view script;
        int line;  // 0: none left
    };
    const Case cases[] = {
        {"key Escape\n# after\nclick 1001\nclose", 3},
        {"key Escape\n+100 click 1001", 2},
        {"click 1002\n+500 key Escape\n+600 click 1001\nclick 1001", 3},
        {"wait 1000\n+100 key Escape", 0},  // the wait was taken; only its end never came
        {"key Escape", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Reset();
        ParsedScript script = ParseScript(c.script);
        ScriptPlayer player(
            m_backend, std::move(script.lines), [this](const ScriptError& e) { m_errors.push_back(e); });
        player.Start();
        DialogBoxIndirectParam(nullptr, &DIALOG, nullptr, DialogProc, 0);
        EXPECT_EQ(player.ReportUntaken(), c.line != 0);
        EXPECT_EQ(player.Error() ? player.Error()->line : 0, c.line);
        EXPECT_EQ(m_errors.size(), c.line != 0 ? 1u : 0u);
    }
}

TEST_F(ScriptPlayerTest, CaptureWritesThePresentedClientAreaAsPng)
{
    const auto path
        = std::filesystem::temp_directory_path() / ("bingo_player_capture_" + std::to_string(::getpid()) + ".png");
    Play("capture " + path.string() + "\nkey Escape");
    EXPECT_TRUE(m_errors.empty());
    std::ifstream png(path, std::ios::binary);
    char signature[8] = {};
    png.read(signature, 8);
    EXPECT_EQ(std::string_view(signature, 8), "\x89PNG\r\n\x1A\n");
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace bingo::test
