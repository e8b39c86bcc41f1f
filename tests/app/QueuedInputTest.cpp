// Input that waits in the queue while a command runs: a second press of START, a click on
// the grid, the background or an announcement, Space, Enter and Escape, landing anywhere from
// the first frame of the roulette to the moment the popup opens. Whatever lands there, the
// draw shows one popup with the next number of the game, nothing opens inside it, and START
// draws the following number afterwards.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "logic/CallerState.h"
#include "platform/runtime/Clock.h"
#include "tests/support/ProgramRun.h"

namespace {

struct Game {
    std::vector<int> order;
    int firstRoulette = 0;  // milliseconds the roulette of the first draw lasts
};

Game GameOf(unsigned tick)
{
    plat::ManualClock clock(tick);
    plat::InstallClock(&clock);
    CallerState state;
    state.NewGame();
    Game game;
    for (const RouletteFrame& frame : state.RouletteFrames())
        game.firstRoulette += frame.dwell;
    game.order.assign(state.m_order, state.m_order + CallerState::NUMBER_COUNT);
    plat::InstallClock(nullptr);
    return game;
}

struct Popup {
    std::string text;  // UTF-8, as traced
    std::string title;  // the main window's title label while it was open ("" when unchanged)
};

// The popups of a trace in order, failing the test when two are ever open at once or when the
// caller window changes anything while one is open but its title (which an announcement sets
// before its popup opens).
std::vector<Popup> PopupsOf(const std::string& trace)
{
    static const std::regex kLine("\"ev\":\"(\\w+)\",\"win\":(\\d+)(?:,\"id\":(\\d+))?(?:,\"text\":\"([^\"]*)\")?");
    std::vector<Popup> popups;
    int open = 0;
    std::size_t begin = 0;
    while (begin < trace.size()) {
        std::size_t end = trace.find('\n', begin);
        if (end == std::string::npos)
            end = trace.size();
        const std::string line = trace.substr(begin, end - begin);
        begin = end + 1;
        std::smatch m;
        if (!std::regex_search(line, m, kLine))
            continue;
        const std::string ev = m[1];
        const int win = std::stoi(m[2]);
        if (win == 134 && ev == "create") {
            ++open;
            EXPECT_EQ(open, 1) << "a popup opened inside another: " << line;
            popups.push_back({});
        } else if (win == 134 && ev == "destroy") {
            --open;
        } else if (win == 134 && ev == "text" && !popups.empty()) {
            popups.back().text = m[4];
        } else if (win == 102 && open > 0 && ev != "destroy") {
            ADD_FAILURE() << "the caller window changed while its popup was open: " << line;
        }
    }
    return popups;
}

struct Noise {
    const char* name;  // also the test's name
    const char* action;
};

// Aimed at the caller window when they arrive; none of them may act once the popup is open.
// One test each, so that the table runs side by side (it takes over a minute under ASan).
const Noise kNoises[] = {
    {"StartAgain", "click 1077"},
    {"AGridButton", "click 1000"},
    {"ALitGridNumbersPlace", "click 1074"},
    {"TheBackground", "click 5 5"},
    {"Reach", "click 1078"},
    {"Bingo", "click 1090"},
    {"Question", "click 1076"},
    {"Space", "key Space"},
    {"Enter", "key Return"},
    {"Escape", "key Escape"},
    {"Tab", "key Tab"},
    {"TheCloseBox", "close"},
};

class QueuedInput : public bingo::test::ProgramRunFixture, public ::testing::WithParamInterface<Noise> { };

TEST_P(QueuedInput, OnePopupPerDrawWhateverArrivesDuringIt)
{
    const Noise& noise = GetParam();
    for (const unsigned tick : {3u, 123456u, 20050219u}) {
        const Game game = GameOf(tick);
        ASSERT_GT(game.firstRoulette, 300);
        // From the press itself to the instant the last frame ends and the popup opens.
        const int offsets[] = {0, 1, 150, game.firstRoulette / 2, game.firstRoulette - 1, game.firstRoulette};
        for (const int at : offsets) {
            SCOPED_TRACE(std::string(noise.name) + " at +" + std::to_string(at) + " ms, tick " + std::to_string(tick));
            // Started with the keys (Tab to START, Space) or the mouse, so that both kinds of
            // press meet the same noise; twice, since a noise may come as a pair.
            const std::string press = at % 2 ? "key Tab\nkey Space\n" : "click 1077\n";
            // Not "+" + std::to_string(at): GCC 12 at -O2 reports that as an overlapping
            // memcpy (a false positive of -Wrestrict, GCC bug 105329).
            const std::string plus = std::string("+").append(std::to_string(at)).append(" ");
            const std::string script = press + plus + noise.action + "\n" + "+0 " + noise.action + "\n"
                + "click 1083\nclick 1077\nclick 1083\nkey Escape\n";
            const bingo::test::ProgramRun run = RunProgram(
                BINGO_HEADLESS_PATH, script, "--tick " + std::to_string(tick), bingo::test::ScriptFrom::File);
            EXPECT_EQ(run.status, 0) << run.err;
            const std::vector<Popup> popups = PopupsOf(run.trace);
            EXPECT_EQ(popups.size(), 2u);
            for (std::size_t k = 0; k < popups.size() && k < 2; ++k)
                EXPECT_EQ(popups[k].text, std::string(CallerState::NumberText(game.order[k])));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Noises, QueuedInput, ::testing::ValuesIn(kNoises),
    [](const ::testing::TestParamInfo<Noise>& info) { return std::string(info.param.name); });

}  // namespace
