#include "logic/CallerState.h"

#include "platform/runtime/Clock.h"
#include "platform/runtime/Rand.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// The roulette recomputed from the raw generator stream that follows the shuffle: frame i takes
// the values 2i (dwell) and 2i+1 (step).
struct Expected {
    std::vector<RouletteFrame> frames;
    int valuesUsed = 0;
    bool stoppedAtEnd = false;  // the next offset would have reached past position 74
};

Expected Oracle(const CallerState& state, std::vector<int> stream)
{
    Expected e;
    if (state.m_drawn > 50)
        return e;
    std::size_t next = 0;
    for (int k = 5; k <= 25;) {
        if (state.m_drawn + k > 74) {
            e.stoppedAtEnd = true;
            break;
        }
        e.frames.push_back({state.m_order[state.m_drawn + k], stream.at(next++) % 200 + 100});
        k += stream.at(next++) % 4 + 1;
    }
    e.valuesUsed = static_cast<int>(next);
    return e;
}

std::vector<int> PeekStream(std::uint32_t tick, int skip, int count)
{
    plat::srand(tick);
    for (int i = 0; i < skip; ++i)
        plat::rand();
    std::vector<int> v;
    for (int i = 0; i < count; ++i)
        v.push_back(plat::rand());
    return v;
}

}  // namespace

// Each count drawn 0 ... 75 over a range of seeds, checked against the stream and against the
// properties the window relies on.
TEST(Roulette, FramesFollowTheStreamForEveryCountDrawn)
{
    plat::ManualClock clock;
    plat::InstallClock(&clock);
    bool sawStopAtEnd = false;
    for (std::uint32_t tick = 0; tick < 200; ++tick) {
        for (int drawn = 0; drawn <= 75; ++drawn) {
            clock.Set(tick);
            CallerState state;
            state.NewGame();
            state.m_drawn = drawn;
            const std::vector<int> stream = PeekStream(tick, 75, 50);
            const Expected e = Oracle(state, stream);
            sawStopAtEnd = sawStopAtEnd || (drawn == 50 && e.stoppedAtEnd);

            plat::srand(tick);
            for (int i = 0; i < 75; ++i)
                plat::rand();
            std::vector<RouletteFrame> frames;
            for (const RouletteFrame& f : state.RouletteFrames())
                frames.push_back(f);
            const int after = plat::rand();

            SCOPED_TRACE(::testing::Message() << "tick " << tick << " drawn " << drawn);
            ASSERT_EQ(frames.size(), e.frames.size());
            // The generator moved by exactly the values the schedule takes: none past 50 drawn.
            ASSERT_EQ(after, stream.at(static_cast<std::size_t>(e.valuesUsed)));
            for (std::size_t i = 0; i < frames.size(); ++i) {
                ASSERT_EQ(frames[i].number, e.frames[i].number) << "frame " << i;
                ASSERT_EQ(frames[i].dwell, e.frames[i].dwell) << "frame " << i;
                ASSERT_GE(frames[i].dwell, 100);
                ASSERT_LE(frames[i].dwell, 299);
                // Still to come, and not the next number or the four after it.
                int position = -1;
                for (int p = 0; p < 75; ++p)
                    if (state.m_order[p] == frames[i].number)
                        position = p;
                ASSERT_GE(position, drawn + 5);
            }
            if (drawn > 50) {
                EXPECT_TRUE(frames.empty());
            } else {
                ASSERT_FALSE(frames.empty());
                EXPECT_EQ(frames.front().number, state.m_order[drawn + 5]);
                EXPECT_LE(frames.size(), 21u);
                EXPECT_GE(frames.size(), drawn < 50 ? 6u : 5u);
            }
        }
    }
    plat::InstallClock(nullptr);
    // The seeds above include games where, with 50 drawn, the schedule reaches offset 25.
    EXPECT_TRUE(sawStopAtEnd);
}

// The dwell is taken when a frame is reached and the step only when the next is asked for, so
// a consumer that sleeps between them sees the program's own order of values.
TEST(Roulette, LazyInTheProgramsOrder)
{
    CallerState state;  // the order 1 ... 75, nothing drawn
    plat::srand(9);
    const std::vector<int> stream = PeekStream(9, 0, 4);
    plat::srand(9);

    RouletteRange range = state.RouletteFrames();
    auto it = range.begin();
    EXPECT_EQ(it->number, 6);
    EXPECT_EQ(it->dwell, stream[0] % 200 + 100);
    // Exactly one value taken so far: the next one is the step's.
    const int probe = plat::rand();
    EXPECT_EQ(probe, stream[1]);
}
