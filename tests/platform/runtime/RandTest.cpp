#include "platform/runtime/Rand.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(Rand, ClassicSequenceForSeedOne)
{
    plat::srand(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
    for (int v : expected)
        EXPECT_EQ(plat::rand(), v);
}

// The formula written out with 64-bit arithmetic and an explicit modulus, so a fault in the
// 32-bit wrap or in the bit selection shows.
TEST(Rand, FollowsTheFormulaForOtherSeeds)
{
    for (std::uint64_t seed : {0ull, 12345ull, 0x7FFFFFFFull, 0xFFFFFFFFull}) {
        plat::srand(static_cast<unsigned>(seed));
        std::uint64_t state = seed;
        for (int i = 0; i < 1000; ++i) {
            state = (state * 214013 + 2531011) % (1ull << 32);
            const int want = static_cast<int>((state >> 16) % 32768);
            const int got = plat::rand();
            ASSERT_EQ(got, want) << "seed " << seed << " call " << i;
            ASSERT_GE(got, 0);
            ASSERT_LE(got, plat::RAND_MAX_VALUE);
        }
    }
}

TEST(Rand, ReseedingRestartsTheSequence)
{
    plat::srand(777);
    const int a = plat::rand();
    const int b = plat::rand();
    plat::srand(777);
    EXPECT_EQ(plat::rand(), a);
    EXPECT_EQ(plat::rand(), b);
}
