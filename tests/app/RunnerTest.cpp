// The program end to end through bingo-headless: scripts in, exit status and trace out.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "logic/CallerState.h"
#include "platform/runtime/Clock.h"
#include "tests/support/ProgramRun.h"

namespace {

using RunResult = bingo::test::ProgramRun;

class Runner : public bingo::test::ProgramRunFixture {
protected:
    RunResult Play(const std::string& script, unsigned tick)
    {
        return RunProgram(BINGO_HEADLESS_PATH, script, "--tick " + std::to_string(tick), bingo::test::ScriptFrom::File);
    }
};

// The values of one field of the trace lines that match a pattern, in order.
std::vector<std::string> Texts(const std::string& trace, int win, int id)
{
    std::vector<std::string> out;
    const std::regex line(
        "\"ev\":\"text\",\"win\":" + std::to_string(win) + ",\"id\":" + std::to_string(id) + ",\"text\":\"([^\"]*)\"");
    for (auto it = std::sregex_iterator(trace.begin(), trace.end(), line); it != std::sregex_iterator(); ++it) {
        out.push_back((*it)[1]);
    }
    return out;
}

std::size_t Count(const std::string& trace, const std::string& part)
{
    std::size_t n = 0;
    for (std::size_t at = trace.find(part); at != std::string::npos; at = trace.find(part, at + 1)) {
        ++n;
    }
    return n;
}

std::string WholeGameScript()
{
    std::string script = "# a whole game by mouse\n";
    for (int i = 0; i < 75; ++i) {
        script += "click 1077\nclick 1083\n";
    }
    return script + "key Escape\n";
}

// A game replays exactly from its tick count, and shows the order the logic gives that seed.
TEST_F(Runner, AWholeGameReplaysFromItsTick)
{
    constexpr unsigned kTick = 20050219;
    const RunResult first = Play(WholeGameScript(), kTick);
    ASSERT_EQ(first.status, 0) << first.err;
    const RunResult second = Play(WholeGameScript(), kTick);
    EXPECT_EQ(first.trace, second.trace);

    plat::ManualClock clock(kTick);
    plat::InstallClock(&clock);
    CallerState state;
    state.NewGame();
    plat::InstallClock(nullptr);

    const std::vector<std::string> popups = Texts(first.trace, 134, 1083);
    ASSERT_EQ(popups.size(), 75u);
    for (int k = 0; k < 75; ++k) {
        EXPECT_EQ(popups[k], std::string(CallerState::NumberText(state.m_order[k]))) << "draw " << k + 1;
    }
    const std::vector<std::string> remaining = Texts(first.trace, 102, 1079);
    ASSERT_EQ(remaining.size(), 75u);
    EXPECT_EQ(remaining.front(),
        "\xE6\xAE\x8B\xE3\x82\x8A"
        "74"
        "\xE6\x9E\x9A");  // 残り74枚
    EXPECT_EQ(remaining.back(),
        "\xE6\xAE\x8B\xE3\x82\x8A"
        " 0"
        "\xE6\x9E\x9A");  // 残り 0枚
    const std::vector<std::string> titles = Texts(first.trace, 102, 1080);
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0], "\xE3\x81\x8A\xE3\x81\xA4\xE3\x81\x8B\xE3\x82\x8C\xEF\xBD\x9E");  // おつかれ～
    EXPECT_NE(first.trace.find("\"ev\":\"font\",\"win\":134,\"id\":1083,\"face\":\"HG"), std::string::npos);
}

TEST_F(Runner, EndingTheProgram)
{
    struct Case {
        const char* name;
        const char* script;
    };
    const Case cases[] = {
        {"Escape", "key Escape\n"},
        {"close box", "close\n"},
        {"the script ends", "# nothing to do\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult run = Play(c.script, 7);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(Count(run.trace, "\"ev\":\"create\",\"win\":102"), 1u);
        EXPECT_EQ(Count(run.trace, "\"ev\":\"destroy\",\"win\":102"), 1u);
        EXPECT_EQ(Count(run.trace, "\"win\":134"), 0u);
    }
}

TEST_F(Runner, ABadLineIsNamedByItsNumber)
{
    const char* cases[] = {
        "# fine\nclick 1077\njump 3\n",
        "# fine\nkey Escape\nclick 9999\n",
    };
    for (const char* script : cases) {
        SCOPED_TRACE(script);
        const RunResult run = Play(script, 7);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("3"), std::string::npos) << run.err;
    }
}

// A click on START and a Space press while the roulette runs draw nothing more.
TEST_F(Runner, InputDuringTheRouletteIsNotADraw)
{
    const RunResult run = Play("click 1077\n+300 click 1077\n+100 key Space\nclick 1083\nwait 1000\nkey Escape\n", 99);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Count(run.trace, "\"ev\":\"create\",\"win\":134"), 1u);
    EXPECT_EQ(Texts(run.trace, 102, 1079).size(), 1u);
}

}  // namespace
