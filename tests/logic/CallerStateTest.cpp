#include "logic/CallerState.h"

#include "platform/runtime/Clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Tick counts to seed games with: small, large, and around the 32-bit edges.
const std::uint32_t kTicks[] = {0, 1, 2, 42, 1000, 123456, 86400000, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};

// The runtime generator written out from its formula, independent of the one under test.
class Lcg {
public:
    explicit Lcg(std::uint32_t seed) : m_state(seed) { }
    int Next()
    {
        m_state = static_cast<std::uint32_t>((std::uint64_t {m_state} * 214013 + 2531011) & 0xFFFFFFFF);
        return static_cast<int>((m_state >> 16) & 0x7FFF);
    }

private:
    std::uint32_t m_state;
};

class CallerStateTest : public ::testing::Test {
protected:
    void SetUp() override { plat::InstallClock(&m_clock); }
    void TearDown() override { plat::InstallClock(nullptr); }

    CallerState NewGameAt(std::uint32_t tick)
    {
        m_clock.Set(tick);
        CallerState state;
        state.NewGame();
        return state;
    }

    plat::ManualClock m_clock;
};

// Everything a whole game shows, drawn the way the caller window draws it.
struct Game {
    std::vector<int> order;
    std::vector<std::vector<RouletteFrame>> roulettes;
};

Game Play(CallerState& state)
{
    Game game;
    while (!state.IsFinished()) {
        std::vector<RouletteFrame> frames;
        for (const RouletteFrame& f : state.RouletteFrames())
            frames.push_back(f);
        game.roulettes.push_back(std::move(frames));
        game.order.push_back(state.NextNumber());
        state.Advance();
    }
    return game;
}

bool SameFrames(const std::vector<RouletteFrame>& a, const std::vector<RouletteFrame>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
        [](const RouletteFrame& x, const RouletteFrame& y) { return x.number == y.number && x.dwell == y.dwell; });
}

}  // namespace

TEST_F(CallerStateTest, ShuffleIsTheClassicOneSeededByTheTickCount)
{
    for (std::uint32_t tick : kTicks) {
        const CallerState state = NewGameAt(tick);
        EXPECT_EQ(state.m_drawn, 0);

        // Every step swaps with any of the 75 positions.
        int expected[75];
        for (int i = 0; i < 75; ++i)
            expected[i] = i + 1;
        Lcg lcg(tick);
        for (int j = 0; j < 75; ++j)
            std::swap(expected[lcg.Next() % 75], expected[j]);
        EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), std::begin(state.m_order))) << "tick " << tick;

        std::vector<int> sorted(std::begin(state.m_order), std::end(state.m_order));
        std::sort(sorted.begin(), sorted.end());
        for (int i = 0; i < 75; ++i)
            ASSERT_EQ(sorted[static_cast<std::size_t>(i)], i + 1) << "tick " << tick;
    }
}

TEST_F(CallerStateTest, SameTickSameGameOtherTickOtherGame)
{
    std::vector<Game> games;
    for (std::uint32_t tick : kTicks) {
        // One generator for the process: each game is played right after it is seeded.
        CallerState first = NewGameAt(tick);
        const Game a = Play(first);
        CallerState second = NewGameAt(tick);
        const Game b = Play(second);
        EXPECT_EQ(a.order, b.order) << "tick " << tick;
        ASSERT_EQ(a.roulettes.size(), 75u);
        for (std::size_t i = 0; i < a.roulettes.size(); ++i)
            EXPECT_TRUE(SameFrames(a.roulettes[i], b.roulettes[i])) << "tick " << tick << " draw " << i;
        games.push_back(a);
    }
    // The generator's output never depends on bit 31 of its state, so ticks 2^31 apart give the
    // same game, as they always did; any other two ticks give different games.
    for (std::size_t i = 0; i < games.size(); ++i) {
        for (std::size_t j = i + 1; j < games.size(); ++j) {
            const bool twins = ((kTicks[i] ^ kTicks[j]) & 0x7FFFFFFFu) == 0;
            EXPECT_EQ(games[i].order == games[j].order, twins) << kTicks[i] << " and " << kTicks[j];
        }
    }
}

TEST_F(CallerStateTest, DrawsEveryNumberOnceThenFinishes)
{
    CallerState state = NewGameAt(5);
    std::vector<int> drawn;
    for (int i = 0; i < 75; ++i) {
        EXPECT_FALSE(state.IsFinished());
        EXPECT_EQ(state.Remaining(), 75 - i);
        EXPECT_EQ(state.NextNumber(), state.m_order[i]);
        drawn.push_back(state.NextNumber());
        state.Advance();
    }
    EXPECT_TRUE(state.IsFinished());
    EXPECT_EQ(state.Remaining(), 0);
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn.front(), 1);
    EXPECT_EQ(std::adjacent_find(drawn.begin(), drawn.end()), drawn.end());

    // A stray call past the end leaves the game finished and reads nothing beyond the order.
    state.Advance();
    EXPECT_EQ(state.m_drawn, 75);
    EXPECT_EQ(state.NextNumber(), state.m_order[74]);
}

TEST(CallerTexts, NumberTextIsAlwaysTwoBytes)
{
    EXPECT_EQ(CallerState::NumberText(1), " 1");
    EXPECT_EQ(CallerState::NumberText(9), " 9");
    EXPECT_EQ(CallerState::NumberText(10), "10");
    EXPECT_EQ(CallerState::NumberText(75), "75");
    for (int n = 1; n <= 75; ++n)
        EXPECT_EQ(CallerState::NumberText(n).GetLength(), 2) << n;
}

TEST(CallerTexts, RemainingTextBytes)
{
    struct Case {
        int drawn;
        const char* bytes;
    };
    const Case cases[] = {
        {0, "\x8E\x63\x82\xE8\x37\x35\x96\x87"},  // equals the template's first text
        {66, "\x8E\x63\x82\xE8\x20\x39\x96\x87"},  // 9 left: a space before the digit
        {75, "\x8E\x63\x82\xE8\x20\x30\x96\x87"},
    };
    for (const Case& c : cases) {
        CallerState state;
        state.m_drawn = c.drawn;
        EXPECT_EQ(state.RemainingText(), c.bytes) << c.drawn;
        EXPECT_EQ(state.RemainingText().GetLength(), 8);
    }
}
